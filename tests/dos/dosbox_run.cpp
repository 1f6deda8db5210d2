/*
 * Turns a list of cases into one generated batch file, starts DOSBox once through the shell to run
 * it, and reads the results back from the host's folders. run_in_dosbox lays out drive C:, where a
 * case's position in the list gives its folder name; that name ties together its files, its batch
 * lines and its outcome. case_lines writes the marker files that outcome_in decodes, so the two
 * must change together. Marker names start with an underscore, which keeps them out of the files
 * an outcome lists.
 */
#include "dosbox_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The runner's own files in a case's folder; no case names a file so.
constexpr const char* INPUT_NAME = "_IN.TXT";
constexpr const char* OUTPUT_NAME = "_OUT.TXT";
constexpr const char* DONE_NAME = "_DONE.TXT";
constexpr const char* ERRORS_NAME = "_ERR.TXT";
// A higher status comes back as this one: a program that ends with 7 is reported as 3.
constexpr int STATUS_LEVELS = 3;
const std::string FOLDER_MARK = "{FOLDER}";

std::string lower(std::string text) {
    // tolower is undefined for a negative char, so bytes from 80h up have to go in as unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    // Lets a case name a file in a subfolder, such as SUB/A.PRG.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that is not there reads as an empty string; a typed case, which gets no errors file, so
// ends with empty errors.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool is_runner_file(const std::string& name) { return !name.empty() && name[0] == '_'; }

std::string folder_of(std::size_t index) {
    std::ostringstream name;
    name << 'C' << index;
    return name.str();
}

// A batch line; a percent sign is doubled, or the batch would take it.
std::string batch_text(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '%') escaped += '%';
        escaped += c;
    }
    return escaped;
}

// 211 gives "VER SET 2 11" and 110 gives "VER SET 1 10"; 0 stands for 5.0.
std::string version_command(int version) {
    const int major = version == 0 ? 5 : version / 100;
    const int minor = version == 0 ? 0 : version % 100;
    return "VER SET " + std::to_string(major) + " " + std::to_string(minor) + "\r\n";
}

// An IF ERRORLEVEL line makes its file even when the level is not reached,
// empty then; one file per level tells the status.
std::string case_lines(const DosCase& dos_case, const std::string& folder) {
    std::string tail = dos_case.tail;
    // Each search starts again from the front, which ends because a folder name such as C12 never
    // contains the mark.
    for (std::size_t at; (at = tail.find(FOLDER_MARK)) != std::string::npos;) tail.replace(at, FOLDER_MARK.size(), folder);
    std::string lines = "CD \\" + folder + "\r\n";
    // For no memory limit and the fault B56.2 this is "C:\BIN\RUNCASE.COM 0 !B56.2 _ERR.TXT ", the
    // last blank parting it from the program's path.
    const std::string runner =
        dos_case.typed ? ""
                       : "C:\\BIN\\RUNCASE.COM " + std::to_string(dos_case.free_paragraphs) +
                             (dos_case.fault.empty() ? "" : " !" + dos_case.fault) + " " + ERRORS_NAME + " ";
    lines += runner + "C:\\BIN\\" + dos_case.program + batch_text(tail) + " <" + INPUT_NAME + " >" + OUTPUT_NAME + "\r\n";
    // IF ERRORLEVEL n holds for n and above, so status 2 puts bytes in _E1.TXT and _E2.TXT and
    // leaves _E3.TXT without any. These lines must follow the program directly, before another
    // program sets a new level.
    for (int level = 1; level <= STATUS_LEVELS; ++level) {
        lines += "IF ERRORLEVEL " + std::to_string(level) + " ECHO x >_E" + std::to_string(level) + ".TXT\r\n";
    }
    // Comes last, so a case that hangs or ends the batch leaves no such file and its ran stays
    // false.
    lines += std::string("ECHO x >") + DONE_NAME + "\r\n";
    return lines;
}

bool holds_bytes(const fs::path& path) { return fs::exists(path) && fs::file_size(path) > 0; }

DosOutcome outcome_in(const fs::path& folder) {
    DosOutcome outcome;
    outcome.ran = holds_bytes(folder / DONE_NAME);
    outcome.console = read_bytes(folder / OUTPUT_NAME);
    outcome.errors = read_bytes(folder / ERRORS_NAME);
    // Also the result for a case that never ran, so ran has to be looked at before status.
    outcome.status = 0;
    for (int level = 1; level <= STATUS_LEVELS; ++level) {
        // Levels go upwards, so the highest one reached is what remains.
        if (holds_bytes(folder / ("_E" + std::to_string(level) + ".TXT"))) outcome.status = level;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        // The underscore test sees the path from the case's folder: _X.TXT at the top is left out,
        // SUB/_X.TXT is kept. Files put there beforehand are listed too if the run leaves them.
        if (!is_runner_file(name) && entry.is_regular_file()) outcome.files[lower(name)] = read_bytes(entry.path());
    }
    return outcome;
}

