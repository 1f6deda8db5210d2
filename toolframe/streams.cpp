// The byte streams: one static table of eight file slots, each with a
// 128-byte buffer, in front of the host's file services; the console and the
// printer pass straight through to the host.
#include "host.h"
#include "stream_names.h"
#include "stream_table.h"
#include "toolframe.h"

namespace {

using stream_detail::FileSlot;
using stream_detail::SLOT_BUFFER_SIZE;
using stream_detail::SLOT_COUNT;
using stream_detail::SlotAccess;
using stream_detail::slots;
using stream_detail::transfer_pending;

constexpr unsigned char CONSOLE_END_MARK = 0x1A;

bool console_read_failed = false;

enum class Opening { READ, WRITE, CREATE };

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool name_is(const char* name, const char* reserved) {
    for (int i = 0; i < 4; ++i) {
        if (upper(name[i]) != reserved[i]) return false;
    }
    return name[4] == '\0';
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

    FileSlot& slot = slots[index];
    slot.access = opening == Opening::READ    ? SlotAccess::READ
                  : opening == Opening::WRITE ? SlotAccess::WRITE
                                              : SlotAccess::READ_WRITE;
    slot.handle = handle;
    slot.read_position = 0;
    slot.read_end = 0;
    slot.write_count = 0;
    slot.write_room = opening == Opening::CREATE ? SLOT_BUFFER_SIZE : 0;
    slot.byte_transfers = opening == Opening::WRITE;
    slot.at_end = false;
    slot.failed = false;
    return FIRST_FILE_STREAM + index;
}

FileSlot* file_slot(ByteStream stream) {
    if (stream < FIRST_FILE_STREAM || stream > LAST_FILE_STREAM) return nullptr;
    FileSlot& slot = slots[stream - FIRST_FILE_STREAM];
    return slot.access == SlotAccess::FREE ? nullptr : &slot;
}

bool can_read(const FileSlot& slot) {
    return slot.access == SlotAccess::READ || slot.access == SlotAccess::READ_WRITE;
}

bool can_write(const FileSlot& slot) {
    return slot.access == SlotAccess::WRITE || slot.access == SlotAccess::READ_WRITE;
}

int refill_and_read(FileSlot& slot) {
    if (!can_read(slot) || slot.at_end || slot.failed) return END_OF_INPUT;
    // Bytes written to a read-write file reach the host before it is read on.
    if (slot.write_count > 0 && transfer_pending(slot) < 0) return END_OF_INPUT;
    slot.write_room = 0;
    const int count = host_read(slot.handle, slot.buffer, SLOT_BUFFER_SIZE);
    if (count <= 0) {
        slot.at_end = true;
        slot.failed = count < 0;
        return END_OF_INPUT;
    }
    slot.read_position = 1;
    slot.read_end = count;
    return slot.buffer[0];
}

int read_console_byte() {
    unsigned char byte = 0;
    const int count = host_console_read(&byte, 1);
    if (count < 0) console_read_failed = true;
    if (count <= 0 || byte == CONSOLE_END_MARK) return END_OF_INPUT;
    return byte;
}

int transfer_byte(FileSlot& slot, unsigned char byte) {
    if (host_write(slot.handle, &byte, 1) == 1) return 0;
    slot.failed = true;
    return -1;
}

int write_console_byte(unsigned char byte) {
    static constexpr unsigned char LINE_END[] = {'\r', '\n'};
    const int result = byte == '\n' ? host_console_write(LINE_END, 2) : host_console_write(&byte, 1);
    return result < 0 ? -1 : 0;
}

int close_file_slot(FileSlot& slot) {
    int result = slot.failed ? -1 : 0;
    if (slot.write_count > 0 && transfer_pending(slot) < 0) result = -1;
    // An existing file keeps nothing of its old content past the new bytes,
    // unless writing failed and the old bytes are all that is left of them.
    if (slot.byte_transfers && result == 0 && host_cut(slot.handle) < 0) result = -1;
    if (host_close(slot.handle) < 0) result = -1;
    // The fast paths look only at these counts, so a free slot must offer
    // neither bytes to read nor room to write.
    slot = FileSlot{};
    return result;
}

} // namespace

stream_detail::FileSlot stream_detail::slots[SLOT_COUNT];

int stream_detail::transfer_pending(FileSlot& slot) {
    const int count = slot.write_count;
    slot.write_count = 0;
    if (host_write(slot.handle, slot.buffer, count) != count) {
        slot.failed = true;
        slot.write_room = 0;
        return -1;
    }
    return 0;
}

int stream_detail::read_byte_slowly(ByteStream stream) {
    if (stream == CONSOLE_INPUT) return read_console_byte();
    FileSlot* slot = file_slot(stream);
    return slot != nullptr ? refill_and_read(*slot) : END_OF_INPUT;
}

int stream_detail::write_byte_slowly(ByteStream stream, int value) {
    const auto byte = static_cast<unsigned char>(value);
    if (stream == CONSOLE_OUTPUT) return write_console_byte(byte);
    if (stream == PRINTER) return host_printer_write(&byte, 1) < 0 ? -1 : 0;

    FileSlot* slot = file_slot(stream);
    if (slot == nullptr || !can_write(*slot) || slot->failed) return -1;
    if (slot->byte_transfers) return transfer_byte(*slot, byte);
    // A read-write file that was being read: the bytes read ahead are dropped
    // and writing goes on where the host stands, as with a system handle.
    slot->read_position = 0;
    slot->read_end = 0;
    slot->write_room = SLOT_BUFFER_SIZE;
    return write_byte(stream, value);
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
    return slot != nullptr ? close_file_slot(*slot) : -1;
}
