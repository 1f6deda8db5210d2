// The arithmetic of record mode, where every transfer is one 128-byte
// record, apart from DOS so that it can be tested natively.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t RECORD_SIZE = 128;
inline constexpr unsigned char END_MARK = 0x1A;

// Where the data of a file of size bytes ends for a reader. A file whose
// size is a multiple of 128 was filled out with 0x1A bytes by whoever wrote
// it, so those at the end of its last record (last_record, the file's final
// 128 bytes) are not data; a shorter last record holds only data.
[[nodiscard]] inline std::uint32_t record_data_end(std::uint32_t size, const unsigned char* last_record) {
    if (size == 0 || size % RECORD_SIZE != 0) return size;
    std::uint32_t count = RECORD_SIZE;
    while (count > 0 && last_record[count - 1] == END_MARK) --count;
    return size - RECORD_SIZE + count;
}

// Fills a record whose first count bytes are data with 0x1A up to its end.
inline void fill_record(unsigned char* record, std::uint32_t count) {
    for (; count < RECORD_SIZE; ++count) record[count] = END_MARK;
}
