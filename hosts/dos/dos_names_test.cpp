/*
 * Checks the full names and the wildcard test natively, without calling DOS. A table of spellings
 * runs through one parameterized test that compares each result with the expected text; separate
 * tests cover names that must differ, a buffer too small for the result, and wildcard detection.
 */
#include "dos_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct CanonicalCase {
    const char* name;
    char drive;         // the current drive
    const char* folder; // the current folder of the name's drive
    const char* full;
};

// GoogleTest finds this through the type's namespace and shows the text when a case fails, in
// place of the struct's raw bytes.
void PrintTo(const CanonicalCase& c, std::ostream* out) { *out << '"' << c.name << "\" in " << c.drive << ":\\" << c.folder; }

// Picks the drive with drive_of_name first, as canonical_name requires, so a drive in the name
// wins over the current one. A room above 128 would overrun the local buffer.
std::string canonical(const char* name, char drive, const char* folder, int room = 128) {
    char out[128] = {};
    canonical_name(name, drive_of_name(name, drive), folder, out, room);
    return out;
}

class CanonicalNameTest : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(CanonicalNameTest, GivesTheFullName) {
    const CanonicalCase& c = GetParam();
    // The left side is a std::string, so the texts are compared, not the pointers.
    EXPECT_EQ(canonical(c.name, c.drive, c.folder), c.full);
}

// Every group spells one file several ways, as a user can type them.
INSTANTIATE_TEST_SUITE_P(
    Spellings, CanonicalNameTest,
    ::testing::Values(
        CanonicalCase{"a.prg", 'C', "WORK", "C:\\WORK\\A.PRG"}, CanonicalCase{".\\A.PRG", 'C', "WORK", "C:\\WORK\\A.PRG"},
        CanonicalCase{"c:a.prg", 'D', "WORK", "C:\\WORK\\A.PRG"}, CanonicalCase{"C:\\work\\a.prg", 'C', "", "C:\\WORK\\A.PRG"},
        CanonicalCase{"..\\work\\.\\a.prg", 'C', "WORK", "C:\\WORK\\A.PRG"},
        CanonicalCase{"/work/a.prg", 'C', "OTHER", "C:\\WORK\\A.PRG"},
        CanonicalCase{"sub\\..\\a.prg", 'C', "WORK", "C:\\WORK\\A.PRG"},
        // The parts are cut to 8.3 as DOS cuts them.
        CanonicalCase{"longname.prg", 'C', "", "C:\\LONGNAME.PRG"}, CanonicalCase{"longnamexyz.prg", 'C', "", "C:\\LONGNAME.PRG"},
        CanonicalCase{"longname.prgs", 'C', "", "C:\\LONGNAME.PRG"},
        CanonicalCase{"c:\\longfolder9\\a", 'C', "", "C:\\LONGFOLD\\A"},
        // Trailing dots and blanks are no part of a name.
        CanonicalCase{"noext", 'C', "", "C:\\NOEXT"}, CanonicalCase{"noext.", 'C', "", "C:\\NOEXT"},
        CanonicalCase{"C:\\NOEXT.", 'C', "", "C:\\NOEXT"}, CanonicalCase{"noext .", 'C', "", "C:\\NOEXT"},
        CanonicalCase{"a.b .", 'C', "", "C:\\A.B"},
        // Never above the root; the root itself; a drive of its own.
        CanonicalCase{"..\\..\\..\\a", 'C', "WORK", "C:\\A"}, CanonicalCase{"b:", 'C', "X", "B:\\X"},
        CanonicalCase{"\\", 'C', "X", "C:\\"}, CanonicalCase{"a:\\in.prg", 'C', "WORK", "A:\\IN.PRG"},
        CanonicalCase{"caf\xe9.prg", 'C', "", "C:\\CAF\xe9.PRG"}));

// Folder, drive and the place of the dot must each survive, or two files would be taken for one:
// "ab" gives "C:\AB", but "a.b" gives "C:\A.B".
TEST(CanonicalNameTest, DifferentFilesStayApart) {
    EXPECT_NE(canonical("a.prg", 'C', "WORK"), canonical("a.prg", 'C', ""));
    EXPECT_NE(canonical("a.prg", 'C', "WORK"), canonical("d:a.prg", 'C', "WORK"));
    EXPECT_NE(canonical("ab", 'C', ""), canonical("a.b", 'C', ""));
}

TEST(CanonicalNameTest, StaysInItsRoom) {
    char out[8];
    // Fills all eight bytes without a closing zero, so the comparison below only holds if
    // canonical_name writes one itself.
    std::string(8, 'x').copy(out, 8);
    canonical_name("abcdefgh.ijk", 'C', "", out, 8);
    // Seven characters and the zero fill the room of 8: "C:\" takes three, which leaves four for
    // the name.
    EXPECT_EQ(std::string(out), "C:\\ABCD");
}

TEST(WildcardTest, FindsEitherMark) {
    EXPECT_TRUE(holds_wildcard("*.prg"));
    EXPECT_TRUE(holds_wildcard("a:\\sub\\a?.prg"));
    EXPECT_FALSE(holds_wildcard("a:\\sub\\a.prg"));
    // An empty name ends the scan at once and counts as holding no wildcard.
    EXPECT_FALSE(holds_wildcard(""));
}

} // namespace
