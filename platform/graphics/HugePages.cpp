// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/HugePages.h"

#include <cstdint>
#include <limits>

#include <sys/mman.h>

namespace {

constexpr std::size_t HugePage = std::size_t { 2 } << 20;
constexpr std::size_t CacheLine = 64;

}

void AskForHugePages(void* start, std::size_t bytes)
{
    auto const first = (reinterpret_cast<std::uintptr_t>(start) + HugePage - 1) & ~(HugePage - 1);
    std::uintptr_t const end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(HugePage - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

HugePageBlock TakeHugePageBlock(std::size_t bytes)
{
    if (bytes < HugePage / 2) {
        constexpr std::align_val_t alignment { CacheLine };
        return HugePageBlock(static_cast<uchar*>(::operator new[](bytes, alignment)), FreeHugePageBlock { alignment });
    }
    std::size_t const whole = (bytes + HugePage - 1) & ~(HugePage - 1);
    constexpr std::align_val_t alignment { HugePage };
    HugePageBlock block(static_cast<uchar*>(::operator new[](whole, alignment)), FreeHugePageBlock { alignment });
    AskForHugePages(block.get(), whole);
    return block;
}

QImage TakeHugePageImage(int width, int height, QImage::Format format)
{
    // Rows start on four bytes, as the toolkit's own pictures' rows do.
    qsizetype const stride = (qsizetype { width } * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    if (width <= 0 || height <= 0 || stride > std::numeric_limits<qsizetype>::max() / height)
        return {};
    std::unique_ptr<HugePageBlock> block;
    try {
        block = std::make_unique<HugePageBlock>(TakeHugePageBlock(static_cast<std::size_t>(stride * height)));
    } catch (std::bad_alloc const&) {
        return {};
    }
    QImage image(block->get(), width, height, stride, format, [](void* owner) { delete static_cast<HugePageBlock*>(owner); }, block.get());
    // The picture frees the block once its last copy goes; a null one (a size
    // beyond the toolkit's bounds) never takes it, and it is freed here.
    if (!image.isNull())
        block.release();
    return image;
}
