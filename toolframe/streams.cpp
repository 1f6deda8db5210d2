// The byte streams: one static table of eight file slots, each with a
// 128-byte buffer, in front of the host's file services; the console and the
// printer pass straight through to the host.
//
// A slot's position is kept as a ByteReader for the bytes read ahead and a
// ByteWriter for the room left to fill, so that read_byte on a stream and on a
// lent reader are one and the same code.
#include "host.h"
#include "stream_names.h"
#include "stream_table.h"
#include "toolframe.h"

namespace {

constexpr int SLOT_COUNT = LAST_FILE_STREAM - FIRST_FILE_STREAM + 1;
constexpr int SLOT_BUFFER_SIZE = 128;
constexpr unsigned char CONSOLE_END_MARK = 0x1A;

enum class SlotAccess { FREE, READ, WRITE, READ_WRITE };

struct FileSlot {
    SlotAccess access;
    int handle;
    ByteReader reader;   // index 0 when nothing is read ahead
    ByteWriter writer;   // index 0 when bytes go by another way; a write is pending while room is used
    bool byte_transfers; // opened with open_for_writing: one transfer per byte, cut at close
    bool at_end;         // the host has reported the end of the file
    bool failed;         // a read or write has failed; close_stream reports it
    unsigned char buffer[SLOT_BUFFER_SIZE];
};

FileSlot slots[SLOT_COUNT];

// Console input moves one byte per host read; the byte waits here to be
// handed out.
unsigned char console_byte;
ByteReader console_reader{nullptr, 0, CONSOLE_INPUT};
bool console_read_failed = false;

enum class Opening { READ, WRITE, CREATE };

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool name_is(const char* name, const char* reserved) {
    for (int i = 0; i < 4; ++i) {
        if (upper(name[i]) != reserved[i]) return false;
    }
    return name[4] == '\0';
}

ByteReader no_bytes(ByteStream stream) { return {nullptr, 0, stream}; }
ByteWriter no_room(ByteStream stream) { return {nullptr, 0, stream}; }

FileSlot* file_slot(ByteStream stream) {
    if (stream < FIRST_FILE_STREAM || stream > LAST_FILE_STREAM) return nullptr;
    FileSlot& slot = slots[stream - FIRST_FILE_STREAM];
    return slot.access == SlotAccess::FREE ? nullptr : &slot;
}

ByteWriter full_room(FileSlot& slot, ByteStream stream) {
    return {slot.buffer + SLOT_BUFFER_SIZE, -SLOT_BUFFER_SIZE, stream};
}

int pending_count(const FileSlot& slot) {
    return slot.writer.end != nullptr ? SLOT_BUFFER_SIZE + slot.writer.index : 0;
}

ByteStream open_stream(const char* name, Opening opening) {
    if (name_is(name, "CON:")) return opening == Opening::READ ? CONSOLE_INPUT : CONSOLE_OUTPUT;
    if (name_is(name, "PRN:") || name_is(name, "LST:")) return PRINTER;

    int index = 0;
    while (index < SLOT_COUNT && slots[index].access != SlotAccess::FREE) ++index;
    if (index == SLOT_COUNT) return NO_STREAM;

    int handle = -1;
    switch (opening) {
    case Opening::READ: handle = host_open(name, HostAccess::READ); break;
    case Opening::WRITE: handle = host_open(name, HostAccess::WRITE); break;
    case Opening::CREATE: handle = host_create(name); break;
    }
    if (handle < 0) return NO_STREAM;

    const ByteStream stream = FIRST_FILE_STREAM + index;
    FileSlot& slot = slots[index];
    slot.access = opening == Opening::READ    ? SlotAccess::READ
                  : opening == Opening::WRITE ? SlotAccess::WRITE
                                              : SlotAccess::READ_WRITE;
    slot.handle = handle;
    slot.reader = no_bytes(stream);
    slot.writer = opening == Opening::CREATE ? full_room(slot, stream) : no_room(stream);
    slot.byte_transfers = opening == Opening::WRITE;
    slot.at_end = false;
    slot.failed = false;
    return stream;
}

bool can_read(const FileSlot& slot) {
    return slot.access == SlotAccess::READ || slot.access == SlotAccess::READ_WRITE;
}

bool can_write(const FileSlot& slot) {
    return slot.access == SlotAccess::WRITE || slot.access == SlotAccess::READ_WRITE;
}

// Hands the pending bytes to the host in one transfer and leaves the buffer
// empty: full room after it, no room after a failure.
bool transfer_pending(FileSlot& slot, ByteStream stream) {
    const int count = pending_count(slot);
    if (count == 0 || host_write(slot.handle, slot.buffer, count) == count) {
        slot.writer = full_room(slot, stream);
        return true;
    }
    slot.failed = true;
    slot.writer = no_room(stream);
    return false;
}

ByteReader refill_slot(FileSlot& slot, ByteStream stream) {
    slot.reader = no_bytes(stream);
    if (!can_read(slot) || slot.at_end || slot.failed) return slot.reader;
    // Bytes written to a read-write file reach the host before it is read on;
    // writing after this starts over on the slow path.
    if (pending_count(slot) > 0 && !transfer_pending(slot, stream)) return slot.reader;
    slot.writer = no_room(stream);
    const int count = host_read(slot.handle, slot.buffer, SLOT_BUFFER_SIZE);
    if (count <= 0) {
        slot.at_end = true;
        slot.failed = count < 0;
        return slot.reader;
    }
    slot.reader = {slot.buffer + count, -count, stream};
    return slot.reader;
}

ByteReader refill_console() {
    const int count = host_console_read(&console_byte, 1);
    if (count < 0) console_read_failed = true;
    const bool byte = count == 1 && console_byte != CONSOLE_END_MARK;
    console_reader = byte ? ByteReader{&console_byte + 1, -1, CONSOLE_INPUT} : no_bytes(CONSOLE_INPUT);
    return console_reader;
}

int write_console_byte(unsigned char byte) {
    static constexpr unsigned char LINE_END[] = {'\r', '\n'};
    const int result = byte == '\n' ? host_console_write(LINE_END, 2) : host_console_write(&byte, 1);
    return result < 0 ? -1 : 0;
}

[[gnu::noinline]] int transfer_byte(FileSlot& slot, unsigned char byte) {
    if (host_write(slot.handle, &byte, 1) == 1) return 0;
    slot.failed = true;
    return -1;
}

int write_file_byte(FileSlot& slot, ByteStream stream, unsigned char byte) {
    if (!can_write(slot) || slot.failed) return -1;
    if (slot.byte_transfers) return transfer_byte(slot, byte);
    // A read-write file that was being read: the bytes read ahead are dropped
    // and writing goes on where the host stands, as with a system handle. A
    // writer lent before that comes here for every byte; it stays correct.
    if (slot.writer.index == 0) {
        slot.reader = no_bytes(stream);
        slot.writer = full_room(slot, stream);
    }
    return write_byte(slot.writer, byte);
}

[[gnu::noinline]] int write_byte_elsewhere(ByteStream stream, unsigned char byte) {
    if (FileSlot* slot = file_slot(stream)) return write_file_byte(*slot, stream, byte);
    if (stream == CONSOLE_OUTPUT) return write_console_byte(byte);
    if (stream == PRINTER) return host_printer_write(&byte, 1) < 0 ? -1 : 0;
    return -1;
}

int close_file_slot(FileSlot& slot, ByteStream stream) {
    int result = slot.failed ? -1 : 0;
    if (!transfer_pending(slot, stream)) result = -1;
    // An existing file keeps nothing of its old content past the new bytes,
    // unless writing failed and the old bytes are all that is left of them.
    if (slot.byte_transfers && result == 0 && host_cut(slot.handle) < 0) result = -1;
    if (host_close(slot.handle) < 0) result = -1;
    slot = FileSlot{};
    return result;
}

} // namespace

