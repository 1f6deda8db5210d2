// The fake host: plain data and switches. host_end writes the console and
// error output to standard error and exits, so that death tests can read
// both.
#include "host_fake.h"
#include "host.h"
#include "streams_internal.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// A file's content apart from its name. The name map and the open handles share it by pointer, so
// two names can stand for one file, and a handle keeps its file when the name is erased or given
// to another.
struct FakeFile {
    std::string bytes;
    // One entry for each delivery that had bytes, with the size asked for even when a fault cut it
    // short.
    std::vector<int> writes;
    bool regular = true;
    std::string pattern;     // when not empty, the file is this repeated, and bytes is unused
    std::string pattern_run; // the pattern repeated to at least 256 bytes, to copy from
    unsigned long long repeated_size = 0;
};

// One open file. A null file marks a closed slot, and slots are not used again, so an old file
// number stays invalid until reset.
struct Handle {
    std::shared_ptr<FakeFile> file;
    // When writing, this is where the held bytes will go; it moves only when they are delivered.
    size_t position = 0;
    bool readable = false;
    bool writable = false;
    // The block lent last: each read lends a new one sized to its bytes and
    // the slack, so that a sanitizer sees any use past them or of an old one.
    std::vector<unsigned char> lent;
    size_t held = 0;           // writing: bytes of the room counted as written
    const char* error = nullptr; // the first delivery that failed
};

// The replacement is an ordinary entry of the file map, so names() lists it until host_replace or
// host_discard_replacement removes it. There is one at a time.
constexpr const char* REPLACEMENT_NAME = ".replacement";

struct State {
    fake_host::Faults faults;
    std::map<std::string, std::shared_ptr<FakeFile>> files;
    // A file number is an index into this vector.
    std::vector<Handle> handles;
    std::string command_tail;
    bool has_command_tail = false;
    std::string console_input;
    size_t console_position = 0;
    std::string standard_input_file; // "" for the console
    std::string standard_output_file;
    std::vector<unsigned char> console_lent; // the block standard input was lent from last
    std::vector<unsigned char> console_room; // the room standard output is lent, shown once counted
    // Set by the first refused write and kept until reset, so that later lends fail too.
    bool console_refused = false;
    std::string console_output;
    std::string error_output;
    // Printer text waits here until host_printer_close makes a job of it.
    std::string printer_pending;
    std::string printer_output;
    int printer_jobs = 0;
    // Bytes by which deliveries have made files longer, summed over all files and held against
    // faults.space. Files set up by a test do not count, and cutting a file gives nothing back.
    long space_used = 0;
    size_t block_size = fake_host::DEFAULT_BLOCK;
    // Points to a string literal, so nobody owns or frees it.
    const char* failure = "";
    HostHabits habits{false, false, "\n"};
    std::map<std::string, std::vector<std::string>> matches;
    // Points into matches, whose entries stay in place when other patterns are added. Null when
    // the last pattern had no entry.
    const std::vector<std::string>* search = nullptr;
    size_t search_next = 0;
};

State& state() {
    static State instance;
    return instance;
}

// Records the reason and returns -1, so that a caller can fail in one return statement. The
// pointer is kept, not the text, so the reason must outlive the call.
int fail(const char* reason) {
    state().failure = reason;
    return -1;
}

// Null for a number out of range or already closed. The pointer leads into the vector, so it must
// not be kept across a call of adopt, which may move the handles.
Handle* handle(int file) {
    auto& handles = state().handles;
    if (file < 0 || static_cast<size_t>(file) >= handles.size() || !handles[file].file) return nullptr;
    return &handles[file];
}

int adopt(std::shared_ptr<FakeFile> file, bool readable, bool writable) {
    auto& handles = state().handles;
    Handle opened;
    opened.file = std::move(file);
    opened.readable = readable;
    opened.writable = writable;
    handles.push_back(std::move(opened));
    return static_cast<int>(handles.size() - 1);
}

// Looks up with find because operator[] would add an empty entry for a missing name.
std::shared_ptr<FakeFile> found(const char* name) {
    auto entry = state().files.find(name);
    return entry != state().files.end() ? entry->second : nullptr;
}

} // namespace

