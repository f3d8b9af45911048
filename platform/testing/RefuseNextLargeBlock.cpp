// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/RefuseNextLargeBlock.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// The smallest allocation to refuse; 0 once nothing is to be refused.
std::atomic<std::size_t> RefusedFrom = 0;
std::atomic<bool> RefusedOne = false;

// Takes the one refusal when `bytes` is large enough for it.
bool Refuses(std::size_t bytes)
{
    std::size_t from = RefusedFrom.load();
    while (from != 0 && bytes >= from) {
        if (RefusedFrom.compare_exchange_weak(from, 0)) {
            RefusedOne = true;
            return true;
        }
    }
    return false;
}

}

RefuseNextLargeBlock::RefuseNextLargeBlock(std::size_t bytes)
{
    RefusedOne = false;
    RefusedFrom = bytes;
}

RefuseNextLargeBlock::~RefuseNextLargeBlock()
{
    RefusedFrom = 0;
}

bool RefuseNextLargeBlock::Refused() const
{
    return RefusedOne;
}

// The aligned array forms of the global allocation functions, replaced for the
// whole test program that uses this class.

void* operator new[](std::size_t bytes, std::align_val_t alignment)
{
    auto const align = static_cast<std::size_t>(alignment);
    if (Refuses(bytes) || bytes > std::numeric_limits<std::size_t>::max() - align)
        throw std::bad_alloc();
    // aligned_alloc takes whole multiples of the alignment, and at least one.
    std::size_t const size = bytes == 0 ? align : (bytes + align - 1) / align * align;
    if (void* const memory = std::aligned_alloc(align, size))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t bytes, std::align_val_t alignment, std::nothrow_t const&) noexcept
{
    try {
        return ::operator new[](bytes, alignment);
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}

void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::align_val_t, std::nothrow_t const&) noexcept
{
    std::free(memory);
}
