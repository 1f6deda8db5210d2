// What a DOS user expects of the command line: COMMAND.COM hands wildcards
// over as typed, so the program finds the files a pattern names itself
// (functions 4Eh and 4Fh), and every line ends in CR LF.
#include "dos_system.h"
#include "host.h"

#include <cstring>

namespace {

// Every match is found before the first is handed out: a conversion in
// place makes and renames files in the folder searched, and a search that
// went on meanwhile could meet a converted file again. The room holds 157
// names of eight letters and three, more of shorter ones.
constexpr int MATCH_ROOM = 2048;
// An 8.3 name, its dot and its zero byte.
constexpr int NAME_BYTES = 13;
constexpr int TAIL_CHARACTERS = 126;
constexpr std::uint16_t NORMAL_FILES = 0; // neither hidden, system, a folder nor a label
constexpr int FOUND_NAME_OFFSET = 0x1E;
constexpr std::uint16_t NO_MORE_FILES = 18;

// What functions 4Eh and 4Fh keep of a search, and the match they found.
constexpr int SEARCH_AREA_SIZE = 43;

unsigned char search_area[SEARCH_AREA_SIZE];
char matches[MATCH_ROOM];
int match_end = 0;
int match_next = 0;
// The pattern's drive and folder, which every match is named with: the
// start of the pattern, which stays as typed until the process ends.
const char* folder = "";
int folder_length = 0;
char match_name[TAIL_CHARACTERS + NAME_BYTES];

int find(std::uint8_t function, const char* pattern) {
    DosRegisters registers{};
    registers.cx = NORMAL_FILES;
    registers.dx = dos::offset_of(pattern);
    if (dos::call(function, registers)) return 1;
    // Both say so when no further file matches.
    if (registers.ax == dos::FILE_NOT_FOUND || registers.ax == NO_MORE_FILES) return 0;
    return dos::failed_with_code(registers.ax);
}

} // namespace

HostHabits host_habits() { return {true, true, "\r\n"}; }

int host_first_match(const char* pattern, const char** name) {
    match_end = match_next = 0;
    if (dos::mode() == dos::Mode::RECORD) return dos::failed("Wildcards need MS-DOS 2.0 or later");
    const int length = static_cast<int>(std::strlen(pattern));
    if (length > TAIL_CHARACTERS) return dos::failed("Path not found");
    folder_length = 0;
    for (int place = 0; place < length; ++place) {
        if (pattern[place] == '\\' || pattern[place] == '/' || pattern[place] == ':') folder_length = place + 1;
    }
    folder = pattern;

    DosRegisters area{};
    area.dx = dos::offset_of(search_area);
    (void)dos::call(0x1A, area);
    int found = find(0x4E, pattern);
    while (found == 1) {
        const char* found_name = reinterpret_cast<const char*>(search_area + FOUND_NAME_OFFSET);
        int size = 1;
        while (size < NAME_BYTES && found_name[size - 1] != '\0') ++size;
        if (match_end + size > MATCH_ROOM) return dos::failed("Too many files match");
        std::memcpy(matches + match_end, found_name, static_cast<std::size_t>(size - 1));
        matches[match_end + size - 1] = '\0';
        match_end += size;
        found = find(0x4F, pattern);
    }
    if (found < 0) return -1;
    return host_next_match(name);
}

int host_next_match(const char** name) {
    if (match_next == match_end) return 0;
    const char* found_name = matches + match_next;
    const std::size_t size = std::strlen(found_name) + 1;
    match_next += static_cast<int>(size);
    std::memcpy(match_name, folder, static_cast<std::size_t>(folder_length));
    std::memcpy(match_name + folder_length, found_name, size);
    *name = match_name;
    return 1;
}