namespace fake_host {

void redirect_standard_streams(const std::string& input_file, const std::string& output_file) {
    state().standard_input_file = input_file;
    state().standard_output_file = output_file;
}

// State is replaced in place, so references from faults() and habits() stay usable and show the
// defaults again. All file numbers and lent blocks end here.
void reset() {
    state() = State{};
    reset_streams();
}

Faults& faults() { return state().faults; }

// Set this before a file is written to: host_lend_room makes a new room when the size differs and
// does not carry held bytes over.
void set_block_size(std::size_t size) { state().block_size = size; }

void put_file(const std::string& name, const std::string& bytes) {
    // A new object each time, so handles and aliases of an earlier file of this name keep the old
    // content.
    auto file = std::make_shared<FakeFile>();
    file->bytes = bytes;
    state().files[name] = file;
}

void put_other(const std::string& name) {
    auto file = std::make_shared<FakeFile>();
    file->regular = false;
    state().files[name] = file;
}

// The pattern must not be empty, or the loop that builds pattern_run would never end. The extra
// pattern length leaves over 256 bytes to copy from any starting point: a pattern of 10 gives a
// run of 270, and starting at 9 leaves 261.
void put_repeated_file(const std::string& name, const std::string& pattern, unsigned long long repetitions) {
    auto file = std::make_shared<FakeFile>();
    file->pattern = pattern;
    while (file->pattern_run.size() < 256 + pattern.size()) file->pattern_run += pattern;
    // Only the length is kept, so a file of many gigabytes costs no more memory than a small one.
    file->repeated_size = pattern.size() * repetitions;
    state().files[name] = file;
}

// Both names share one FakeFile, so host_same_file takes them for the same file. The name must
// exist, as at() throws otherwise.
void link_file(const std::string& name, const std::string& alias) { state().files[alias] = state().files.at(name); }

bool has_file(const std::string& name) { return state().files.count(name) != 0; }
// Shows delivered bytes only; those still held by an open handle are missing until its block fills
// or it is cut or closed. An unknown name throws.
std::string file(const std::string& name) { return state().files.at(name)->bytes; }
std::vector<int> writes(const std::string& name) { return state().files.at(name)->writes; }

std::vector<std::string> names() {
    std::vector<std::string> all;
    for (const auto& entry : state().files) all.push_back(entry.first);
    return all;
}

HostHabits& habits() { return state().habits; }

// The pattern is a plain key: no wildcard is worked out, and the names come back in the order
// given here.
void put_matches(const std::string& pattern, const std::vector<std::string>& names) { state().matches[pattern] = names; }

void set_command_tail(const std::string& tail) {
    state().command_tail = tail;
    // The flag keeps an empty tail, returned as an empty text, apart from no tail, returned as
    // null.
    state().has_command_tail = true;
}

void set_console_input(const std::string& bytes) {
    state().console_input = bytes;
    state().console_position = 0;
}

std::string console_output() { return state().console_output; }
std::string error_output() { return state().error_output; }
std::string printer_output() { return state().printer_output; }
int printer_jobs() { return state().printer_jobs; }

} // namespace fake_host

void host_start(int, char**) {}
int host_reserve_memory() { return state().faults.refuse_memory ? -1 : 0; }
const char* host_command_tail() { return state().has_command_tail ? state().command_tail.c_str() : nullptr; }
int host_argument_count() { return 0; }
const char* const* host_arguments() { return nullptr; }

// Opening for writing keeps the old bytes and starts at position 0, so what is written goes over
// them and the rest stays until host_cut.
int host_open(const char* name, HostAccess access) {
    auto file = found(name);
    if (state().faults.refuse_open) return fail("Permission denied");
    if (file == nullptr) return fail("No such file or directory");
    return adopt(file, access == HostAccess::READ, access == HostAccess::WRITE);
}

int host_create(const char* name) {
    // Checked before the map is touched, so a refused create leaves no new name behind.
    if (state().faults.refuse_open || state().faults.refuse_create) return fail("Permission denied");
    auto& file = state().files[name];
    // An existing file keeps its object and its bytes, so aliases see the new content too. The old
    // end goes only with host_cut.
    if (!file) file = std::make_shared<FakeFile>();
    return adopt(file, false, true);
}

