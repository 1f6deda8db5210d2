/*
 * Builds a FAT12 disk image as one string, byte for byte, and reads the root folder of such an
 * image back. Building goes in a fixed order: the boot sector, then the files laid one after
 * another from cluster 2, then the fillers and the bad clusters, and last the finished FAT,
 * written twice. Reading takes the entries in order and follows each file's chain through the
 * first FAT copy. Both directions share the layout constants, so a change of geometry reaches
 * both.
 */
#include "floppy_image.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int SECTOR = 512;
constexpr int SECTORS = 320; // one side, 40 tracks of 8
constexpr int FAT_SECTORS = 1;
constexpr int FAT_COUNT = 2;
constexpr int ROOT_ENTRIES = 64;
constexpr int ROOT_SECTORS = ROOT_ENTRIES * 32 / SECTOR;
// The boot sector, two FATs of one sector and four root folder sectors make 1 + 2 + 4 = 7, which
// leaves 313 clusters, numbers 2 to 314.
constexpr int FIRST_DATA_SECTOR = 1 + FAT_COUNT * FAT_SECTORS + ROOT_SECTORS;
constexpr int CLUSTERS = SECTORS - FIRST_DATA_SECTOR; // one sector each, numbered from 2
constexpr unsigned char MEDIA = 0xFE;
constexpr int BAD_CLUSTER = 0xFF7;
constexpr int LAST_CLUSTER = 0xFFF;
constexpr int ENTRY = 32;
constexpr int ROOT_START = (1 + FAT_COUNT * FAT_SECTORS) * SECTOR;
constexpr unsigned char ARCHIVE = 0x20;
// Reading compares lower-case names with "fill", so the two spellings must change together.
const std::string FILL_PREFIX = "FILL";

// Little-endian; the casts keep a byte of 0x80 or more from being sign-extended into the upper
// bits.
int get16(const std::string& image, int at) {
    return static_cast<unsigned char>(image[at]) | static_cast<unsigned char>(image[at + 1]) << 8;
}

void put16(std::string& image, int at, int value) {
    image[at] = static_cast<char>(value & 0xFF);
    image[at + 1] = static_cast<char>(value >> 8);
}

// FAT12 packs two 12-bit entries into three bytes.
void put_entry(std::string& fat, int entry, int value) {
    // With 0x123, entry 2 puts 0x23 in byte 3 and 1 in the low half of byte 4; entry 3 puts 3 in
    // the high half of byte 4 and 0x12 in byte 5. The masks keep the neighbour's half of the
    // shared byte.
    const int at = entry * 3 / 2;
    auto byte = [&fat](int place) { return static_cast<unsigned char>(fat[place]); };
    if (entry % 2 == 0) {
        fat[at] = static_cast<char>(value & 0xFF);
        fat[at + 1] = static_cast<char>((byte(at + 1) & 0xF0) | (value >> 8));
    } else {
        fat[at] = static_cast<char>((byte(at) & 0x0F) | ((value & 0x0F) << 4));
        fat[at + 1] = static_cast<char>(value >> 4);
    }
}

// Takes the whole image, unlike put_entry, and so skips the boot sector to reach the first FAT.
int get_entry(const std::string& image, int entry) {
    const int at = SECTOR + entry * 3 / 2;
    const int pair = get16(image, at);
    return entry % 2 == 0 ? pair & 0xFFF : pair >> 4;
}

// "A.TXT" as a directory entry holds it: "A       TXT".
std::string entry_name(const std::string& name) {
    std::string fields(11, ' ');
    const std::size_t dot = name.find('.');
    for (std::size_t place = 0; place < name.size() && place < dot && place < 8; ++place) {
        fields[place] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[place])));
    }
    // Without a dot, dot + 1 wraps to 0, and the test against npos keeps the name from being
    // copied into the extension too.
    for (std::size_t place = dot + 1; dot != std::string::npos && place < name.size() && place - dot - 1 < 3; ++place) {
        fields[8 + place - dot - 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[place])));
    }
    return fields;
}

std::string name_of_entry(const std::string& fields) {
    // For a field of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
    // erased.
    auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of(' ') + 1); };
    const std::string extension = trimmed(fields.substr(8, 3));
    std::string name = trimmed(fields.substr(0, 8)) + (extension.empty() ? "" : "." + extension);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

std::string floppy_with_room(int free_clusters) { return floppy_with_files({}, free_clusters); }

