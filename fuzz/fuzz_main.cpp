// One libFuzzer program: FUZZ_ENTRY names the entry point it runs.
#include "entry_points.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzEntry::FUZZ_ENTRY(data, size);
}
