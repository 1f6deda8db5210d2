// Record mode, for MS-DOS 1.x: every file is reached through its file
// control block, one 128-byte record at a time, through the disk transfer
// address. Functions 0Fh open, 10h close, 14h and 15h read and write the
// record the block names, 16h makes a file, 21h reads a record by number,
// 28h with no records sets a file's size.
#include "dos_files.h"
#include "dos_system.h"

namespace {

constexpr std::uint8_t SUCCESS = 0;
constexpr std::uint32_t RECORDS_PER_BLOCK = 128;

// Where every record goes to and comes from on its way to a file's slot.
unsigned char transfer_area[RECORD_SIZE];

// Calls an FCB function on the file's block; true when AL came back 0.
bool call_on(std::uint8_t function, Fcb& fcb, std::uint16_t cx = 0) {
    DosRegisters registers{};
    registers.cx = cx;
    registers.dx = dos::offset_of(&fcb);
    (void)dos::call(function, registers);
    return (registers.ax & 0xFF) == SUCCESS;
}

void set_transfer_area(unsigned char* area) {
    DosRegisters registers{};
    registers.dx = dos::offset_of(area);
    (void)dos::call(0x1A, registers);
}

void stand_at(Fcb& fcb, std::uint32_t record) {
    fcb.current_block = static_cast<std::uint16_t>(record / RECORDS_PER_BLOCK);
    fcb.current_record = static_cast<std::uint8_t>(record % RECORDS_PER_BLOCK);
}

// A full disk shows as a result of 1; some systems report success for a
// record they could only write in part, but then the file's size in the
// block does not reach the record's end.
bool write_record(RecordFile& file, std::uint32_t record) {
    set_transfer_area(file.record);
    stand_at(file.fcb, record);
    return call_on(0x15, file.fcb) && file.fcb.size >= (record + 1) * RECORD_SIZE;
}

// The drive letter of a name, the current one when it gives none.
char drive_letter(std::uint8_t drive) {
    if (drive == 0) {
        DosRegisters registers{};
        (void)dos::call(0x19, registers);
        drive = static_cast<std::uint8_t>((registers.ax & 0xFF) + 1);
    }
    return static_cast<char>('A' + drive - 1);
}

// "C:NAME    EXT": under MS-DOS 1.x, without folders, that names one file.
void take_identity(const FcbName& name, char* identity) {
    int place = 0;
    identity[place++] = drive_letter(name.drive);
    identity[place++] = ':';
    for (char c : name.name) identity[place++] = c;
    for (char c : name.extension) identity[place++] = c;
    identity[place] = '\0';
}

// The pending record, filled out with 0x1A, goes to the file.
bool write_pending(RecordFile& file) {
    if (file.pending == 0) return true;
    fill_record(file.record, file.pending);
    const bool written = write_record(file, file.position / RECORD_SIZE);
    file.position += RECORD_SIZE;
    file.pending = 0;
    return written;
}

} // namespace

int record_open(const char* name, DosFile& file, bool create) {
    RecordFile& record = file.record;
    if (!split_fcb_name(name, record.fcb.name)) return dos::failed("Not a file name of MS-DOS 1");
    take_identity(record.fcb.name, file.identity);
    // An existing file is opened, never deleted and made anew: it is only
    // cut to its new size at the end, once everything has been written.
    bool opened = call_on(0x0F, record.fcb);
    if (!opened && create) {
        if (!call_on(0x16, record.fcb)) return dos::failed("Directory full");
        record.fcb.size = 0;
        opened = true;
    }
    if (!opened) return dos::failed_with_code(dos::FILE_NOT_FOUND);
    record.fcb.record_size = RECORD_SIZE;
    stand_at(record.fcb, 0);
    record.data_end = record.fcb.size;
    if (record.fcb.size != 0 && record.fcb.size % RECORD_SIZE == 0) {
        set_transfer_area(transfer_area);
        record.fcb.random_record = record.fcb.size / RECORD_SIZE - 1;
        if (!call_on(0x21, record.fcb)) {
            (void)call_on(0x10, record.fcb);
            return dos::failed("Read fault");
        }
        record.data_end = record_data_end(record.fcb.size, transfer_area);
    }
    return 0;
}

int record_read(DosFile& file, unsigned char* buffer, int count) {
    RecordFile& record = file.record;
    if (record.position >= record.data_end || count <= 0) return 0;
    const std::uint32_t number = record.position / RECORD_SIZE;
    set_transfer_area(transfer_area);
    stand_at(record.fcb, number);
    // A last record that is partial comes back filled out (3), the data
    // end says how much of it counts.
    DosRegisters registers{};
    registers.dx = dos::offset_of(&record.fcb);
    (void)dos::call(0x14, registers);
    const std::uint8_t result = registers.ax & 0xFF;
    if (result != SUCCESS && result != 3) return dos::failed("Read fault");
    std::uint32_t end = (number + 1) * RECORD_SIZE;
    if (end > record.data_end) end = record.data_end;
    std::uint32_t taken = end - record.position;
    if (taken > static_cast<std::uint32_t>(count)) taken = static_cast<std::uint32_t>(count);
    const unsigned char* from = transfer_area + record.position % RECORD_SIZE;
    for (std::uint32_t place = 0; place < taken; ++place) buffer[place] = from[place];
    record.position += taken;
    return static_cast<int>(taken);
}

int record_write(DosFile& file, const unsigned char* bytes, int count) {
    RecordFile& record = file.record;
    for (int place = 0; place < count; ++place) {
        record.record[record.pending++] = bytes[place];
        if (record.pending < RECORD_SIZE) continue;
        if (!write_record(record, record.position / RECORD_SIZE)) {
            record.pending = 0;
            return dos::failed("Disk full");
        }
        record.position += RECORD_SIZE;
        record.pending = 0;
    }
    return count;
}

int record_cut(DosFile& file) {
    RecordFile& record = file.record;
    if (!write_pending(record)) return dos::failed("Disk full");
    // With a record size of 1, a random block write of no records sets the
    // file's size to the random record number; closing would not shorten it.
    record.fcb.record_size = 1;
    record.fcb.random_record = record.position;
    const bool cut = call_on(0x28, record.fcb, 0);
    record.fcb.record_size = RECORD_SIZE;
    return cut ? 0 : dos::failed("Write fault");
}

int record_close(DosFile& file) {
    RecordFile& record = file.record;
    const bool written = write_pending(record);
    const bool closed = call_on(0x10, record.fcb);
    if (!written) return dos::failed("Disk full");
    return closed ? 0 : dos::failed("Write fault");
}
