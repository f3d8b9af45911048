// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/wayland/SwayIpc.h"

#include "e2e/EndToEndFailure.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Every message, either way, starts with the magic and then the payload's
// length and the message's number, in the machine's own byte order.
constexpr char Magic[] = { 'i', '3', '-', 'i', 'p', 'c' };
// Magic has no terminating zero, so this is 6 + 2 * 4 = 14 bytes.
constexpr std::size_t HeaderSize = sizeof Magic + 2 * sizeof(std::uint32_t);

// Long enough for a loaded machine and a sanitizer build; the compositor
// answers in milliseconds.
constexpr int AnswerPatienceMs = 10000;

}

SwayIpc::SwayIpc(std::string const& socketPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero too, so a path that fills sun_path exactly is
    // refused as well; the copy below then always fits.
    if (socketPath.size() >= sizeof address.sun_path)
        throw EndToEndFailure("sway's IPC socket path is too long: " + socketPath);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0 || connect(m_socket, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        // Read before close, which may set errno anew. The socket is closed here because the
        // destructor does not run after a throw from the constructor.
        std::string const reason = std::strerror(errno);
        if (m_socket >= 0)
            close(m_socket);
        throw EndToEndFailure("cannot connect to sway's IPC socket " + socketPath + ": " + reason);
    }
}

SwayIpc::~SwayIpc()
{
    close(m_socket);
}

// One question at a time: this blocks until the whole reply is in, and Receive holds the reply's
// number against the one just sent.
QJsonDocument SwayIpc::Ask(Message message, std::string const& payload)
{
    Send(message, payload);
    std::string const reply = Receive(message);
    QJsonParseError error {};
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(reply), &error);
    if (error.error != QJsonParseError::NoError)
        throw EndToEndFailure("sway's IPC answered no JSON: " + reply.substr(0, 200));
    return document;
}

void SwayIpc::Run(std::string const& command)
{
    // One result for each command of the line.
    for (QJsonValue const result : Ask(Message::RunCommand, command).array()) {
        // A result without a "success" member reads as false and so counts as refused. The first
        // refusal throws, though other commands of the same line may have taken effect.
        if (!result.toObject().value("success").toBool()) {
            throw EndToEndFailure("sway refused \"" + command + "\": " + result.toObject().value("error").toString().toStdString());
        }
    }
}

// Header and payload go out as one run of bytes: "focus" as RunCommand is the magic, the length 5,
// the number 0 and the five letters, 19 bytes in all.
void SwayIpc::Send(Message message, std::string const& payload)
{
    std::string bytes(Magic, sizeof Magic);
    auto const length = static_cast<std::uint32_t>(payload.size());
    auto const number = static_cast<std::uint32_t>(message);
    bytes.append(reinterpret_cast<char const*>(&length), sizeof length);
    bytes.append(reinterpret_cast<char const*>(&number), sizeof number);
    bytes += payload;
    for (std::size_t sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL turns a write to a closed socket into an error to throw; without it SIGPIPE
        // would end the test. A stream socket may take only part of the bytes, so the loop goes on
        // from where the last send stopped.
        ssize_t const count = send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw EndToEndFailure(std::string("cannot write to sway's IPC socket: ") + std::strerror(errno));
        sent += static_cast<std::size_t>(count);
    }
}

// Reads the fixed-size header first, as only its length field tells where the payload ends.
std::string SwayIpc::Receive(Message message)
{
    auto readExactly = [this](std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t got = 0; got < size;) {
            pollfd ready { m_socket, POLLIN, 0 };
            // The patience starts afresh with each wait for more bytes, so it limits a silence and
            // not the whole reply.
            if (poll(&ready, 1, AnswerPatienceMs) == 0)
                throw EndToEndFailure("sway did not answer on its IPC socket within 10 s");
            ssize_t const count = recv(m_socket, bytes.data() + got, size - got, 0);
            if (count < 0 && errno == EINTR)
                continue;
            // Zero means that the other end has closed the connection; a stream has no empty
            // messages.
            if (count <= 0)
                throw EndToEndFailure("sway closed its IPC socket");
            got += static_cast<std::size_t>(count);
        }
        return bytes;
    };
    std::string const header = readExactly(HeaderSize);
    std::uint32_t length = 0;
    std::uint32_t number = 0;
    // Copied out, since the bytes of a string need not be aligned for a 32-bit number.
    std::memcpy(&length, header.data() + sizeof Magic, sizeof length);
    std::memcpy(&number, header.data() + sizeof Magic + sizeof length, sizeof number);
    // Checked before the payload is read, so that the length from a header that does not belong to
    // the answer is never waited for.
    if (header.compare(0, sizeof Magic, Magic, sizeof Magic) != 0 || number != static_cast<std::uint32_t>(message))
        throw EndToEndFailure("sway's IPC answered something else than was asked");
    return readExactly(length);
}
