/*
 * host_start goes first: it stores the arguments and guards the standard descriptors.
 */
#include "host.h"
#include "toolframe.h"

int main(int count, char** arguments) {
    host_start(count, arguments);
    start_process();
}
