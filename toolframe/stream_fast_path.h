// The common case of read_byte and write_byte, a byte out of or into a
// stream's buffer, inline in the tools' per-byte loops. Everything else about
// the streams lives in streams.cpp; nothing in stream_detail is for the tools.
#pragma once

namespace stream_detail {

// A reader with bytes again, or with none at the end; a writer with room
// again after its full buffer went to the host, or with none after a failure.
// Each also brings the stream's own copy up to date.
[[nodiscard]] ByteReader refilled(ByteReader reader);
[[nodiscard]] ByteWriter emptied(ByteWriter writer);
int write_byte_slowly(ByteStream stream, int value);

} // namespace stream_detail

inline int put_bytes(ByteWriter& writer, int count);

inline int read_byte(ByteReader& reader) {
    if (reader.index == 0) {
        reader = stream_detail::refilled(reader);
        if (reader.index == 0) return END_OF_INPUT;
    }
    return reader.end[reader.index++];
}

inline int write_byte(ByteWriter& writer, int value) {
    if (writer.index == 0) return stream_detail::write_byte_slowly(writer.stream, value);
    writer.end[writer.index] = static_cast<unsigned char>(value);
    return put_bytes(writer, 1);
}

inline int put_bytes(ByteWriter& writer, int count) {
    writer.index += count;
    if (writer.index < 0) return 0;
    writer = stream_detail::emptied(writer);
    return writer.index < 0 ? 0 : -1;
}
