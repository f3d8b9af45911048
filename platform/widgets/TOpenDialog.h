// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

// The dialog for choosing a file to open. Any file name may be typed, whether
// or not such a file exists.
class TOpenDialog {
public:
    // Pairs of description and mask separated by "|", shown in that order:
    // "Jpeg|*.jpg|bmp|*.bmp". One mask may list several patterns with ";".
    std::string Filter;
    // Appended to a chosen name that has no extension and names no existing
    // file: a typed "holiday" opens "holiday.jpg", an existing file named
    // "sky" opens as "sky". "jpg", ".jpg" and "*.jpg" all mean ".jpg".
    std::string DefaultExt;

    // Runs the dialog modally, owned by Application->ModalOwner(). Returns
    // false when the user cancels, leaving FileName as it was; else FileName is
    // the chosen file's absolute path. The owner has the focus back afterwards.
    bool Execute();

    // The last chosen file; the next Execute starts beside it.
    std::string const& FileName() const { return m_fileName; }
    void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }

private:
    std::string m_fileName;
};
