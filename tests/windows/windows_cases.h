// End-to-end cases that only the Windows programs have: names as Windows
// hands them over and spells them, its devices and its spooler.
#pragma once

#include "host_cases.h"

#include <string>
#include <utility>
#include <vector>

struct WindowsCase {
    HostCase run;                      // as in the shared table; arguments may hold blanks
    std::vector<std::string> folders;  // made, with their parents, before the files
    std::vector<std::pair<std::string, std::string>> links; // {file, alias}: alias a hard link to file
    std::string error;                 // the whole of standard error
    std::string output_path;           // where standard output goes, when it is not captured
    std::vector<std::string> read_only; // made read-only before the run, and still so after it
    std::vector<std::string> listing;  // when not empty: every name the working folder holds after the run
};

const std::vector<WindowsCase>& windows_cases();

inline void PrintTo(const WindowsCase& windows_case, std::ostream* out) { *out << windows_case.run.name; }
