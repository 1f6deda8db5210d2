// What the end-to-end tests know of each copying tool: where it is built, its
// screens, and one input with the output it must give.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct CopyTool {
    std::string name;
    std::string program;
    std::string usage;  // the whole usage screen as it reaches standard output
    std::string banner;
    std::string sample_input;
    std::string sample_output;
};

const std::vector<CopyTool>& copy_tools();

// Test names and messages show a tool by its name.
inline void PrintTo(const CopyTool& tool, std::ostream* out) { *out << tool.name; }
