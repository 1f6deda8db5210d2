// The byte streams: one static table of slots in front of the host's
// services. Stream numbers index the table: the eight file slots, and one
// slot each for the console, standard input and output taken raw, the
// printer and messages sent to standard error, which are always open. A
// file slot, and standard input and output taken raw, hold the block or
// the room the host lends them; the others have a 128-byte buffer of their
// own.
#include "host.h"
#include "streams_internal.h"

#include <cstring>

namespace {

constexpr int SLOT_COUNT = MESSAGE_OUTPUT + 1;
constexpr int SLOT_BUFFER_SIZE = 128;
constexpr unsigned char CONSOLE_END_MARK = 0x1A;
constexpr int BUFFER_COUNT = FIRST_FILE_STREAM + 1; // the standard slots and the message stream
static_assert(HOST_SLACK >= HELD_SLACK && HOST_SLACK >= ROOM_SLACK);

enum class SlotState { FREE, READING, WRITING };

struct Slot {
    SlotState state;
    int handle;            // the host's handle of a file
    bool at_end;           // the host has reported the end of a file or of raw input
    bool failed;           // a transfer has failed; close_stream reports it
    const char* failure;   // the host's reason for that failure
    unsigned char* next;   // reading: the bytes held; writing: the room (nullptr: not made yet)
    unsigned char* end;
    unsigned char* base;   // writing: where the room starts, so next - base bytes are written in it
};

using Buffer = unsigned char[SLOT_BUFFER_SIZE + (HELD_SLACK > ROOM_SLACK ? HELD_SLACK : ROOM_SLACK)];

Slot slots[SLOT_COUNT];
Buffer buffers[BUFFER_COUNT];
ByteStream messages = CONSOLE_OUTPUT;
const char* latest_failure = "";

bool is_file_stream(ByteStream stream) { return stream >= FIRST_FILE_STREAM && stream <= LAST_FILE_STREAM; }

// The buffer of a stream that is not a file.
unsigned char* buffer_of(ByteStream stream) {
    return buffers[stream == MESSAGE_OUTPUT ? FIRST_FILE_STREAM : stream];
}

// The console, the printer and the message stream are open for good; a file
// slot only between a successful open and its close.
SlotState state_of(ByteStream stream) {
    switch (stream) {
    case CONSOLE_INPUT:
    case RAW_INPUT: return SlotState::READING;
    case CONSOLE_OUTPUT:
    case RAW_OUTPUT:
    case PRINTER:
    case MESSAGE_OUTPUT: return SlotState::WRITING;
    default: return is_file_stream(stream) ? slots[stream].state : SlotState::FREE;
    }
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool name_is(const char* name, const char* reserved) {
    for (int i = 0; i < 4; ++i) {
        if (upper(name[i]) != reserved[i]) return false;
    }
    return name[4] == '\0';
}

bool is_raw_name(const char* name) { return name[0] == '-' && name[1] == '\0'; }

void fail(Slot& slot, const char* reason) {
    if (!slot.failed) slot.failure = reason;
    slot.failed = true;
    slot.next = slot.end = slot.base = nullptr;
}

// Streams whose room the host lends.
bool writes_in_lent_room(ByteStream stream) { return is_file_stream(stream) || stream == RAW_OUTPUT; }

// Console output goes with every LF as CR LF, as the console has always
// shown line ends.
int write_as_console(int (*write)(const unsigned char*, int), const unsigned char* bytes, int count) {
    unsigned char expanded[2 * SLOT_BUFFER_SIZE];
    int size = 0;
    for (int place = 0; place < count; ++place) {
        if (bytes[place] == '\n') expanded[size++] = '\r';
        expanded[size++] = bytes[place];
    }
    return write(expanded, size) == size ? count : -1;
}

// Standard output taken raw writes in the room the host lends for standard
// output, so before console output goes there too, what raw output wrote is
// counted and its room handed back; it lends a new one when next written.
void settle_raw_output() {
    Slot& raw = slots[RAW_OUTPUT];
    if (raw.next != nullptr) host_console_count_written(static_cast<int>(raw.next - raw.base));
    raw.next = raw.end = raw.base = nullptr;
}

// The streams that write in buffers of their own.
int transfer(ByteStream stream, const unsigned char* bytes, int count) {
    switch (stream) {
    case CONSOLE_OUTPUT:
        settle_raw_output();
        return write_as_console(host_console_write, bytes, count);
    case PRINTER: return host_printer_write(bytes, count);
    default: return write_as_console(host_error_write, bytes, count);
    }
}

// Counts what a slot wrote in the room the host lent it.
void count_written(ByteStream stream) {
    Slot& slot = slots[stream];
    if (slot.next != nullptr) {
        const int count = static_cast<int>(slot.next - slot.base);
        if (stream == RAW_OUTPUT) {
            host_console_count_written(count);
        } else {
            host_count_written(slot.handle, count);
        }
    }
    slot.base = slot.next;
}

// Hands the bytes written so far to the host and renews the room; a slot
// whose room is not made yet just gets it.
bool hand_over_pending(ByteStream stream) {
    Slot& slot = slots[stream];
    if (slot.failed) return false;
    if (writes_in_lent_room(stream)) {
        count_written(stream);
        unsigned char* room = nullptr;
        const int size = stream == RAW_OUTPUT ? host_console_lend_room(&room) : host_lend_room(slot.handle, &room);
        if (size <= 0) {
            fail(slot, host_failure_reason());
            return false;
        }
        slot.base = slot.next = room;
        slot.end = room + size;
        return true;
    }
    unsigned char* const buffer = buffer_of(stream);
    const int count = slot.next != nullptr ? static_cast<int>(slot.next - buffer) : 0;
    if (count > 0 && transfer(stream, buffer, count) != count) {
        fail(slot, host_failure_reason());
        return false;
    }
    slot.next = buffer;
    slot.end = buffer + SLOT_BUFFER_SIZE;
    return true;
}

// Whoever types the input sees the output that asked for it.
void deliver_standard_output() {
    (void)hand_over_pending(CONSOLE_OUTPUT);
    (void)hand_over_pending(RAW_OUTPUT);
}

// Raw input comes in the blocks the host lends; console input moves one
// byte per host read, so that nothing after a 0x1A is taken from whoever
// reads standard input next.
bool fill_from_standard_input(ByteReader& reader) {
    Slot& slot = slots[reader.stream];
    deliver_standard_output();
    if (reader.stream == RAW_INPUT) {
        if (slot.at_end || slot.failed) return false;
        const unsigned char* bytes = nullptr;
        const int count = host_console_lend_input(&bytes);
        if (count < 0) fail(slot, host_failure_reason());
        if (count <= 0) {
            slot.at_end = true;
            return false;
        }
        reader.next = bytes;
        reader.end = bytes + count;
        return true;
    }
    unsigned char* const buffer = buffer_of(reader.stream);
    const int count = host_console_read(buffer, 1);
    if (count < 0) fail(slot, host_failure_reason());
    if (count <= 0 || buffer[0] == CONSOLE_END_MARK) return false;
    reader.next = buffer;
    reader.end = buffer + count;
    return true;
}

ByteStream open_stream(const char* name, bool reading, int (*open_file)(const char*)) {
    if (name_is(name, "CON:")) return reading ? CONSOLE_INPUT : CONSOLE_OUTPUT;
    if (name_is(name, "PRN:") || name_is(name, "LST:")) return PRINTER;
    if (is_raw_name(name)) return reading ? RAW_INPUT : RAW_OUTPUT;

    ByteStream stream = FIRST_FILE_STREAM;
    while (stream <= LAST_FILE_STREAM && slots[stream].state != SlotState::FREE) ++stream;
    if (stream > LAST_FILE_STREAM) {
        latest_failure = "Too many open files";
        return NO_STREAM;
    }
    const int handle = open_file(name);
    if (handle < 0) {
        latest_failure = host_failure_reason();
        return NO_STREAM;
    }
    Slot& slot = slots[stream];
    slot = Slot{};
    slot.state = reading ? SlotState::READING : SlotState::WRITING;
    slot.handle = handle;
    return stream;
}

int close_file(ByteStream stream) {
    Slot& slot = slots[stream];
    bool closed = !slot.failed;
    if (slot.state == SlotState::WRITING) {
        if (!slot.failed) count_written(stream);
        // Nothing of an existing file's old content stays past the new bytes,
        // even when writing failed: the file then ends where the system
        // stopped taking them.
        if (host_cut(slot.handle) < 0) {
            if (closed) fail(slot, host_failure_reason());
            closed = false;
        }
    }
    if (host_close(slot.handle) < 0) {
        if (closed) fail(slot, host_failure_reason());
        closed = false;
    }
    if (!closed) latest_failure = slot.failure;
    slot = Slot{};
    return closed ? 0 : -1;
}

// The standard streams stay open: closing one reports what failed since
// it was last closed.
int close_standard(ByteStream stream, int (*finish)()) {
    Slot& slot = slots[stream];
    bool closed = state_of(stream) == SlotState::READING ? !slot.failed : hand_over_pending(stream);
    if (finish != nullptr && finish() < 0) {
        if (closed) fail(slot, host_failure_reason());
        closed = false;
    }
    if (!closed) latest_failure = slot.failure;
    const bool at_end = slot.at_end;
    if (state_of(stream) == SlotState::READING) {
        slot = Slot{};
        slot.at_end = at_end;
    }
    return closed ? 0 : -1;
}

int flush_console() { return host_console_flush(); }

// A file at its end or failing, and every stream that is not a file.
[[gnu::noinline]] bool fill_slowly(ByteReader& reader, int count) {
    const ByteStream stream = reader.stream;
    if (stream == CONSOLE_INPUT || stream == RAW_INPUT) return fill_from_standard_input(reader);
    if (!is_file_stream(stream) || slots[stream].state != SlotState::READING) return false;
    Slot& slot = slots[stream];
    slot.at_end = true;
    if (count < 0) fail(slot, host_failure_reason());
    return false;
}

} // namespace

// A file's bytes come a lent block at a time, which is the usual case.
bool fill(ByteReader& reader) {
    assert(reader.next == reader.end);
    const ByteStream stream = reader.stream;
    int count = 0;
    if (is_file_stream(stream) && slots[stream].state == SlotState::READING && !slots[stream].at_end) {
        const unsigned char* bytes = nullptr;
        count = host_lend_input(slots[stream].handle, &bytes);
        if (count > 0) {
            reader.next = bytes;
            reader.end = bytes + count;
            return true;
        }
    }
    return fill_slowly(reader, count);
}

int stream_detail::hand_over(ByteWriter& writer) {
    if (state_of(writer.stream) != SlotState::WRITING) return -1;
    Slot& slot = slots[writer.stream];
    slot.next = writer.next;
    const bool handed = hand_over_pending(writer.stream);
    writer.next = slot.next;
    writer.end = slot.end;
    return handed ? 0 : -1;
}

ByteReader begin_reading(ByteStream stream) {
    if (state_of(stream) != SlotState::READING) return {nullptr, nullptr, stream};
    const Slot& slot = slots[stream];
    return {slot.next, slot.end, stream};
}

void end_reading(const ByteReader& reader) {
    if (state_of(reader.stream) != SlotState::READING) return;
    slots[reader.stream].next = const_cast<unsigned char*>(reader.next);
    slots[reader.stream].end = const_cast<unsigned char*>(reader.end);
}

ByteWriter begin_writing(ByteStream stream) {
    if (state_of(stream) != SlotState::WRITING) return {nullptr, nullptr, stream};
    Slot& slot = slots[stream];
    if (slot.next == nullptr && !slot.failed) (void)hand_over_pending(stream);
    return {slot.next, slot.end, stream};
}

void end_writing(const ByteWriter& writer) {
    if (state_of(writer.stream) != SlotState::WRITING) return;
    // A room handed back while the writer held it (raw output, settled
    // for console output) is not the slot's any more.
    if (writes_in_lent_room(writer.stream) && slots[writer.stream].base == nullptr) return;
    slots[writer.stream].next = writer.next;
    slots[writer.stream].end = writer.end;
}

int stream_detail::write_bytes_slowly(ByteWriter& writer, const unsigned char* from, const unsigned char* to) {
    while (from < to) {
        const std::span<unsigned char> space = room(writer);
        if (space.empty()) return -1;
        const std::size_t count = static_cast<std::size_t>(to - from) < space.size() ? static_cast<std::size_t>(to - from)
                                                                                      : space.size();
        std::memcpy(space.data(), from, count);
        from += count;
        if (put(writer, count) < 0) return -1;
    }
    return 0;
}

int read_byte(ByteStream stream) {
    ByteReader reader = begin_reading(stream);
    const int byte = read_byte(reader);
    end_reading(reader);
    return byte;
}

int write_byte(ByteStream stream, int value) {
    ByteWriter writer = begin_writing(stream);
    const int result = write_byte(writer, value);
    end_writing(writer);
    return result;
}

ByteStream open_for_reading(const char* name) {
    return open_stream(name, true, [](const char* file) { return host_open(file, HostAccess::READ); });
}

ByteStream open_for_writing(const char* name) {
    return open_stream(name, false, [](const char* file) { return host_open(file, HostAccess::WRITE); });
}

ByteStream create_for_writing(const char* name) { return open_stream(name, false, host_create); }

ByteStream create_replacement(const char* name) { return open_stream(name, false, host_create_replacement); }

int close_stream(ByteStream stream) {
    switch (stream) {
    case CONSOLE_INPUT:
    case RAW_INPUT: return close_standard(stream, nullptr);
    case CONSOLE_OUTPUT:
    case RAW_OUTPUT: return close_standard(stream, flush_console);
    case PRINTER: return close_standard(stream, host_printer_close);
    default: return is_file_stream(stream) && slots[stream].state != SlotState::FREE ? close_file(stream) : -1;
    }
}

bool is_reserved_name(const char* name) {
    return name_is(name, "CON:") || name_is(name, "PRN:") || name_is(name, "LST:") || is_raw_name(name);
}

bool streams_share_a_file(ByteStream first, ByteStream second) {
    return is_file_stream(first) && is_file_stream(second) && slots[first].state != SlotState::FREE &&
           slots[second].state != SlotState::FREE && host_same_file(slots[first].handle, slots[second].handle) == 1;
}

void release_stream(ByteStream stream) {
    if (!is_file_stream(stream) || slots[stream].state == SlotState::FREE) return;
    (void)host_close(slots[stream].handle);
    slots[stream] = Slot{};
}

void send_messages_to_standard_error(bool to_standard_error) {
    (void)hand_over_pending(messages);
    messages = to_standard_error ? MESSAGE_OUTPUT : CONSOLE_OUTPUT;
}

ByteStream message_stream() { return messages; }

void deliver_messages() { (void)hand_over_pending(messages); }

void deliver_console_output() {
    deliver_standard_output();
    deliver_messages();
}

const char* stream_failure_reason() { return latest_failure; }

int open_file_slot_count() {
    int count = 0;
    for (ByteStream stream = FIRST_FILE_STREAM; stream <= LAST_FILE_STREAM; ++stream) {
        count += slots[stream].state != SlotState::FREE;
    }
    return count;
}

void reset_streams() {
    for (Slot& slot : slots) slot = Slot{};
    messages = CONSOLE_OUTPUT;
    latest_failure = "";
}
