// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <new>

// The system maps fresh memory a page at a time as it is first written, and
// each fault is a trip into the kernel: the few megabytes of a picture file,
// of a board's tiles or of its paint buffer cost more in faults than in
// writing them. In whole huge pages (2 MB) they take a few trips. A system
// without huge pages keeps small pages, and only the speed differs.

// Asks for the huge pages that lie wholly inside the `bytes` bytes at `start`,
// before they are first written.
void AskForHugePages(void* start, std::size_t bytes);

struct FreeHugePageBlock {
    std::align_val_t Alignment;
    void operator()(uchar* bytes) const { ::operator delete[](bytes, Alignment); }
};
using HugePageBlock = std::unique_ptr<uchar[], FreeHugePageBlock>;

// Uninitialised memory of at least `bytes` bytes, starting on a cache line.
// A block of half a huge page or more starts on a huge page and is rounded up
// to whole huge pages, all of them asked for: it may keep up to one huge page
// more memory than asked for (a block of 1 MB keeps 2 MB).
HugePageBlock TakeHugePageBlock(std::size_t bytes);

// A `width` x `height` picture of `format` whose pixels are such a block,
// freed with the picture's last copy; a null picture when the memory or the
// toolkit's bounds refuse it.
QImage TakeHugePageImage(int width, int height, QImage::Format format);
