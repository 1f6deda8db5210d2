// The common case of read_byte and write_byte, a byte out of or into a file
// slot's buffer, inline in the tools' per-byte loops. Everything else about
// the streams lives in streams.cpp; nothing here is for the tools to use.
#pragma once

namespace stream_detail {

inline constexpr int SLOT_COUNT = LAST_FILE_STREAM - FIRST_FILE_STREAM + 1;
inline constexpr int SLOT_BUFFER_SIZE = 128;

enum class SlotAccess { FREE, READ, WRITE, READ_WRITE };

struct FileSlot {
    SlotAccess access;
    int handle;
    int read_position;   // next read-ahead byte to hand out
    int read_end;        // end of the bytes read ahead
    int write_count;     // bytes waiting for the next transfer; a write is pending while > 0
    int write_room;      // how far the buffer may fill; 0 sends writes down the slow path
    bool byte_transfers; // opened with open_for_writing: one transfer per byte, cut at close
    bool at_end;         // the host has reported the end of the file
    bool failed;         // a read or write has failed; close_stream reports it
    unsigned char buffer[SLOT_BUFFER_SIZE];
};

extern FileSlot slots[SLOT_COUNT];

[[nodiscard]] int read_byte_slowly(ByteStream stream);
int write_byte_slowly(ByteStream stream, int value);
// Hands the slot's pending bytes to the host in one transfer; 0 or -1.
int transfer_pending(FileSlot& slot);

} // namespace stream_detail

inline int read_byte(ByteStream stream) {
    if (stream >= FIRST_FILE_STREAM && stream <= LAST_FILE_STREAM) {
        stream_detail::FileSlot& slot = stream_detail::slots[stream - FIRST_FILE_STREAM];
        if (slot.read_position < slot.read_end) return slot.buffer[slot.read_position++];
    }
    return stream_detail::read_byte_slowly(stream);
}

inline int write_byte(ByteStream stream, int value) {
    if (stream >= FIRST_FILE_STREAM && stream <= LAST_FILE_STREAM) {
        stream_detail::FileSlot& slot = stream_detail::slots[stream - FIRST_FILE_STREAM];
        if (slot.write_count < slot.write_room) {
            slot.buffer[slot.write_count++] = static_cast<unsigned char>(value);
            return slot.write_count < stream_detail::SLOT_BUFFER_SIZE ? 0 : stream_detail::transfer_pending(slot);
        }
    }
    return stream_detail::write_byte_slowly(stream, value);
}
