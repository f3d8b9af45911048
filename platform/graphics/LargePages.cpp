// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/LargePages.h"

#include <cstdint>

#include <sys/mman.h>

namespace {

// Hands out uninitialised blocks: small ones aligned to a cache line, larger ones aligned and
// rounded to HugePage, with the kernel asked to back them with huge pages.
constexpr std::size_t HugePage = std::size_t { 2 } << 20;
constexpr std::size_t CacheLine = 64;

}

void AskForLargePages(void* start, std::size_t bytes)
{
    // The start is rounded up and the end down: 4 MB starting at 1 MB leaves 2 MB to 4 MB.
    auto const first = (reinterpret_cast<std::uintptr_t>(start) + HugePage - 1) & ~(HugePage - 1);
    std::uintptr_t const end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(HugePage - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

LargeBlock TakeLargeBlock(std::size_t bytes)
{
    if (bytes < HugePage / 2) {
        constexpr std::align_val_t alignment { CacheLine };
        return LargeBlock(static_cast<uchar*>(::operator new[](bytes, alignment)), FreeLargeBlock { alignment });
    }
    // Rounds up to whole multiples: 3 MB becomes 4 MB.
    std::size_t const whole = (bytes + HugePage - 1) & ~(HugePage - 1);
    constexpr std::align_val_t alignment { HugePage };
    LargeBlock block(static_cast<uchar*>(::operator new[](whole, alignment)), FreeLargeBlock { alignment });
    AskForLargePages(block.get(), whole);
    return block;
}
