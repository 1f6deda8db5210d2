// The seven-bit filter on any input, against the rule stated plainly, into
// every kind of output over blocks of every size the fake host lends.
#include "copy_check.h"
#include "models.h"
#include "sevenbit_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_copy(data, size, filter_seven_bit, model::seven_bit);
}
