// The reason for the latest failure, as a text that stays valid until the
// process ends. The common codes have constant texts, the system's own
// English ones: the tools speak English, and Wine words its messages
// differently from Windows. Others come from the system and are kept.
#include "host.h"
#include "utf.h"
#include "windows_host.h"

namespace {

struct KnownReason {
    DWORD error;
    const char* text;
};

// Searched before the kept texts, so these codes never use up a slot. The texts carry no closing
// period, matching what system_text leaves of the others.
constexpr KnownReason KNOWN_REASONS[] = {
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified"},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file"},
    {ERROR_ACCESS_DENIED, "Access is denied"},
    {ERROR_INVALID_HANDLE, "The handle is invalid"},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command"},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation"},
    {ERROR_WRITE_PROTECT, "The media is write protected"},
    {ERROR_NOT_READY, "The device is not ready"},
    {ERROR_CRC, "Data error (cyclic redundancy check)"},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device"},
    {ERROR_READ_FAULT, "The system cannot read from the specified device"},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning"},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process"},
    {ERROR_LOCK_VIOLATION,
     "The process cannot access the file because another process has locked a portion of the file"},
    {ERROR_HANDLE_DISK_FULL, "The disk is full"},
    {ERROR_NOT_SUPPORTED, "The request is not supported"},
    {ERROR_FILE_EXISTS, "The file exists"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect"},
    {ERROR_BROKEN_PIPE, "The pipe has been ended"},
    {ERROR_DISK_FULL, "There is not enough space on the disk"},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect"},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists"},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long"},
    {ERROR_NO_DATA, "The pipe is being closed"},
    {ERROR_DIRECTORY, "The directory name is invalid"},
    {ERROR_NOT_FOR_FOLDERS, "An operation is not supported on a directory"},
    {ERROR_NO_UNICODE_TRANSLATION, "No mapping for the Unicode character exists in the target multi-byte code page"},
    {ERROR_INVALID_PRINTER_NAME, "The printer name is invalid"},
    {ERROR_INVALID_DATATYPE, "The specified datatype is invalid"},
};

// Slots are filled in order and never reused, because callers may still hold pointers into them.
constexpr int KEPT_REASONS = 16;
constexpr int REASON_BYTES = 512;

struct KeptReason {
    DWORD error;
    char text[REASON_BYTES];
};

KeptReason kept[KEPT_REASONS];
int kept_count = 0;
// Points to a constant or into kept, so recording a failure copies no text.
const char* latest_reason = "";

// The system's text without the line end and period that close it.
bool system_text(DWORD error, char* text) {
    // 128 units. A unit takes at most three bytes of UTF-8, so even a full buffer needs under 400
    // of the 512 bytes. A longer message makes FormatMessageW fail.
    wchar_t units[REASON_BYTES / 4];
    // No arguments are passed for inserts such as %1, so they must be left in the text as they
    // stand.
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), units,
                                  sizeof units / sizeof units[0], nullptr);
    // Without an English message, language 0 lets the system pick one it has.
    if (length == 0) length = FormatMessageW(flags, nullptr, error, 0, units, sizeof units / sizeof units[0], nullptr);
    // "Some text.\r\n" loses its line end here, then a single period below.
    while (length > 0 && (units[length - 1] == L'\r' || units[length - 1] == L'\n' || units[length - 1] == L' ')) {
        --length;
    }
    if (length > 0 && units[length - 1] == L'.') --length;
    return length > 0 && utf16_to_utf8(units, static_cast<int>(length), text, REASON_BYTES) > 0;
}

// Remainders come out lowest digit first and are then copied in reverse: 1234 is held as 4321. A
// DWORD has at most ten digits, so 16 places suffice, and the do loop gives zero its one digit.
void put_number(DWORD number, char* text) {
    char digits[16];
    int count = 0;
    do digits[count++] = static_cast<char>('0' + number % 10);
    while ((number /= 10) != 0);
    while (count > 0) *text++ = digits[--count];
    *text = '\0';
}

} // namespace

// Looks in the constant table, then among the kept texts, and asks the system only for a code not
// met before. A repeated code therefore gets the same pointer again.
const char* reason_for(DWORD error) {
    for (const KnownReason& known : KNOWN_REASONS) {
        if (known.error == error) return known.text;
    }
    for (int index = 0; index < kept_count; ++index) {
        if (kept[index].error == error) return kept[index].text;
    }
    // With all 16 slots taken, a new code gets this general text, since overwriting a slot would
    // change a reason already given out.
    if (kept_count == KEPT_REASONS) return "A system error occurred";
    KeptReason& reason = kept[kept_count++];
    reason.error = error;
    // The slot is already claimed, so the substitute text is kept too and the system is not asked
    // again for this code.
    if (!system_text(error, reason.text)) {
        const char prefix[] = "System error ";
        for (int index = 0; index < static_cast<int>(sizeof prefix); ++index) reason.text[index] = prefix[index];
        // The prefix is 13 characters and its zero; the number starts on that zero, giving for
        // example "System error 1234".
        put_number(error, reason.text + sizeof prefix - 1);
    }
    return reason.text;
}

int failed_with(DWORD error) {
    // Zero means the system recorded no error, yet the caller did fail, so a general failure is
    // reported instead of success.
    latest_reason = reason_for(error != 0 ? error : ERROR_GEN_FAILURE);
    return -1;
}

bool refused_with(DWORD error) {
    (void)failed_with(error);
    return false;
}

// Only the pointer is stored, so the text must outlive every later use of the reason.
int failed_saying(const char* reason) {
    latest_reason = reason;
    return -1;
}

// A success does not clear the reason, so it is meaningful only straight after a call that
// reported failure.
const char* host_failure_reason() { return latest_reason; }
