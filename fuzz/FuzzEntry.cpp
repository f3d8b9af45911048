// The libFuzzer entry point of one target, named by MORVANE_FUZZ_TARGET when
// the target is compiled.
#include "FuzzTargets.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    MORVANE_FUZZ_TARGET({ data, size });
    return 0;
}
