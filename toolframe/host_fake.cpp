// The fake host: plain data and switches. host_end writes the console output
// to standard error and exits, so that death tests can read both.
#include "host_fake.h"
#include "host.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// One file's contents, held through shared pointers by every name and open handle that reaches it,
// so a change made through one shows through the others. writes keeps the count passed to each
// host_write on it, in call order.
struct FakeFile {
    std::string bytes;
    std::vector<int> writes;
    std::string pattern; // when not empty, the file is this repeated, and bytes is unused
    std::string pattern_run; // the pattern repeated to at least 256 bytes, to copy from
    unsigned long long repeated_size = 0;
};

// An open file with its own position. A closed handle keeps its slot with file set to null, which
// is how handle() tells it from an open one.
struct Handle {
    std::shared_ptr<FakeFile> file;
    size_t position = 0;
    bool readable = false;
    bool writable = false;
};

struct State {
    fake_host::Faults faults;
    std::map<std::string, std::shared_ptr<FakeFile>> files;
    std::vector<Handle> handles;
    std::string console_input;
    size_t console_position = 0;
    std::string console_output;
    std::string printer_pending;
    std::string printer_output;
    int printer_jobs = 0;
    // The sum of growth over all files. Nothing lowers it except reset(), so cutting or emptying a
    // file gives no space back.
    long space_used = 0;
};

// Built on first use, so it is ready however early a caller reaches it.
State& state() {
    static State instance;
    return instance;
}

// Returns null for a negative, unknown or closed number. The pointer goes into the vector, so it
// holds only until adopt adds the next handle.
Handle* handle(int file) {
    auto& handles = state().handles;
    if (file < 0 || static_cast<size_t>(file) >= handles.size() || !handles[file].file) return nullptr;
    return &handles[file];
}

// The new handle's number is its index. Slots are not reused before reset(): open, close and open
// again gives 0, then 1, so a stale number cannot reach a newer file.
int adopt(std::shared_ptr<FakeFile> file, bool readable, bool writable) {
    auto& handles = state().handles;
    handles.push_back(Handle{std::move(file), 0, readable, writable});
    return static_cast<int>(handles.size() - 1);
}

} // namespace

namespace fake_host {

// Assigns into the same object, so a reference from faults() stays valid but reads the defaults
// again. All handles opened before become unknown.
void reset() { state() = State{}; }
Faults& faults() { return state().faults; }

// Puts a new object under the name; aliases and handles made earlier keep the old one, unlike with
// host_create.
void put_file(const std::string& name, const std::string& bytes) {
    auto file = std::make_shared<FakeFile>();
    file->bytes = bytes;
    state().files[name] = file;
}

// The pattern needs at least one byte, because the loop grows the run by it. The run exceeds 256
// bytes by a whole pattern so that a read may start at any offset within the pattern: with 3 bytes
// the run is 261 long, and offset 2 still leaves 259.
void put_repeated_file(const std::string& name, const std::string& pattern, unsigned long long repetitions) {
    auto file = std::make_shared<FakeFile>();
    file->pattern = pattern;
    while (file->pattern_run.size() < 256 + pattern.size()) file->pattern_run += pattern;
    file->repeated_size = pattern.size() * repetitions;
    state().files[name] = file;
}

// Both names share one object, which is what host_same_file compares. The name must exist, or at()
// throws.
void link_file(const std::string& name, const std::string& alias) { state().files[alias] = state().files.at(name); }

bool has_file(const std::string& name) { return state().files.count(name) != 0; }
std::string file(const std::string& name) { return state().files.at(name)->bytes; }
std::vector<int> writes(const std::string& name) { return state().files.at(name)->writes; }

void set_console_input(const std::string& bytes) {
    state().console_input = bytes;
    state().console_position = 0;
}

std::string console_output() { return state().console_output; }
std::string printer_output() { return state().printer_output; }
int printer_jobs() { return state().printer_jobs; }

} // namespace fake_host

void host_start(int, char**) {}
int host_reserve_memory() { return state().faults.refuse_memory ? -1 : 0; }
int host_argument_count() { return 0; }
const char* const* host_arguments() { return nullptr; }

int host_open(const char* name, HostAccess access) {
    auto found = state().files.find(name);
    if (state().faults.refuse_open || found == state().files.end()) return -1;
    return adopt(found->second, access == HostAccess::READ, access == HostAccess::WRITE);
}

int host_create(const char* name) {
    if (state().faults.refuse_open) return -1;
    // A new name gets a null entry here, filled on the next line. An existing object is emptied in
    // place, so its aliases and open handles see it empty too.
    auto& file = state().files[name];
    if (!file) file = std::make_shared<FakeFile>();
    file->bytes.clear();
    return adopt(file, true, true);
}