std::string floppy_with_files(const std::vector<CaseFile>& files, int free_clusters, int free_entries) {
    std::string image(SECTORS * SECTOR, '\0');
    // These 11 bytes end just before offset 0x0B, where the disk parameters begin.
    const std::string start = "\xEB\x3C\x90PRGTOOLS";
    image.replace(0, start.size(), start);
    put16(image, 0x0B, SECTOR);
    image[0x0D] = 1; // sectors per cluster
    put16(image, 0x0E, 1); // reserved sectors: the boot sector
    image[0x10] = FAT_COUNT;
    put16(image, 0x11, ROOT_ENTRIES);
    put16(image, 0x13, SECTORS);
    image[0x15] = static_cast<char>(MEDIA);
    put16(image, 0x16, FAT_SECTORS);
    put16(image, 0x18, 8); // sectors per track
    put16(image, 0x1A, 1); // heads
    image[510] = '\x55';
    image[511] = '\xAA';

    std::string fat(FAT_SECTORS * SECTOR, '\0');
    // The low byte of entry 0 repeats the media byte of the boot sector.
    put_entry(fat, 0, 0xF00 | MEDIA);
    put_entry(fat, 1, LAST_CLUSTER);
    int cluster = 2;
    int entry = 0;
    // Each call takes the next root entry and the next clusters. A file of 1000 bytes at cluster 2
    // links 2 to 3, ends the chain at 3 and leaves 4 for the next file; an empty one takes no
    // cluster and has start cluster 0.
    auto add = [&](const std::string& name, const std::string& bytes) {
        const int at = ROOT_START + entry++ * ENTRY;
        image.replace(at, 11, entry_name(name));
        image[at + 11] = static_cast<char>(ARCHIVE);
        put16(image, at + 26, bytes.empty() ? 0 : cluster);
        put16(image, at + 28, static_cast<int>(bytes.size() & 0xFFFF));
        put16(image, at + 30, static_cast<int>(bytes.size() >> 16));
        for (std::size_t start = 0; start < bytes.size(); start += SECTOR, ++cluster) {
            // Replaces exactly as many bytes as it inserts, so a short last piece does not shift
            // the rest of the image.
            image.replace((FIRST_DATA_SECTOR + cluster - 2) * SECTOR, std::min<std::size_t>(SECTOR, bytes.size() - start),
                          bytes.substr(start, SECTOR));
            put_entry(fat, cluster, start + SECTOR >= bytes.size() ? LAST_CLUSTER : cluster + 1);
        }
    };
    for (const CaseFile& file : files) add(file.name, file.bytes);
    // The fillers are empty, so they use up root entries without touching the free clusters.
    for (int number = 0; free_entries >= 0 && entry < ROOT_ENTRIES - free_entries; ++number) {
        add(FILL_PREFIX + std::to_string(1000 + number).substr(1), "");
    }
    // With 10 free clusters the marking stops before 305, and 305 to 314 keep the zero that means
    // free.
    for (; cluster < 2 + CLUSTERS - free_clusters; ++cluster) put_entry(fat, cluster, BAD_CLUSTER);
    for (int copy = 0; copy < FAT_COUNT; ++copy) image.replace((1 + copy * FAT_SECTORS) * SECTOR, fat.size(), fat);
    return image;
}

std::map<std::string, std::string> floppy_root_files(const std::string& image) {
    std::map<std::string, std::string> files;
    for (int entry = 0; entry < ROOT_ENTRIES; ++entry) {
        const int at = ROOT_START + entry * ENTRY;
        const auto first = static_cast<unsigned char>(image[at]);
        // A zero first byte means that this entry and those after it were never used.
        if (first == 0) break;
        if (first == 0xE5 || (image[at + 11] & 0x18) != 0) continue; // deleted, a label or a folder
        const std::string name = name_of_entry(image.substr(at, 11));
        if (name.rfind("fill", 0) == 0) continue;
        const auto size = static_cast<std::size_t>(get16(image, at + 28) | get16(image, at + 30) << 16);
        std::string bytes;
        // The upper bound stops at bad and end marks alike, the lower one at the free mark 0; the
        // size stops a chain longer than the file needs.
        for (int cluster = get16(image, at + 26); bytes.size() < size && cluster >= 2 && cluster < BAD_CLUSTER;
             cluster = get_entry(image, cluster)) {
            bytes += image.substr((FIRST_DATA_SECTOR + cluster - 2) * SECTOR, SECTOR);
        }
        // Whole sectors were gathered, so the last one is cut to the file's size.
        files[name] = bytes.substr(0, size);
    }
    return files;
}
