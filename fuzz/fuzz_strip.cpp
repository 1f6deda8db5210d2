// The comment and indent stripper on any input, against the rule stated
// plainly, into every kind of output over blocks of every size the fake
// host lends.
#include "copy_check.h"
#include "models.h"
#include "prgtrim_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_copy(data, size, strip_comments_and_indent, model::trimmed);
}
