// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Stops the run with `promise` on stderr unless `kept`. The fuzzer records the
// input; the regression test fails.
void Require(bool kept, char const* promise);

// Whether decoding `data` would be allowed by the program's bound but is too
// large to fuzz quickly: a picture of a few megapixels decodes in tens of
// milliseconds, one at the bound in seconds, and the code paths are the same.
// Sizes above the bound are kept, as their refusal is what is tested. The
// size is what the file claims, read the way the loaders read it.
bool IsTooLargeToFuzz(std::span<uint8_t const> data);

// Whether two pictures hold the same pixels: the same size, format, colour
// table and bytes in every row, the padding after a row's last pixel aside.
// QImage's own comparison looks indexes up in the colour table unchecked, so
// it reads past a table shorter than the indexes a file holds.
bool SamePixels(QImage const& one, QImage const& other);

// Fills at least `bytes` of fresh heap memory with a pattern and frees it, so
// that memory handed out next is likely to hold the pattern rather than zeros.
void ScribbleFreedMemory(std::size_t bytes);

// One scratch file that every input is written to, reachable under several
// names (symbolic links), so the loaders see one content with each extension.
class ScratchPicture {
public:
    ScratchPicture();

    // Replaces the file's content.
    void Write(std::span<uint8_t const> data) const;

    // The file under the name "picture.<extension>" ("picture" when empty).
    std::string Path(std::string const& extension) const;

private:
    QTemporaryDir m_dir;
    std::string m_file;
};
