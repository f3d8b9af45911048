// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>

#include <memory>
#include <string>

// Picture files are read only when they are regular files. A directory, a FIFO,
// a device or a file that cannot be read fails with "Cannot open file <name>",
// so loading never blocks or reads without end. A file longer than
// MaxPictureFileBytes fails with "Picture file is too large (<n> bytes)"
// before anything is read.

// The file, open for reading.
std::unique_ptr<QFile> OpenPictureFile(std::string const& fileName);

// The whole content of the file.
QByteArray ReadPictureFile(std::string const& fileName);

// The whole content of `file`, opened by OpenPictureFile from `fileName`.
QByteArray ReadPictureFile(QFile& file, std::string const& fileName);
