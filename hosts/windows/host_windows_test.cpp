// The Windows host on real files, in a folder of its own: what the frame and
// the in-place conversion rely on, and the spooler's failure where no
// printer is set up (as under Wine).
#include "host.h"
#include "windows_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::wstring wide(const std::string& text) {
    std::wstring units(text.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, units.data(), static_cast<int>(units.size()));
    // The -1 above makes the count include the ending zero, which is dropped here: "abc" is
    // counted as 4 and kept as 3 units. A failed conversion counts 0 and gives an empty string.
    units.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
    return units;
}

// Writes through the system and not the host, so a test's input does not depend on the code under
// test. A failed assertion leaves only this function; the test that called it runs on.
void put_file(const std::string& name, const std::string& bytes) {
    const HANDLE handle = CreateFileW(wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << name;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(handle);
}

std::string file_bytes(const std::string& name) {
    // Sharing only reading makes this open fail while a handle with write access is still open,
    // and the result is then the same text as for a missing file. Close what was written before
    // calling this.
    const HANDLE handle = CreateFileW(wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char block[65536];
    DWORD got = 0;
    while (ReadFile(handle, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
    CloseHandle(handle);
    return bytes;
}

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        char name[MAX_PATH * 3];
        WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, name, sizeof name, nullptr, nullptr);
        if (std::string(name) != "." && std::string(name) != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Writes bytes through the rooms the host lends, 128 at a time at most.
int write_in_transfers(int file, const std::string& bytes) {
    for (size_t place = 0; place < bytes.size();) {
        unsigned char* room = nullptr;
        const int size = host_lend_room(file, &room);
        if (size < 0) return -1;
        // The smallest of three bounds: what is left, one transfer, and the room lent. With room
        // to spare, 300 bytes go as 128, 128 and 44.
        const size_t count = std::min<size_t>({bytes.size() - place, 128, static_cast<size_t>(size)});
        std::memcpy(room, bytes.data() + place, count);
        // The copy went straight into the room lent, so the host has to be told how much of it was
        // filled.
        host_count_written(file, static_cast<int>(count));
        place += count;
    }
    return 0;
}

// What the host reads of the file name, through the blocks it lends, from
// its open to its close.
std::string read_through_host(const std::string& name) {
    const int file = host_open(name.c_str(), HostAccess::READ);
    if (file < 0) return "<not opened>";
    std::string bytes;
    const unsigned char* lent = nullptr;
    int got;
    while ((got = host_lend_input(file, &lent)) > 0) bytes.append(reinterpret_cast<const char*>(lent), static_cast<size_t>(got));
    if (host_close(file) != 0) return "<not closed>";
    return got < 0 ? "<failed>" : bytes;
}

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    // The cycle of 18 divides neither 128 nor 128 KiB, so neighbouring transfers start at
    // different characters (128 is 7 cycles and 2 more) and a lost or doubled one shows.
    for (size_t place = 0; place < size; ++place) bytes[place] = static_cast<char>("0123456789abcdef\r\n"[place % 18]);
    return bytes;
}

// Gives each test a folder of its own as the current directory, so that tests can use short
// relative names. The host's state and the current directory belong to the process: tests cannot
// run side by side in one process, and each has to close what it opens.
class WindowsHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so that host_start runs once for the process, while the memory is asked for
        // before each test.
        static bool started = false;
        if (!started) host_start(0, nullptr);
        started = true;
        ASSERT_EQ(host_reserve_memory(), 0);
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        wchar_t path[MAX_PATH];
        // With 0 as its number the call picks an unused name and creates an empty file to hold it;
        // that file has to go before a folder can take the name.
        ASSERT_NE(GetTempFileNameW(base, L"pgt", 0, path), 0u);
        DeleteFileW(path);
        ASSERT_TRUE(CreateDirectoryW(path, nullptr));
        char text[MAX_PATH * 3];
        WideCharToMultiByte(CP_UTF8, 0, path, -1, text, sizeof text, nullptr, nullptr);
        folder = text;
        SetCurrentDirectoryW(path);
    }
    void TearDown() override {
        // Windows does not remove a folder that is a process's current directory, so the process
        // steps out of it first.
        SetCurrentDirectoryW(L"\\");
        remove_all(folder);
    }
    static void remove_all(const std::string& path) {
        for (const std::string& name : folder_names(path)) {
            const std::wstring inner = wide(path + "\\" + name);
            // DeleteFileW refuses read-only files and folders alike. The attribute is cleared here
            // for the first; for the second, the failure is what sends the walk down into the
            // folder, which is removed after its contents.
            SetFileAttributesW(inner.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(inner.c_str())) remove_all(path + "\\" + name);
        }
        RemoveDirectoryW(wide(path).c_str());
    }
    std::string folder;
};

TEST_F(WindowsHostTest, FailuresSayWhy) {
    EXPECT_EQ(host_open("missing.prg", HostAccess::READ), -1);
    EXPECT_STREQ(host_failure_reason(), "The system cannot find the file specified");
    // Keeps the pointer and not a copy, so the last look at it would show a text overwritten by
    // the two failures in between.
    const char* first = host_failure_reason();
    EXPECT_EQ(host_open("nodir\\missing.prg", HostAccess::READ), -1);
    EXPECT_STREQ(host_failure_reason(), "The system cannot find the path specified");
    EXPECT_EQ(host_create("nodir\\new.prg"), -1);
    EXPECT_STREQ(host_failure_reason(), "The system cannot find the path specified");
    // A reason once given stays as it was.
    EXPECT_STREQ(first, "The system cannot find the file specified");
    ASSERT_TRUE(CreateDirectoryW(L"sub", nullptr));
    EXPECT_EQ(host_open("sub", HostAccess::READ), -1);
    EXPECT_STREQ(host_failure_reason(), "Access is denied");
    EXPECT_EQ(host_open("sub", HostAccess::WRITE), -1);
    EXPECT_EQ(host_create("sub"), -1);
    // Opening for writing does not create a missing file, as host_create does; the name is still
    // missing afterwards.
    EXPECT_EQ(host_open("missing.prg", HostAccess::WRITE), -1);
    EXPECT_EQ(file_bytes("missing.prg"), "<missing>");
}

TEST_F(WindowsHostTest, AFullFileTableSaysSo) {
    put_file("a.prg", "x");
    // Takes every place the host has for open files. One more open then fails although a.prg
    // exists and has just been opened, so the cause is the table and not the file.
    int files[host_blocks::FILE_COUNT];
    for (int& file : files) {
        file = host_open("a.prg", HostAccess::READ);
        ASSERT_GE(file, 0);
    }
    EXPECT_EQ(host_open("a.prg", HostAccess::READ), -1);
    EXPECT_STREQ(host_failure_reason(), "The system cannot open the file");
    for (int file : files) EXPECT_EQ(host_close(file), 0);
    // A place set free is taken again.
    EXPECT_EQ(read_through_host("a.prg"), "x");
}

TEST_F(WindowsHostTest, WritesAndReadsBackAcrossBlocks) {
    // These are 393293 bytes: 3072 transfers of 128 and a last one of 77 where the rooms lent
    // allow it, so the file does not end on a full transfer.
    const std::string bytes = pattern(3 * 128 * 1024 + 77);
    const int out = host_create("big.bin");
    ASSERT_GE(out, 0);
    ASSERT_EQ(write_in_transfers(out, bytes), 0);
    ASSERT_EQ(host_cut(out), 0);
    ASSERT_EQ(host_close(out), 0);
    EXPECT_EQ(file_bytes("big.bin"), bytes);
    EXPECT_EQ(read_through_host("big.bin"), bytes);
}

TEST_F(WindowsHostTest, AnExistingFileIsCutOnlyWhenAsked) {
    put_file("old.prg", std::string(300000, 'z'));
    // Creating over an existing file keeps its bytes: without host_cut the three written replace
    // the first three, and 299997 remain.
    const int kept = host_create("old.prg");
    ASSERT_GE(kept, 0);
    ASSERT_EQ(write_in_transfers(kept, "new"), 0);
    ASSERT_EQ(host_close(kept), 0);
    EXPECT_EQ(file_bytes("old.prg"), "new" + std::string(300000 - 3, 'z'));

    const std::string bytes = pattern(200000);
    const int cut = host_open("old.prg", HostAccess::WRITE);
    ASSERT_GE(cut, 0);
    ASSERT_EQ(write_in_transfers(cut, bytes), 0);
    // Cuts at the end of what was written, so the order is write, cut, close: 300000 bytes become
    // 200000.
    ASSERT_EQ(host_cut(cut), 0);
    ASSERT_EQ(host_close(cut), 0);
    EXPECT_EQ(file_bytes("old.prg"), bytes);
}

TEST_F(WindowsHostTest, DevicesAreWrittenAndNeverCut) {
    const int device = host_open("NUL", HostAccess::WRITE);
    ASSERT_GE(device, 0);
    ASSERT_EQ(write_in_transfers(device, pattern(1000)), 0);
    EXPECT_EQ(host_cut(device), 0);
    EXPECT_EQ(host_close(device), 0);
    EXPECT_EQ(read_through_host("nul"), "");
}

TEST_F(WindowsHostTest, OneFileIsFoundUnderEverySpelling) {
    put_file("in.prg", "x\r\n");
    put_file("other.prg", "x\r\n");
    // The link's name has nothing in common with in.prg, so only a comparison of the files
    // themselves can find the two the same.
    ASSERT_TRUE(CreateHardLinkW(L"link.prg", L"in.prg", nullptr));
    ASSERT_TRUE(CreateDirectoryW(L"sub", nullptr));
    const int input = host_open("in.prg", HostAccess::READ);
    ASSERT_GE(input, 0);
    std::vector<std::string> spellings = {"IN.PRG", ".\\in.prg", "sub\\..\\In.Prg", "link.prg", folder + "\\in.prg",
                                          folder + "/IN.prg"};
    wchar_t short_name[MAX_PATH];
    if (GetShortPathNameW(wide(folder + "\\in.prg").c_str(), short_name, MAX_PATH) > 0) {
        char text[MAX_PATH * 3];
        WideCharToMultiByte(CP_UTF8, 0, short_name, -1, text, sizeof text, nullptr, nullptr);
        spellings.push_back(text);
    }
    for (const std::string& spelling : spellings) {
        // Opened for writing while input is still open on the same file, which the host's sharing
        // has to allow. Nothing is written or cut, and the last check of the test finds the bytes
        // unchanged.
        const int output = host_open(spelling.c_str(), HostAccess::WRITE);
        ASSERT_GE(output, 0) << spelling;
        EXPECT_EQ(host_same_file(input, output), 1) << spelling;
        EXPECT_EQ(host_close(output), 0);
    }
    const int other = host_open("other.prg", HostAccess::WRITE);
    ASSERT_GE(other, 0);
    EXPECT_EQ(host_same_file(input, other), 0);
    EXPECT_EQ(host_close(other), 0);
    // Two opens of NUL do not count as one file, so reading from it and writing to it at once is
    // not taken for a file written over itself.
    const int device = host_open("NUL", HostAccess::READ);
    const int same_device = host_open("NUL", HostAccess::WRITE);
    EXPECT_EQ(host_same_file(device, same_device), 0);
    EXPECT_EQ(host_close(device), 0);
    EXPECT_EQ(host_close(same_device), 0);
    EXPECT_EQ(host_close(input), 0);
    EXPECT_EQ(file_bytes("in.prg"), "x\r\n");
}

TEST_F(WindowsHostTest, NamesLongerThanTheClassicLimitWork) {
    std::string path = folder;
    for (int level = 0; level < 5; ++level) {
        path += "\\" + std::string(60, static_cast<char>('a' + level));
        ASSERT_TRUE(CreateDirectoryW(wide("\\\\?\\" + path).c_str(), nullptr));
    }
    const std::string name = path + "\\caf\xc3\xa9.prg";
    // Five levels of 61 characters make 305 before the folder and the file name are added, so the
    // classic limit of 260 is passed wherever the temporary folder lies.
    ASSERT_GT(name.size(), 300u);
    const int out = host_create(name.c_str());
    ASSERT_GE(out, 0) << host_failure_reason();
    ASSERT_EQ(write_in_transfers(out, "long\r\n"), 0);
    ASSERT_EQ(host_close(out), 0);
    EXPECT_EQ(read_through_host(name), "long\r\n");
    EXPECT_EQ(host_plain_file(name.c_str()), 1);
    EXPECT_EQ(host_open((path + "\\missing.prg").c_str(), HostAccess::READ), -1);
    EXPECT_STREQ(host_failure_reason(), "The system cannot find the file specified");
}

// Wine lifts the old limit of 260 units for every name, so what would fail
// on Windows without the prefix is checked here by the names themselves.
TEST_F(WindowsHostTest, LongNamesGoBehindThePrefix) {
    static wchar_t units[NAME_UNITS];
    const std::string part(200, 'p');
    const auto system = [](const std::string& name) {
        // The result is copied into a string at once because the next call is given the same
        // units.
        const wchar_t* given = system_name(name.c_str(), units);
        return given != nullptr ? std::wstring(given) : L"<refused>";
    };
    EXPECT_EQ(system("a.prg"), L"a.prg");
    EXPECT_EQ(system("NUL"), L"NUL");
    EXPECT_EQ(system(".\\" + std::string(200, 'a')), wide(".\\" + std::string(200, 'a')));
    // Behind the prefix Windows takes a name as it stands, so slashes have to become backslashes
    // and the path has to be complete: 407 relative units come back under the current directory.
    EXPECT_EQ(system(part + "/" + part + "/x.prg"), wide("\\\\?\\" + folder + "\\" + part + "\\" + part + "\\x.prg"));
    // The prefix takes no "..", so the name goes resolved.
    EXPECT_EQ(system(folder + "\\" + part + "\\..\\" + part + "\\" + part + ".prg"),
              wide("\\\\?\\" + folder + "\\" + part + "\\" + part + ".prg"));
    // The resolved length decides. This spelling has over 400 units, but resolving leaves the
    // folder and 205 more, so the name goes on as written.
    EXPECT_EQ(system(folder + "\\" + part + "\\..\\" + part + ".prg"), wide(folder + "\\" + part + "\\..\\" + part + ".prg"));
    EXPECT_EQ(system("\\\\server\\share\\" + part + "\\" + part),
              wide("\\\\?\\UNC\\server\\share\\" + part + "\\" + part));
    EXPECT_EQ(system("\\\\?\\C:\\" + part + "\\" + part), wide("\\\\?\\C:\\" + part + "\\" + part));
    // Even with the prefix Windows takes no more than about 32767 units, so 40000 are refused,
    // with a reason set as for other failures.
    EXPECT_EQ(system(std::string(40000, 'n')), L"<refused>");
    EXPECT_STREQ(host_failure_reason(), "The filename or extension is too long");
}

TEST_F(WindowsHostTest, OnlyRegularFilesAreReplacedInPlace) {
    put_file("a.prg", "x");
    ASSERT_TRUE(CreateDirectoryW(L"sub", nullptr));
    EXPECT_EQ(host_plain_file("a.prg"), 1);
    EXPECT_EQ(host_plain_file("sub"), 0);
    // An answer of 0 sets a reason too, though the name was found; -1 is the answer for the
    // missing one.
    EXPECT_STREQ(host_failure_reason(), "An operation is not supported on a directory");
    EXPECT_EQ(host_plain_file("NUL"), 0);
    EXPECT_STREQ(host_failure_reason(), "Not a regular file");
    EXPECT_EQ(host_plain_file("missing.prg"), -1);
    EXPECT_STREQ(host_failure_reason(), "The system cannot find the file specified");
}

// The file that was checked is the file that is read: a name swapped for
// another file in between changes nothing.
TEST_F(WindowsHostTest, TheCheckedFileIsTheOneRead) {
    put_file("a.prg", "old");
    ASSERT_EQ(host_plain_file("a.prg"), 1);
    // The move can succeed while the host keeps hold of the checked file only if the host's handle
    // shares removal.
    ASSERT_TRUE(MoveFileExW(L"a.prg", L"moved.prg", 0));
    put_file("a.prg", "swapped");
    EXPECT_EQ(read_through_host("a.prg"), "old");
    // Taken once: the next open looks the name up.
    EXPECT_EQ(read_through_host("a.prg"), "swapped");
}

TEST_F(WindowsHostTest, AReplacementTakesThePlaceOfItsOriginal) {
    ASSERT_TRUE(CreateDirectoryW(L"sub", nullptr));
    put_file("sub\\a.prg", std::string(5000, 'z'));
    const int input = host_open("sub\\a.prg", HostAccess::READ);
    ASSERT_GE(input, 0);
    const int replacement = host_create_replacement("sub\\a.prg");
    ASSERT_GE(replacement, 0);
    // The second name is the replacement: it lies beside its original and so on the same volume,
    // where a move is a rename and not a copy.
    EXPECT_EQ(folder_names("sub").size(), 2u);
    EXPECT_EQ(host_same_file(input, replacement), 0);
    ASSERT_EQ(write_in_transfers(replacement, "new\r\n"), 0);
    ASSERT_EQ(host_close(replacement), 0);
    ASSERT_EQ(host_close(input), 0);
    ASSERT_EQ(host_replace("sub\\a.prg"), 0) << host_failure_reason();
    EXPECT_EQ(file_bytes("sub\\a.prg"), "new\r\n");
    EXPECT_EQ(folder_names("sub"), std::vector<std::string>{"a.prg"});
    // Nothing is left to replace with.
    EXPECT_EQ(host_replace("sub\\a.prg"), -1);
    EXPECT_EQ(file_bytes("sub\\a.prg"), "new\r\n");
}

TEST_F(WindowsHostTest, ADiscardedOrFailedReplacementLeavesTheOriginal) {
    put_file("a.prg", "old\r\n");
    const int discarded = host_create_replacement("a.prg");
    ASSERT_GE(discarded, 0);
    ASSERT_EQ(write_in_transfers(discarded, "new"), 0);
    ASSERT_EQ(host_close(discarded), 0);
    host_discard_replacement();
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"a.prg"});

    // Still open, as after a failed write.
    const int open = host_create_replacement("a.prg");
    ASSERT_GE(open, 0);
    // Here the discard comes before the close. The close must still succeed, and after it the
    // replacement's name is gone.
    host_discard_replacement();
    EXPECT_EQ(host_close(open), 0);
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"a.prg"});

    // A folder cannot be replaced by a file: the move fails.
    ASSERT_TRUE(CreateDirectoryW(L"sub", nullptr));
    put_file("sub\\inner.prg", "inner");
    const int into_folder = host_create_replacement("a.prg");
    ASSERT_GE(into_folder, 0);
    ASSERT_EQ(host_close(into_folder), 0);
    EXPECT_EQ(host_replace("sub"), -1);
    EXPECT_STREQ(host_failure_reason(), "Access is denied");
    // A failed host_replace removes the replacement too, so no host_discard_replacement follows
    // it. The names are compared in the order in which the system lists them.
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"a.prg", "sub"}));
    EXPECT_EQ(file_bytes("a.prg"), "old\r\n");
    EXPECT_EQ(host_create_replacement("missing.prg"), -1);
    EXPECT_STREQ(host_failure_reason(), "The system cannot find the file specified");
}