// These two run once per 128 bytes of every file, so the usual case of each
// (a file only read, a created file's full buffer) comes first and short.
ByteReader stream_detail::refilled(ByteReader reader) {
    const ByteStream stream = reader.stream;
    if (stream >= FIRST_FILE_STREAM && stream <= LAST_FILE_STREAM) {
        FileSlot& slot = slots[stream - FIRST_FILE_STREAM];
        if (slot.access == SlotAccess::READ && !slot.at_end) {
            const int count = host_read(slot.handle, slot.buffer, SLOT_BUFFER_SIZE);
            if (count > 0) return slot.reader = {slot.buffer + count, -count, stream};
            slot.at_end = true;
            slot.failed = count < 0;
            return slot.reader = no_bytes(stream);
        }
        if (slot.access != SlotAccess::FREE) return refill_slot(slot, stream);
    }
    return stream == CONSOLE_INPUT ? refill_console() : no_bytes(stream);
}

ByteWriter stream_detail::emptied(ByteWriter writer) {
    FileSlot* slot = file_slot(writer.stream);
    if (slot == nullptr) return no_room(writer.stream);
    slot->writer = writer;
    transfer_pending(*slot, writer.stream);
    return slot->writer;
}

int stream_detail::write_byte_slowly(ByteStream stream, int value) {
    // A file reached with open_for_writing sends every byte on its own, so
    // that case is tested first and the rest kept out of line.
    if (stream >= FIRST_FILE_STREAM && stream <= LAST_FILE_STREAM) {
        FileSlot& slot = slots[stream - FIRST_FILE_STREAM];
        if (slot.byte_transfers && !slot.failed) return transfer_byte(slot, static_cast<unsigned char>(value));
    }
    return write_byte_elsewhere(stream, static_cast<unsigned char>(value));
}

