// The calls of host.h that the POSIX and Windows hosts answer alike, over
// the blocks of host_blocks.h: a file's lent blocks and its close, and
// standard input and output. Each of the two builds it with the
// block_host.h of its own folder, which names its system and its blocks.
#include "block_host.h"
#include "host.h"
#include "host_blocks.h"

int host_lend_input(int file, const unsigned char** bytes) { return host_blocks::lend_input(block_files, file, bytes); }

int host_lend_room(int file, unsigned char** room) { return host_blocks::lend_room(block_files, file, room); }

void host_count_written(int file, int count) { host_blocks::count_written(block_files, file, count); }

int host_close(int file) { return host_blocks::close_file(block_files, file); }

int host_console_read(unsigned char* buffer, int count) {
    return host_blocks::read_console(block_console, buffer, count);
}

int host_console_lend_input(const unsigned char** bytes) { return host_blocks::lend_console_input(block_console, bytes); }

int host_console_write(const unsigned char* bytes, int count) {
    return host_blocks::put(block_console.out, block_console.output, bytes, count);
}

int host_console_lend_room(unsigned char** room) {
    return host_blocks::lend(block_console.out, block_console.output, room);
}

void host_console_count_written(int count) { host_blocks::count_held(block_console.out, count); }

int host_console_flush() { return host_blocks::flush(block_console); }