TEST_F(WindowsHostTest, AReadOnlyOriginalIsReplacedByAReadOnlyFile) {
    put_file("a.prg", "old");
    ASSERT_TRUE(SetFileAttributesW(L"a.prg", FILE_ATTRIBUTE_READONLY));
    const int replacement = host_create_replacement("a.prg");
    ASSERT_GE(replacement, 0);
    ASSERT_EQ(write_in_transfers(replacement, "new"), 0);
    ASSERT_EQ(host_close(replacement), 0);
    std::vector<std::string> names = folder_names(folder);
    ASSERT_EQ(names.size(), 2u);
    const std::string made = names[0] == "a.prg" ? names[1] : names[0];
    // The attribute is already on the replacement before any move, so it does not have to be added
    // once the file is in place.
    EXPECT_NE(GetFileAttributesW(wide(made).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    // The file to remove is itself read-only, which DeleteFileW refuses, so the discard has to
    // deal with the attribute or the file would stay behind.
    host_discard_replacement();
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"a.prg"});

    // Put in its place, it keeps the attribute.
    const int kept = host_create_replacement("a.prg");
    ASSERT_GE(kept, 0);
    ASSERT_EQ(write_in_transfers(kept, "new"), 0);
    ASSERT_EQ(host_close(kept), 0);
    ASSERT_EQ(host_replace("a.prg"), 0) << host_failure_reason();
    EXPECT_EQ(file_bytes("a.prg"), "new");
    EXPECT_NE(GetFileAttributesW(L"a.prg") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"a.prg"});

    // Held open by a program that shares no removal, it cannot be replaced,
    // and stays read-only.
    const HANDLE held = CreateFileW(L"a.prg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int refused = host_create_replacement("a.prg");
    ASSERT_GE(refused, 0);
    ASSERT_EQ(write_in_transfers(refused, "newer"), 0);
    ASSERT_EQ(host_close(refused), 0);
    EXPECT_EQ(host_replace("a.prg"), -1);
    CloseHandle(held);
    EXPECT_EQ(file_bytes("a.prg"), "new");
    EXPECT_NE(GetFileAttributesW(L"a.prg") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"a.prg"});
    SetFileAttributesW(L"a.prg", FILE_ATTRIBUTE_NORMAL);
}