bool is_reserved_name(const char* name) {
    return name_is(name, "CON:") || name_is(name, "PRN:") || name_is(name, "LST:");
}

int open_file_slot_count() {
    int count = 0;
    for (const FileSlot& slot : slots) count += slot.access != SlotAccess::FREE;
    return count;
}

ByteStream open_for_reading(const char* name) { return open_stream(name, Opening::READ); }
ByteStream open_for_writing(const char* name) { return open_stream(name, Opening::WRITE); }
ByteStream create_for_writing(const char* name) { return open_stream(name, Opening::CREATE); }

ByteReader begin_reading(ByteStream stream) {
    if (stream == CONSOLE_INPUT) return console_reader;
    FileSlot* slot = file_slot(stream);
    return slot != nullptr ? slot->reader : no_bytes(stream);
}

void end_reading(ByteReader reader) {
    if (reader.stream == CONSOLE_INPUT) console_reader = reader;
    if (FileSlot* slot = file_slot(reader.stream)) slot->reader = reader;
}

ByteWriter begin_writing(ByteStream stream) {
    FileSlot* slot = file_slot(stream);
    return slot != nullptr ? slot->writer : no_room(stream);
}

void end_writing(ByteWriter writer) {
    if (FileSlot* slot = file_slot(writer.stream)) slot->writer = writer;
}

int read_byte(ByteStream stream) {
    if (stream == CONSOLE_INPUT) return read_byte(console_reader);
    FileSlot* slot = file_slot(stream);
    return slot != nullptr ? read_byte(slot->reader) : END_OF_INPUT;
}

int write_byte(ByteStream stream, int value) {
    FileSlot* slot = file_slot(stream);
    return slot != nullptr ? write_byte(slot->writer, value) : stream_detail::write_byte_slowly(stream, value);
}

int close_stream(ByteStream stream) {
    switch (stream) {
    case CONSOLE_INPUT: {
        // Console input can be opened again; each opening reports its own failure.
        const bool failed = console_read_failed;
        console_read_failed = false;
        return failed ? -1 : 0;
    }
    case CONSOLE_OUTPUT: return host_console_flush() < 0 ? -1 : 0;
    case 2:
    case 3: return 0;
    case PRINTER: return host_printer_close() < 0 ? -1 : 0;
    default: break;
    }
    FileSlot* slot = file_slot(stream);
    return slot != nullptr ? close_file_slot(*slot, stream) : -1;
}