namespace {

// Bytes a loop must never take for data: line ends, stars, NULs, blanks, a CR.
void fill_with_noise(unsigned char* from, size_t count) {
    constexpr unsigned char NOISE[] = {'\n', '*', 0, ' ', '\r', '\t', 0x1A, 0xE9};
    for (size_t place = 0; place < count; ++place) from[place] = NOISE[place % sizeof NOISE];
}

// Reads up to count bytes from the handle's position into buffer.
int read_at(Handle& open, unsigned char* buffer, size_t count) {
    // Repeated files are made up as they are read, and the read fault does not apply to them.
    if (!open.file->pattern.empty()) {
        const FakeFile& repeated = *open.file;
        // Cannot wrap, since reading moves the position no further than repeated_size.
        const unsigned long long left = repeated.repeated_size - open.position;
        const auto size = static_cast<size_t>(left < count ? left : count);
        for (size_t done = 0; done < size;) {
            // For the pattern "abc" the run has 261 bytes. At position 400 the start is 400 % 3 =
            // 1, so one piece can give up to 260 bytes, and the next starts in step with the
            // pattern again.
            const size_t start = (open.position + done) % repeated.pattern.size();
            const size_t piece = std::min(size - done, repeated.pattern_run.size() - start);
            repeated.pattern_run.copy(reinterpret_cast<char*>(buffer + done), piece, start);
            done += piece;
        }
        open.position += size;
        return static_cast<int>(size);
    }
    const std::string& bytes = open.file->bytes;
    const long error_at = state().faults.read_error_at;
    // The whole read fails when the bad byte lies in the range asked for, and the position stays,
    // so a retry fails as well. With blocks of 100 and an error at 150, the first read gives 100
    // bytes and the second fails.
    if (error_at >= 0 && static_cast<size_t>(error_at) >= open.position &&
        static_cast<size_t>(error_at) < open.position + count && static_cast<size_t>(error_at) < bytes.size()) {
        return fail("Input/output error");
    }
    size_t size = bytes.size() > open.position ? bytes.size() - open.position : 0;
    if (size > count) size = count;
    bytes.copy(reinterpret_cast<char*>(buffer), size, open.position);
    open.position += size;
    return static_cast<int>(size);
}

// Like a disk that fills up: the bytes that still fit are written, then the
// delivery fails, and so does every later one.
bool deliver(Handle& open) {
    if (open.error != nullptr) return false;
    const size_t count = open.held;
    // Cleared before anything can fail, so a failed delivery drops its bytes and is not tried
    // again.
    open.held = 0;
    if (count == 0) return true;
    std::string& content = open.file->bytes;
    open.file->writes.push_back(static_cast<int>(count));
    size_t size = count;
    const long space = state().faults.space;
    if (space >= 0) {
        const size_t growth_room = static_cast<size_t>(space - state().space_used);
        // Writing over existing bytes takes no space; only growth does. With a space of 10, 4 of
        // it used, and 5 bytes in the file from the position on, at most 5 + 6 = 11 bytes are
        // taken.
        const size_t overwritten = content.size() > open.position ? content.size() - open.position : 0;
        if (size > overwritten + growth_room) size = overwritten + growth_room;
    }
    const long error_at = state().faults.write_error_at;
    // Bytes below the failing offset still go out: at position 100, with 100 bytes and an error at
    // 150, 50 are written.
    if (error_at >= 0 && open.position + size > static_cast<size_t>(error_at)) {
        size = open.position < static_cast<size_t>(error_at) ? static_cast<size_t>(error_at) - open.position : 0;
    }
    const size_t end = open.position + size;
    if (end > content.size()) {
        state().space_used += static_cast<long>(end - content.size());
        // Growing the file first makes the replace below cover exactly size existing bytes, so it
        // leaves the length alone.
        content.resize(end);
    }
    content.replace(open.position, size, reinterpret_cast<const char*>(open.lent.data()), size);
    open.position = end;
    if (size == count) return true;
    // The reason goes by the fault that is set; write_error_at comes first when both are.
    open.error = error_at >= 0 ? "File too large" : "No space left on device";
    return false;
}

} // namespace