// The attribute cleared for the move comes back on the old file, which a
// second hard link still reaches.
TEST_F(WindowsHostTest, AReadOnlyFileWithASecondLinkStaysReadOnly) {
    put_file("ro.prg", "old");
    // Both names lead to one file, and attributes belong to the file, so setting the attribute
    // through ro.prg makes rh.prg read-only as well.
    ASSERT_TRUE(CreateHardLinkW(L"rh.prg", L"ro.prg", nullptr));
    ASSERT_TRUE(SetFileAttributesW(L"ro.prg", FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(host_plain_file("ro.prg"), 1);
    const int input = host_open("ro.prg", HostAccess::READ);
    ASSERT_GE(input, 0);
    const int replacement = host_create_replacement("ro.prg");
    ASSERT_GE(replacement, 0);
    ASSERT_EQ(write_in_transfers(replacement, "new"), 0);
    ASSERT_EQ(host_close(replacement), 0);
    ASSERT_EQ(host_close(input), 0);
    ASSERT_EQ(host_replace("ro.prg"), 0) << host_failure_reason();
    EXPECT_EQ(file_bytes("ro.prg"), "new");
    // The move put another file under ro.prg; the old one lives on under its second name with its
    // bytes as they were.
    EXPECT_EQ(file_bytes("rh.prg"), "old");
    EXPECT_NE(GetFileAttributesW(L"ro.prg") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(GetFileAttributesW(L"rh.prg") & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesW(L"ro.prg", FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(L"rh.prg", FILE_ATTRIBUTE_NORMAL);
}

// Every reason is the one of the call that failed, whatever came before.
TEST_F(WindowsHostTest, AnEmptyNameIsAPathNotFound) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(host_open("", HostAccess::READ), -1);
        EXPECT_STREQ(host_failure_reason(), "The system cannot find the path specified");
        EXPECT_EQ(host_plain_file(""), -1);
        EXPECT_STREQ(host_failure_reason(), "The system cannot find the path specified");
        // Leaves a foreign code as the thread's last error, so the second pass would show it if an
        // empty name were reported with whatever code an earlier call had set.
        SetLastError(ERROR_INVALID_HANDLE);
    }
}

// Where no printer is set up, every job fails at its close, and the next
// job starts afresh.
TEST_F(WindowsHostTest, WithoutAPrinterEveryJobFails) {
    EXPECT_EQ(host_printer_close(), 0);
    const std::string bytes = pattern(300);
    for (int job = 0; job < 2; ++job) {
        // The write is taken although there is no printer; for so small a job the failure shows at
        // the close.
        EXPECT_EQ(host_printer_write(reinterpret_cast<const unsigned char*>(bytes.data()), 128), 128);
        EXPECT_EQ(host_printer_close(), -1);
    }
    const std::string large = pattern(40000);
    int failed = 0;
    for (size_t place = 0; place < large.size(); place += 128) {
        failed += host_printer_write(reinterpret_cast<const unsigned char*>(large.data() + place), 128) < 0;
    }
    // With more data some writes fail before the close already; how many is left open.
    EXPECT_GT(failed, 0);
    EXPECT_EQ(host_printer_close(), -1);
    // The failed close ended the job, so nothing is left to close and the answer is 0 again.
    EXPECT_EQ(host_printer_close(), 0);
}

} // namespace
