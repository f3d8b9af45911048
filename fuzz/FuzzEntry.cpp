// SPDX-License-Identifier: GPL-3.0-or-later
// The libFuzzer entry point of one target, named by MORVANE_FUZZ_TARGET when
// the target is compiled. No application object is made: the loaders need
// none, and QImageReader finds its format plugins without one.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    MORVANE_FUZZ_TARGET({ data, size });
    return 0;
}
