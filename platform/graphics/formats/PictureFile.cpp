// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/PictureFile.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/HugePages.h"
#include "platform/graphics/formats/PictureLimits.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void CannotOpen(std::string const& fileName)
{
    throw EFOpenError("Cannot open file " + fileName);
}

}

std::unique_ptr<QFile> OpenPictureFile(std::string const& fileName)
{
    // The name is checked before opening, so no device is ever opened, and the
    // open descriptor again, in case the name was replaced in between. A FIFO
    // opened without O_NONBLOCK would wait for a writer.
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        CannotOpen(fileName);
    int const descriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        CannotOpen(fileName);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        CannotOpen(fileName);
    }
    if (status.st_size > MaxPictureFileBytes) {
        ::close(descriptor);
        throw EInvalidGraphic("Picture file is too large (" + std::to_string(status.st_size) + " bytes)");
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        CannotOpen(fileName);
    }
    return file;
}

QByteArray ReadPictureFile(std::string const& fileName)
{
    return ReadPictureFile(*OpenPictureFile(fileName), fileName);
}

QByteArray ReadPictureFile(QFile& file, std::string const& fileName)
{
    // Reads no more than the bound allows, even if the file has grown since
    // it was opened.
    qint64 const size = std::min<qint64>(file.size(), MaxPictureFileBytes);
    QByteArray data(size, Qt::Uninitialized);
    // A file of several megabytes is read into fresh memory.
    AskForHugePages(data.data(), static_cast<std::size_t>(data.size()));
    qint64 done = 0;
    while (done < size) {
        qint64 const got = file.read(data.data() + done, size - done);
        if (got < 0)
            CannotOpen(fileName);
        if (got == 0)
            break;
        done += got;
    }
    data.truncate(done);
    return data;
}
