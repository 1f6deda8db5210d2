#include "critical_error.h"

#include <gtest/gtest.h>

namespace {

TEST(CriticalErrorTest, FailsWhereTheSystemKnowsFail) {
    EXPECT_EQ(critical_error_answer(110), CRITICAL_ABORT);
    EXPECT_EQ(critical_error_answer(211), CRITICAL_ABORT);
    EXPECT_EQ(critical_error_answer(300), CRITICAL_FAIL);
    EXPECT_EQ(critical_error_answer(622), CRITICAL_FAIL);
}

TEST(CriticalErrorTest, NamesTheErrorTheHandlerWasGiven) {
    EXPECT_EQ(critical_error_code(0x0000), 19); // write-protected
    EXPECT_EQ(critical_error_code(0xFF02), 21); // drive not ready; the high byte is no part of it
    EXPECT_EQ(critical_error_code(0x000C), 31); // general failure
    EXPECT_EQ(critical_error_code(0x0042), 31); // none that DOS names
}

} // namespace
