// End-to-end cases whose outcome does not depend on the host: the same
// table runs on the native programs, on the DOS programs in DOSBox and on
// the Windows programs under Wine. Every name is a short lower-case name
// that fits 8.3 and is no device name of DOS or Windows (NUL.PRG is the
// null device there), and every path goes through '/', which all three
// accept.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct CaseFile {
    std::string name;
    std::string bytes;
};

struct HostCase {
    std::string name;                    // unique, letters, digits and '_' only
    std::string tool;                    // "sevenbit", "prgtrim" or "prgtally"
    std::vector<std::string> arguments;  // as typed, none holding a blank
    std::vector<CaseFile> files;         // put in the working folder first
    std::string standard_input;          // what standard input holds
    std::string console;                 // the whole of standard output
    int status;
    std::vector<CaseFile> results;       // files the run leaves, byte for byte
    std::vector<std::string> absent;     // names the run must not make
    std::string errors = "";             // the whole of standard error
};

const std::vector<HostCase>& host_cases();

// The cases of the hosts whose shell hands "*", "?" and "/?" over as typed
// (Windows and DOS): "/?", option letters in either case, patterns, and
// CR LF at the end of every line.
const std::vector<HostCase>& wildcard_host_cases();

// Test names and messages show a case by its name.
inline void PrintTo(const HostCase& host_case, std::ostream* out) { *out << host_case.name; }
