// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/kwin/KWinScreenshots.h"

#include "e2e/EndToEndFailure.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Long enough for a loaded machine; KWin answers in milliseconds.
constexpr int PixelsPatienceMs = 10000;

// Both ends of a pipe, closed when it goes.
class Pipe {
public:
    // O_CLOEXEC keeps both ends from being inherited by programs the test starts.
    Pipe()
    {
        if (pipe2(m_ends, O_CLOEXEC) != 0)
            throw EndToEndFailure("cannot make a pipe for a screenshot");
    }
    ~Pipe()
    {
        // Does nothing when Grab has closed this end already.
        CloseWritingEnd();
        close(m_ends[0]);
    }
    Pipe(Pipe const&) = delete;
    Pipe& operator=(Pipe const&) = delete;

    int WritingEnd() const { return m_ends[1]; }
    void CloseWritingEnd()
    {
        if (m_ends[1] >= 0)
            close(m_ends[1]);
        // Marks the end as closed. A second close of the same number could hit a descriptor opened
        // since.
        m_ends[1] = -1;
    }
    // Reads exactly `size` bytes; throws when they do not come in time.
    QByteArray Read(qsizetype size) const
    {
        QByteArray bytes(size, Qt::Uninitialized);
        // A pipe delivers a picture in pieces, so each read continues where the last one stopped.
        // The time limit applies to each wait for more bytes, not to the whole picture.
        for (qsizetype got = 0; got < size;) {
            pollfd ready { m_ends[0], POLLIN, 0 };
            if (poll(&ready, 1, PixelsPatienceMs) == 0)
                throw EndToEndFailure("KWin sent no screenshot's pixels within 10 s");
            ssize_t const count = read(m_ends[0], bytes.data() + got, static_cast<std::size_t>(size - got));
            if (count < 0 && errno == EINTR)
                continue;
            // A count of 0 means the stream ended before the picture was complete.
            if (count <= 0)
                throw EndToEndFailure("KWin's screenshot ended after " + std::to_string(got) + " of " + std::to_string(size) + " bytes");
            got += count;
        }
        return bytes;
    }

private:
    int m_ends[2] = { -1, -1 };
};

}

KWinScreenshots::KWinScreenshots(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

QImage KWinScreenshots::Grab(QRect area)
{
    Pipe pipe;
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea");
    // The types decide the D-Bus signature: the position goes as signed and the size as unsigned
    // 32-bit numbers, hence the casts.
    call << area.x() << area.y() << static_cast<uint>(area.width()) << static_cast<uint>(area.height())
         << QVariantMap { { "native-resolution", true } } << QVariant::fromValue(QDBusUnixFileDescriptor(pipe.WritingEnd()));
    // KWin answers with the picture's layout, then writes its pixels.
    QDBusMessage const reply = m_bus.call(call);
    pipe.CloseWritingEnd();
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw EndToEndFailure("KWin took no screenshot: " + reply.errorMessage().toStdString());
    // A reply without arguments yields an empty map here, which the check below refuses.
    QVariantMap const layout = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    int const width = layout.value("width").toInt();
    int const height = layout.value("height").toInt();
    int const stride = layout.value("stride").toInt();
    auto const format = static_cast<QImage::Format>(layout.value("format").toInt());
    // Missing keys read as 0 or as empty text, so an incomplete layout is refused too. The stride
    // counts bytes per row, and a row of `width` pixels has at least that many in the formats
    // expected here.
    if (layout.value("type").toString() != "raw" || width <= 0 || height <= 0 || stride < width) {
        throw EndToEndFailure("KWin's screenshot is no raw picture: type \"" + layout.value("type").toString().toStdString()
            + "\", " + std::to_string(width) + "x" + std::to_string(height));
    }
    // The stride is widened before the multiplication, so the product is not computed in int. A
    // picture 1280 wide and 800 high at 4 bytes a pixel has a stride of 5120 and takes 4,096,000
    // bytes.
    QByteArray const pixels = pipe.Read(static_cast<qsizetype>(stride) * height);
    // Passing the stride lets rows carry padding after their last pixel.
    QImage const image(reinterpret_cast<uchar const*>(pixels.constData()), width, height, stride, format);
    return image.convertToFormat(QImage::Format_RGB32);
}
