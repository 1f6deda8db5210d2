#include "floppy_image.h"

namespace {

constexpr int SECTOR = 512;
constexpr int SECTORS = 320; // one side, 40 tracks of 8
constexpr int FAT_SECTORS = 1;
constexpr int FAT_COUNT = 2;
constexpr int ROOT_ENTRIES = 64;
constexpr int ROOT_SECTORS = ROOT_ENTRIES * 32 / SECTOR;
constexpr int FIRST_DATA_SECTOR = 1 + FAT_COUNT * FAT_SECTORS + ROOT_SECTORS;
constexpr int CLUSTERS = SECTORS - FIRST_DATA_SECTOR; // one sector each, numbered from 2
constexpr unsigned char MEDIA = 0xFE;
constexpr int BAD_CLUSTER = 0xFF7;

void put16(std::string& image, int at, int value) {
    image[at] = static_cast<char>(value & 0xFF);
    image[at + 1] = static_cast<char>(value >> 8);
}

// FAT12 packs two 12-bit entries into three bytes.
void put_entry(std::string& fat, int entry, int value) {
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

} // namespace

std::string floppy_with_room(int free_clusters) {
    std::string image(SECTORS * SECTOR, '\0');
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
    put_entry(fat, 0, 0xF00 | MEDIA);
    put_entry(fat, 1, 0xFFF);
    for (int cluster = 2; cluster < 2 + CLUSTERS - free_clusters; ++cluster) put_entry(fat, cluster, BAD_CLUSTER);
    for (int copy = 0; copy < FAT_COUNT; ++copy) image.replace((1 + copy * FAT_SECTORS) * SECTOR, fat.size(), fat);
    return image;
}
