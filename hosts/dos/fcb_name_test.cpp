#include "fcb_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The control block's drive and its eleven name characters, as "d:NAMEEXT".
std::string fields(const FcbName& fcb) {
    return std::to_string(fcb.drive) + ":" + std::string(fcb.name, FCB_NAME_LENGTH) +
           std::string(fcb.extension, FCB_EXTENSION_LENGTH);
}

struct NameCase {
    const char* text;
    const char* fields; // nullptr: refused
};

// Messages show a case by its text; test names by its place and its text's
// letters and digits ("1_c_out_txt"), the same on every build.
void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

std::string name_case_name(const ::testing::TestParamInfo<NameCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.text; *c != '\0'; ++c) {
        const bool plain = (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        name += plain ? *c : '_';
    }
    return *info.param.text == '\0' ? name + "empty" : name;
}

class FcbNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FcbNameTest, SplitsOrRefuses) {
    const NameCase& c = GetParam();
    FcbName fcb{};
    const bool split = split_fcb_name(c.text, fcb);
    if (c.fields == nullptr) {
        EXPECT_FALSE(split);
        return;
    }
    ASSERT_TRUE(split);
    EXPECT_EQ(fields(fcb), c.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FcbNameTest,
    ::testing::Values(NameCase{"in.prg", "0:IN      PRG"}, NameCase{"c:out.txt", "3:OUT     TXT"},
                      NameCase{"B:README", "2:README     "}, NameCase{"x.", "0:X          "},
                      NameCase{"abcdefgh.ijk", "0:ABCDEFGHIJK"}, NameCase{"A:$-~!.#1_", "1:$-~!    #1_"},
                      NameCase{"caf\xe9.prg", "0:CAF\xe9    PRG"},
                      // Longer parts would name another file, cut short.
                      NameCase{"abcdefghi.prg", nullptr}, NameCase{"out.text", nullptr},
                      // No folders, no wildcards, no second extension, no empty name.
                      NameCase{"nodir/out.prg", nullptr}, NameCase{"a:\\out.prg", nullptr}, NameCase{"o*.prg", nullptr},
                      NameCase{"o?.prg", nullptr}, NameCase{"a.b.c", nullptr}, NameCase{".prg", nullptr},
                      NameCase{"c:", nullptr}, NameCase{"", nullptr}, NameCase{"1:x.prg", nullptr},
                      NameCase{"con:", nullptr}, NameCase{"a+b.prg", nullptr}, NameCase{"a\tb", nullptr}),
    name_case_name);

} // namespace
