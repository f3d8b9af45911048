// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Memory refused on purpose, to show what a failed allocation leaves behind.
// While one of these lives, the next aligned array allocation of at least
// `bytes` bytes throws std::bad_alloc, as an exhausted system refuses it; only
// that one is refused. Large blocks of pixels (a board's tiles, decoded
// pictures) are such allocations (TakeLargeBlock). The test program's aligned
// array allocations are the replacements made beside this class, which take
// the memory from the C library as the standard library's own do.
class RefuseNextLargeBlock {
public:
    explicit RefuseNextLargeBlock(std::size_t bytes);
    ~RefuseNextLargeBlock();
    RefuseNextLargeBlock(RefuseNextLargeBlock const&) = delete;
    RefuseNextLargeBlock& operator=(RefuseNextLargeBlock const&) = delete;

    // Whether an allocation has been refused, so that a test knows its
    // failure came where it meant it to.
    bool Refused() const;
};