int host_read(int file, unsigned char* buffer, int count) {
    Handle* open = handle(file);
    if (open == nullptr || !open->readable) return -1;
    if (!open->file->pattern.empty()) {
        const FakeFile& repeated = *open->file;
        const unsigned long long left = repeated.repeated_size - open->position;
        const auto size = static_cast<size_t>(left < static_cast<unsigned long long>(count) ? left : count);
        // The position modulo the pattern's length finds the place in the run: position 1000 in a
        // 3-byte pattern starts at offset 1.
        repeated.pattern_run.copy(reinterpret_cast<char*>(buffer), size, open->position % repeated.pattern.size());
        open->position += size;
        return static_cast<int>(size);
    }
    const std::string& bytes = open->file->bytes;
    const long error_at = state().faults.read_error_at;
    // Fails a read whose requested range covers the faulty byte, if the file has that byte. With
    // error_at 300 and reads of 128, those at 0 and 128 succeed and the one at 256 fails. The
    // position stays, so a repeat fails again; a negative error_at turns this off.
    if (error_at >= 0 && static_cast<size_t>(error_at) >= open->position &&
        static_cast<size_t>(error_at) < open->position + static_cast<size_t>(count) &&
        static_cast<size_t>(error_at) < bytes.size()) {
        return -1;
    }
    size_t size = bytes.size() > open->position ? bytes.size() - open->position : 0;
    if (size > static_cast<size_t>(count)) size = static_cast<size_t>(count);
    bytes.copy(reinterpret_cast<char*>(buffer), size, open->position);
    open->position += size;
    return static_cast<int>(size);
}

int host_write(int file, const unsigned char* bytes, int count) {
    Handle* open = handle(file);
    if (open == nullptr || !open->writable) return -1;
    std::string& content = open->file->bytes;
    // Recorded before the space check, so refused writes are listed as well.
    open->file->writes.push_back(count);
    const size_t end = open->position + static_cast<size_t>(count);
    // Only bytes beyond the present end cost space: 5 bytes written at position 8 of a 10-byte
    // file grow it by 3. A negative space limit means none, and a refused write changes neither
    // contents nor position.
    const long growth = end > content.size() ? static_cast<long>(end - content.size()) : 0;
    if (state().faults.space >= 0 && state().space_used + growth > state().faults.space) return -1;
    state().space_used += growth;
    if (end > content.size()) content.resize(end);
    content.replace(open->position, static_cast<size_t>(count), reinterpret_cast<const char*>(bytes),
                    static_cast<size_t>(count));
    open->position = end;
    return count;
}

int host_cut(int file) {
    Handle* open = handle(file);
    if (open == nullptr) return -1;
    // The handle's own position becomes the file's end: at position 4 of 10 bytes, 4 remain.
    open->file->bytes.resize(open->position);
    return 0;
}

int host_close(int file) {
    Handle* open = handle(file);
    if (open == nullptr) return -1;
    // Cleared before the fault is looked at, so the handle is free even when the close reports
    // failure. A second close returns -1.
    open->file = nullptr;
    return state().faults.close_fails ? -1 : 0;
}

int host_same_file(const char* first, const char* second) {
    auto one = state().files.find(first);
    auto other = state().files.find(second);
    return one != state().files.end() && other != state().files.end() && one->second == other->second ? 1 : 0;
}

int host_console_read(unsigned char* buffer, int count) {
    State& fake = state();
    if (fake.faults.console_read_fails) return -1;
    int size = 0;
    while (size < count && fake.console_position < fake.console_input.size()) {
        buffer[size++] = static_cast<unsigned char>(fake.console_input[fake.console_position++]);
    }
    return size;
}

int host_console_write(const unsigned char* bytes, int count) {
    if (state().faults.console_write_fails) return -1;
    state().console_output.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    return count;
}

int host_console_flush() { return state().faults.console_write_fails ? -1 : 0; }

int host_printer_write(const unsigned char* bytes, int count) {
    state().printer_pending.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    return count;
}

int host_printer_close() {
    State& fake = state();
    // With nothing pending there is no job and no failure, even with printer_fails set. Otherwise
    // the job is recorded first and the fault decides only the result.
    if (fake.printer_pending.empty()) return 0;
    fake.printer_output += fake.printer_pending;
    fake.printer_pending.clear();
    ++fake.printer_jobs;
    return fake.faults.printer_fails ? -1 : 0;
}

void host_end(int status) {
    const std::string& text = state().console_output;
    (void)!write(STDERR_FILENO, text.data(), text.size());
    // Ends at once without running static destructors. File writes need no delivery here, since
    // host_write changes the contents directly.
    _exit(status);
}
