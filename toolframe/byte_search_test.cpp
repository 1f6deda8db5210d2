// Both forms of the byte searches, by words and lanes and the byte-at-a-time one DOS uses,
// against plain loops, from every start to every end of a short run of bytes.
#include "byte_search.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace byte_search_detail;

// 64 bytes to search, and the slack a search may read past them.
struct Stretch {
    unsigned char at[64 + 64];
};

// Mostly the bytes searched for, so that hits come dense and sparse.
Stretch random_stretch(unsigned& seed) {
    const unsigned char common[] = {' ', '\t', '\n', ';', '*', 'a'};
    Stretch stretch{};
    const unsigned density = seed % 8;
    for (unsigned char& byte : stretch.at) {
        seed = seed * 1103515245u + 12345u;
        byte = (seed >> 16) % 8 <= density ? common[(seed >> 24) % sizeof common] : static_cast<unsigned char>(seed >> 8);
    }
    return stretch;
}

const unsigned char* plain_find(const unsigned char* from, const unsigned char* to, unsigned char one, unsigned char other) {
    while (from < to && *from != one && *from != other) ++from;
    return from;
}

const unsigned char* plain_skip(const unsigned char* from, const unsigned char* to) {
    while (from < to && is_blank(*from)) ++from;
    return from;
}

std::uint64_t plain_marks(const unsigned char* from, unsigned char one, unsigned char other) {
    std::uint64_t found = 0;
    for (int place = 0; place < 64; ++place) {
        if (from[place] == one || from[place] == other) found |= std::uint64_t{1} << place;
    }
    return found;
}

template <bool ForSize>
void expect_plain_results(const Stretch& stretch, int round) {
    const unsigned char* const bytes = stretch.at;
    ASSERT_EQ((marks_in<ForSize, ' ', '\t'>(bytes)), plain_marks(bytes, ' ', '\t')) << round;
    ASSERT_EQ((marks_in<ForSize, '\n'>(bytes)), plain_marks(bytes, '\n', '\n')) << round;
    ASSERT_EQ((any_marked_in<ForSize, '\n'>(bytes)), plain_marks(bytes, '\n', '\n') != 0) << round;
    for (int from = 0; from <= 64; ++from) {
        for (int to = from; to <= 64; ++to) {
            ASSERT_EQ((find_any_in<ForSize, ';', '*'>(bytes + from, bytes + to)), plain_find(bytes + from, bytes + to, ';', '*'))
                << round << " " << from << " " << to;
            ASSERT_EQ(skip_blanks_in<ForSize>(bytes + from, bytes + to), plain_skip(bytes + from, bytes + to))
                << round << " " << from << " " << to;
        }
    }
}

TEST(ByteSearch, BothFormsAgreeWithPlainLoopsAtEveryStartAndEnd) {
    unsigned seed = 5;
    for (int round = 0; round < 200; ++round) {
        const Stretch stretch = random_stretch(seed);
        expect_plain_results<false>(stretch, round);
        expect_plain_results<true>(stretch, round);
    }
}

} // namespace