int host_lend_input(int file, const unsigned char** bytes) {
    Handle* open = handle(file);
    if (open == nullptr || !open->readable) return fail("Bad file descriptor");
    std::vector<unsigned char> block(state().block_size + HOST_SLACK);
    // Reads into a new block, so a failed read leaves the earlier loan as it was. On success the
    // move below frees the old block, and pointers into it end there.
    const int count = read_at(*open, block.data(), state().block_size);
    if (count < 0) return -1;
    // Cut down to the bytes read plus the slack, which is then noise, so a loop that runs past
    // count meets bytes it would wrongly act on.
    block.resize(static_cast<size_t>(count) + HOST_SLACK);
    fill_with_noise(block.data() + count, HOST_SLACK);
    open->lent = std::move(block);
    *bytes = open->lent.data();
    return count;
}

int host_lend_room(int file, unsigned char** room) {
    Handle* open = handle(file);
    if (open == nullptr || !open->writable) return fail("Bad file descriptor");
    if (open->error != nullptr) return fail(open->error);
    const size_t size = state().block_size;
    // True at the first lend, when the room is made. Later lends must keep the room, as its front
    // holds bytes not yet delivered.
    if (open->lent.size() != size + HOST_SLACK) {
        open->lent.assign(size + HOST_SLACK, 0);
        fill_with_noise(open->lent.data(), open->lent.size());
    }
    *room = open->lent.data() + open->held;
    // With a block of 512 and 100 bytes held, the caller gets the room from byte 100 on and a size
    // of 412.
    return static_cast<int>(size - open->held);
}

void host_count_written(int file, int count) {
    Handle* open = handle(file);
    if (open == nullptr) return;
    open->held += static_cast<size_t>(count);
    // The count must not exceed what host_lend_room returned, as only an exactly full room is
    // delivered here. A failure is kept in the handle and comes out at the next lend, cut or
    // close.
    if (open->held == state().block_size) (void)deliver(*open);
}

int host_cut(int file) {
    Handle* open = handle(file);
    if (open == nullptr) return fail("Bad file descriptor");
    // Held bytes must go out first, because the file is then ended at the position they move. A
    // file of 100 bytes rewritten with 60 ends at 60.
    const bool delivered = deliver(*open);
    if (state().faults.cut_fails) return fail("Input/output error");
    // After a failed delivery the file ends where the disk stopped taking bytes.
    open->file->bytes.resize(open->position);
    return delivered ? 0 : fail(open->error);
}

int host_close(int file) {
    Handle* open = handle(file);
    if (open == nullptr) return fail("Bad file descriptor");
    const bool delivered = deliver(*open);
    const char* error = open->error;
    // The slot is given up even when the close reports a failure, so a second close of the same
    // number is a bad descriptor.
    open->file = nullptr;
    open->lent.clear();
    if (!delivered) return fail(error);
    return state().faults.close_fails ? fail("Input/output error") : 0;
}

// Compares the shared objects, not names, so aliases match. Closed or invalid numbers and files
// that are not regular give 0.
int host_same_file(int first, int second) {
    Handle* one = handle(first);
    Handle* other = handle(second);
    return one != nullptr && other != nullptr && one->file == other->file && one->file->regular ? 1 : 0;
}

int host_output_is_input(const char* input) {
    const auto output = found(state().standard_output_file.c_str());
    if (output == nullptr || !output->regular) return 0;
    // A null input stands for the file that standard input is redirected to.
    return found(input != nullptr ? input : state().standard_input_file.c_str()) == output ? 1 : 0;
}

int host_plain_file(const char* name) {
    auto file = found(name);
    if (file == nullptr) return fail("No such file or directory");
    // Three results: 1 for a regular file, 0 for something else of that name, and -1 when there is
    // none. The 0 records a reason as well.
    return file->regular ? 1 : (fail("Not a regular file"), 0);
}

int host_create_replacement(const char* name) {
    if (found(name) == nullptr) return fail("No such file or directory");
    if (state().faults.refuse_open || state().faults.refuse_create) return fail("Permission denied");
    auto file = std::make_shared<FakeFile>();
    // The file called name is only required to exist; it stays untouched until host_replace.
    state().files[REPLACEMENT_NAME] = file;
    return adopt(file, false, true);
}

