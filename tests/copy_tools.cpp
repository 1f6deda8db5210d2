/*
 * Builds the table of tools on the first call and returns the same one afterwards, so references
 * into it stay valid.
 */
#include "copy_tools.h"

#include "fixtures.h"

const std::vector<CopyTool>& copy_tools() {
    static const std::vector<CopyTool> tools = {
        {"sevenbit", SEVENBIT_PROGRAM, usage_screen("sevenbit"), banner("sevenbit"), CAFE_SOURCE, cafe_result("sevenbit")},
        {"prgtrim", PRGTRIM_PROGRAM, usage_screen("prgtrim"), banner("prgtrim"), CAFE_SOURCE, cafe_result("prgtrim")},
    };
    return tools;
}
