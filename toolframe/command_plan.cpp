// The command line read once into a plan: the options, the names and what
// each of them is, and whether a screen or a message ends the run instead.
#include "frame_internal.h"
#include "host.h"

#include <cstring>

namespace {

bool is_same(const char* text, const char* other) { return std::strcmp(text, other) == 0; }

// "-" alone is a name: standard input or output.
bool is_option(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

char lower(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }

// "-x" or "--long"; where the system's users type option letters in either
// case, "-X" as well.
bool is_option_named(const char* argument, char letter, const char* long_name) {
    const bool either_case = host_habits().dos_switches;
    const bool short_form = argument[2] == '\0' && (argument[1] == letter || (either_case && lower(argument[1]) == letter));
    return short_form || (long_name != nullptr && argument[1] == '-' && is_same(argument + 2, long_name));
}

// The bit of the tool's own option that argument names, or 0.
unsigned option_bit(const ToolDescription& tool, const char* argument) {
    for (const ToolOption& option : tool.options) {
        assert(option.letter >= 'a' && option.letter <= 'z');
        if (is_option_named(argument, option.letter, option.long_name)) return 1u << (option.letter - 'a');
    }
    return 0;
}

// What one option asks for; RUN_TOOL when it only sets a part of the plan.
Outcome read_option(CommandPlan& plan, const char* argument, bool& table) {
    const ToolDescription& tool = *plan.tool;
    if (is_same(argument, "--help")) return Outcome::HELP;
    if (is_same(argument, "--version")) return Outcome::VERSION;
    if (tool.takes_output && is_option_named(argument, 'i', nullptr)) {
        plan.kind = NameKind::CONVERTED;
    } else if (!tool.takes_output && is_option_named(argument, 't', "table")) {
        table = true;
    } else if (const unsigned bit = option_bit(tool, argument); bit != 0) {
        plan.run.options |= bit;
    } else {
        plan.unknown = argument;
        return Outcome::UNKNOWN_OPTION;
    }
    return Outcome::RUN_TOOL;
}

// Reads the arguments up to the first that decides the run otherwise,
// counting the names; the second is kept as the output of the original
// forms.
Outcome read_arguments(CommandPlan& plan, bool& table) {
    const bool dos_switches = host_habits().dos_switches;
    NameList& list = plan.list;
    for (int place = 1; place < list.end; ++place) {
        const char* argument = list.arguments[place];
        const bool past_options = place > list.options_end;
        if (!past_options && dos_switches && is_same(argument, "/?")) return Outcome::HELP;
        if (past_options || !is_option(argument)) {
            if (++plan.names == 2) plan.output = argument;
        } else if (is_same(argument, "--")) {
            list.options_end = place;
        } else if (const Outcome outcome = read_option(plan, argument, table); outcome != Outcome::RUN_TOOL) {
            return outcome;
        }
    }
    return Outcome::RUN_TOOL;
}

// How many files pattern matches: 0, 1, or 2 for two or more.
int count_matches(const char* pattern) {
    const char* match = nullptr;
    if (host_first_match(pattern, &match) != 1) return 0;
    return host_next_match(&match) == 1 ? 2 : 1;
}

// What the names read decide, and what each of them is.
Outcome settle_names(CommandPlan& plan, bool table) {
    const bool copies = plan.tool->takes_output;
    const bool in_place = plan.kind == NameKind::CONVERTED;
    if (plan.names == 0) return in_place ? Outcome::NO_NAMES_TO_CONVERT : Outcome::USAGE;
    // A shell that expands *.prg must never turn into an overwritten file.
    if (copies && !in_place && plan.names > 2) return Outcome::TOO_MANY_NAMES;
    // Only where many names are taken may one stand for the files it
    // matches, so the copying tools' two names keep their meaning.
    plan.patterns = in_place || !copies;
    if (in_place || !copies) plan.output = nullptr;
    plan.run.many_files = !copies && (plan.names > 1 || table);
    // One pattern is the names a shell would have given: the table when it
    // matches two files or more.
    if (!copies && !plan.run.many_files) {
        const char* only = plan.list.arguments[next_name_place(plan.list, 0)];
        plan.run.many_files = is_wildcard_pattern(only) && count_matches(only) > 1;
    }
    if (plan.run.many_files) plan.kind = NameKind::INPUT;
    return Outcome::RUN_TOOL;
}

} // namespace

CommandPlan plan_command_line(const ToolDescription& tool, int count, const char* const* arguments) {
    CommandPlan plan{Outcome::RUN_TOOL, nullptr, &tool, ToolRun{0, false, nullptr}, 0, NameKind::SOLE_INPUT, false,
                     nullptr, NameList{arguments, count, count}};
    // The original forms first: nothing typed, or a first argument that
    // begins with "?" or "#".
    if (count <= 1 || arguments[1][0] == '?') {
        plan.outcome = Outcome::USAGE;
    } else if (arguments[1][0] == '#') {
        plan.outcome = Outcome::BANNER;
    } else {
        bool table = false;
        plan.outcome = read_arguments(plan, table);
        if (plan.outcome == Outcome::RUN_TOOL) plan.outcome = settle_names(plan, table);
    }
    return plan;
}

int next_name_place(const NameList& list, int place) {
    while (++place < list.end) {
        if (place > list.options_end || (place < list.options_end && !is_option(list.arguments[place]))) return place;
    }
    return list.end;
}

bool is_wildcard_pattern(const char* name) {
    if (!host_habits().expands_wildcards) return false;
    // The question mark of Windows' long-name prefix \\?\ is no wildcard.
    if (name[0] == '\\' && name[1] == '\\' && name[2] == '?' && name[3] == '\\') name += 4;
    for (; *name != '\0'; ++name) {
        if (*name == '*' || *name == '?') return true;
    }
    return false;
}

bool names_the_console(const char* name) {
    if (is_same(name, "-")) return true;
    return lower(name[0]) == 'c' && lower(name[1]) == 'o' && lower(name[2]) == 'n' && name[3] == ':' && name[4] == '\0';
}

const char* command_name(const ToolDescription& tool) {
    static char name[16];
    std::size_t length = 0;
    for (; tool.printed_name[length] != '\0' && length + 1 < sizeof name; ++length) {
        name[length] = lower(tool.printed_name[length]);
    }
    name[length] = '\0';
    return name;
}
