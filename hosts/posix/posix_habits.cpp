// What the POSIX host's users expect: the shell has expanded every
// wildcard before the program starts, and a line ends in LF.
#include "host.h"

HostHabits host_habits() { return {false, false, "\n"}; }

int host_first_match(const char*, const char**) { return 0; }
int host_next_match(const char**) { return 0; }