std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped one and opens
    // them again: a'b becomes 'a'\''b'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

// Version, typed, free_paragraphs and fault keep their defaults, so the case runs through RUNCASE
// under 5.0 with no memory limit. Arguments are joined unquoted: one holding a blank reaches DOS
// as two words.
DosCase dos_case_of(const HostCase& host_case) {
    DosCase dos_case;
    dos_case.name = host_case.name;
    dos_case.program = upper(host_case.tool) + ".COM";
    for (const std::string& argument : host_case.arguments) dos_case.tail += " " + argument;
    dos_case.files = host_case.files;
    dos_case.standard_input = host_case.standard_input;
    dos_case.console = host_case.console;
    dos_case.status = host_case.status;
    dos_case.results = host_case.results;
    dos_case.absent = host_case.absent;
    dos_case.errors = host_case.errors;
    return dos_case;
}

namespace {

fs::path image_path(const DosboxSetup& setup, char letter) {
    return fs::path(setup.folder) / (std::string("drive_") + letter + ".img");
}

} // namespace

std::uint32_t symbol_in_map(const std::string& program, const std::string& wanted) {
    std::ifstream map(fs::path(program).replace_extension(".map"));
    for (std::string line; std::getline(map, line);) {
        std::istringstream fields(line);
        std::string address;
        std::string symbol;
        // The name is compared first, so stoul never meets the first word of a heading line, which
        // need not be hexadecimal. An address of 01A4 gives 420.
        if (fields >> address >> symbol && symbol == wanted) return static_cast<std::uint32_t>(std::stoul(address, nullptr, 16));
    }
    // A map that cannot be opened ends here as well, since its first getline fails.
    ADD_FAILURE() << "no " << wanted << " in the map of " << program;
    return 0;
}

std::string read_image(const DosboxSetup& setup, char letter) { return read_bytes(image_path(setup, letter)); }

std::vector<DosOutcome> run_in_dosbox(const std::vector<DosCase>& cases, const DosboxSetup& setup) {
    const fs::path root = setup.folder;
    // Deletes all that the folder held, images of the last run included, so read_image must be
    // called before the next run.
    fs::remove_all(root);
    fs::create_directories(root / "drive_c" / "BIN");
    const fs::path drive = root / "drive_c";
    for (const std::string& program : setup.programs) {
        fs::copy_file(program, drive / "BIN" / fs::path(program).filename(), fs::copy_options::overwrite_existing);
    }

    std::string batch = "@ECHO OFF\r\n";
    std::vector<int> versions;
    for (const DosCase& dos_case : cases) {
        // Keeps versions in order of first use: cases of 0, 211, 0 give 0, 211. Folders still go
        // by position in cases, so this regrouping does not disturb the order of outcomes.
        if (std::find(versions.begin(), versions.end(), dos_case.version) == versions.end()) {
            versions.push_back(dos_case.version);
        }
    }
    for (int version : versions) {
        batch += version_command(version);
        for (std::size_t index = 0; index < cases.size(); ++index) {
            const DosCase& dos_case = cases[index];
            if (dos_case.version != version) continue;
            const fs::path folder = drive / folder_of(index);
            fs::create_directories(folder);
            for (const CaseFile& file : dos_case.files) write_bytes(folder / file.name, file.bytes);
            write_bytes(folder / INPUT_NAME, dos_case.standard_input);
            batch += case_lines(dos_case, folder_of(index));
        }
    }
    batch += version_command(0);
    write_bytes(drive / "RUN.BAT", batch);

    write_bytes(root / "dosbox.conf", "[sdl]\nfullscreen=false\n[dosbox]\nmemsize=16\n[cpu]\ncore=auto\ncycles=max\n"
                                      "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
                                      "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\n"
                                      "[dos]\nxms=true\nems=true\numb=true\n");
    // The cd lets dosbox.conf and dosbox.log be plain names, and the dummy drivers do without a
    // screen or sound device. The 300 seconds are for all cases together; a DOSBox still alive 10
    // seconds after that is killed.
    std::string command = "cd " + shell_quoted(root.string()) +
                          " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 10 300 " + shell_quoted(setup.dosbox) +
                          " -conf dosbox.conf -c " + shell_quoted("mount c " + drive.string()) + " -c " +
                          shell_quoted(std::string("mount ") + SECOND_DRIVE + " " + drive.string());
    for (const DriveImage& image : setup.images) {
        write_bytes(image_path(setup, image.letter), image.bytes);
        command += " -c " + shell_quoted(std::string("imgmount ") + image.letter + " " + image_path(setup, image.letter).string() + " -t floppy");
    }
    // An autoexec line that runs a batch file needs CALL, or nothing after it runs.
    command += " -c c: -c 'CALL RUN.BAT' -c exit >dosbox.log 2>&1";
    (void)std::system(command.c_str());

    std::vector<DosOutcome> outcomes;
    for (std::size_t index = 0; index < cases.size(); ++index) outcomes.push_back(outcome_in(drive / folder_of(index)));
    return outcomes;
}