int host_replace(const char* name) {
    auto replacement = found(REPLACEMENT_NAME);
    if (replacement == nullptr) return fail("No such file or directory");
    // Removed before the fault is looked at, so a failed replace leaves the old file under name
    // and no replacement behind. The local pointer keeps the content alive.
    state().files.erase(REPLACEMENT_NAME);
    if (state().faults.replace_fails) return fail("Permission denied");
    // The name now leads to a different object; aliases and open handles of the old file keep the
    // old one.
    state().files[name] = replacement;
    return 0;
}

void host_discard_replacement() { state().files.erase(REPLACEMENT_NAME); }

// Success does not clear the reason, so it has meaning only right after a failed call.
const char* host_failure_reason() { return state().failure; }

HostHabits host_habits() { return state().habits; }

int host_first_match(const char* pattern, const char** name) {
    const auto found = state().matches.find(pattern);
    state().search = found != state().matches.end() ? &found->second : nullptr;
    state().search_next = 0;
    // There is one search at a time: starting another drops the first. An unknown pattern leaves
    // search null, which the next call reports as 0 matches.
    return host_next_match(name);
}

int host_next_match(const char** name) {
    State& fake = state();
    if (fake.search == nullptr || fake.search_next == fake.search->size()) return 0;
    *name = (*fake.search)[fake.search_next++].c_str();
    return 1;
}

int host_console_read(unsigned char* buffer, int count) {
    State& fake = state();
    if (fake.faults.console_read_fails) return fail("Input/output error");
    int size = 0;
    // Gives fewer bytes than asked when the input runs out, and 0 at its end.
    while (size < count && fake.console_position < fake.console_input.size()) {
        buffer[size++] = static_cast<unsigned char>(fake.console_input[fake.console_position++]);
    }
    return size;
}

int host_console_lend_input(const unsigned char** bytes) {
    State& fake = state();
    std::vector<unsigned char> block(fake.block_size + HOST_SLACK);
    // Goes through host_console_read, so both ways of reading share one position and one fault.
    const int count = host_console_read(block.data(), static_cast<int>(fake.block_size));
    if (count < 0) return -1;
    block.resize(static_cast<size_t>(count) + HOST_SLACK);
    fill_with_noise(block.data() + count, HOST_SLACK);
    fake.console_lent = std::move(block);
    *bytes = fake.console_lent.data();
    return count;
}

int host_console_write(const unsigned char* bytes, int count) {
    if (state().faults.console_write_fails) return fail("No space left on device");
    state().console_output.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    return count;
}

int host_console_lend_room(unsigned char** room) {
    State& fake = state();
    if (fake.console_refused) return fail("No space left on device");
    // Unlike a file's room, this one is new and whole at each lend, because counted bytes go to
    // the output at once and none are held.
    fake.console_room.assign(fake.block_size + HOST_SLACK, 0);
    fill_with_noise(fake.console_room.data(), fake.console_room.size());
    *room = fake.console_room.data();
    return static_cast<int>(fake.block_size);
}

void host_console_count_written(int count) {
    State& fake = state();
    // This call returns nothing, so a refusal is remembered for host_console_lend_room to report.
    // After it, nothing more is written.
    if (!fake.console_refused && host_console_write(fake.console_room.data(), count) != count) fake.console_refused = true;
}

int host_console_flush() { return state().faults.console_write_fails ? fail("No space left on device") : 0; }

int host_error_write(const unsigned char* bytes, int count) {
    state().error_output.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    return count;
}

int host_printer_write(const unsigned char* bytes, int count) {
    state().printer_pending.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    return count;
}

int host_printer_close() {
    State& fake = state();
    // Closing with nothing printed makes no job and succeeds even when printer_fails is set.
    if (fake.printer_pending.empty()) return 0;
    fake.printer_output += fake.printer_pending;
    fake.printer_pending.clear();
    ++fake.printer_jobs;
    // The text and the job are counted before the failure is reported, so a test can still see
    // what was sent.
    return fake.faults.printer_fails ? fail("lp ended with status 1") : 0;
}

void host_end(int status) {
    // Console output comes first as a whole, whatever order the two were written in.
    const std::string text = state().console_output + state().error_output;
    (void)!write(STDERR_FILENO, text.data(), text.size());
    // Ends at once, without running destructors or exit handlers of the test program.
    _exit(status);
}
