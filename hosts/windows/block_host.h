// The Windows host's side of the calls it answers as the POSIX host does
// (hosts/block_calls.cpp): its system, and the blocks of its files and of
// its console.
#pragma once

#include "windows_host.h"

using BlockSystem = Windows;
// The open files, and standard input and output.
extern host_blocks::FileTable<Windows> block_files;
extern host_blocks::Console<Windows> block_console;
