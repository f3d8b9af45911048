// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/kwin/ConnectionAsAccount.h"

#include "e2e/EndToEndFailure.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Long enough for a loaded machine; the compositor answers in milliseconds.
constexpr int AnswerPatienceMs = 10000;

// The Wayland display's object, and the one new object of a sync request,
// whose number the compositor frees again (delete_id) once it has answered.
constexpr std::uint32_t DisplayObject = 1;
constexpr std::uint32_t CallbackObject = 2;
constexpr std::uint32_t SyncRequest = 0;
// A message's second word: its size in bytes, and its number in its interface.
constexpr std::uint32_t SizeAndOpcode(std::uint32_t size, std::uint32_t opcode)
{
    return size << 16 | opcode;
}

int Connect(std::string const& socketPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    int const connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection >= 0 && connect(connection, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        close(connection);
        return -1;
    }
    return connection;
}

// Sends the display's sync request and reads its two answers: the callback's
// done and the display's delete_id, three words each.
bool Sync(int connection)
{
    std::array<std::uint32_t, 3> const sync { DisplayObject, SizeAndOpcode(12, SyncRequest), CallbackObject };
    if (write(connection, sync.data(), sizeof sync) != static_cast<ssize_t>(sizeof sync))
        return false;
    std::array<std::uint32_t, 6> answers {};
    std::size_t got = 0;
    while (got < sizeof answers) {
        pollfd ready { connection, POLLIN, 0 };
        if (poll(&ready, 1, AnswerPatienceMs) <= 0)
            return false;
        ssize_t const count = read(connection, reinterpret_cast<char*>(answers.data()) + got, sizeof answers - got);
        if (count <= 0)
            return false;
        got += static_cast<std::size_t>(count);
    }
    return answers[0] == CallbackObject && answers[3] == DisplayObject && answers[5] == CallbackObject;
}

// A message of one byte that carries one file descriptor.
struct DescriptorMessage {
    DescriptorMessage()
    {
        Header.msg_iov = &Data;
        Header.msg_iovlen = 1;
        Header.msg_control = Control;
        Header.msg_controllen = sizeof Control;
    }
    DescriptorMessage(DescriptorMessage const&) = delete;
    DescriptorMessage& operator=(DescriptorMessage const&) = delete;

    char Byte = 0;
    iovec Data { &Byte, 1 };
    alignas(cmsghdr) char Control[CMSG_SPACE(sizeof(int))] {};
    msghdr Header {};
};

void SendDescriptor(int channel, int descriptor)
{
    DescriptorMessage message;
    cmsghdr* const header = CMSG_FIRSTHDR(&message.Header);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
    sendmsg(channel, &message.Header, 0);
}

int ReceiveDescriptor(int channel)
{
    DescriptorMessage message;
    if (recvmsg(channel, &message.Header, MSG_CMSG_CLOEXEC) <= 0)
        return -1;
    cmsghdr const* const header = CMSG_FIRSTHDR(&message.Header);
    if (!header || header->cmsg_type != SCM_RIGHTS)
        return -1;
    int descriptor = -1;
    std::memcpy(&descriptor, CMSG_DATA(header), sizeof(int));
    return descriptor;
}

}

ConnectionAsAccount::ConnectionAsAccount(std::string const& socketPath, std::optional<Account> const& account)
{
    if (!account) {
        m_connection = Connect(socketPath);
        if (m_connection < 0)
            throw EndToEndFailure("cannot connect to the compositor at " + socketPath + ": " + std::strerror(errno));
        return;
    }
    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        throw EndToEndFailure("cannot make a channel to the connecting process");
    m_process = fork();
    if (m_process == 0) {
        // Only system calls from here: the test has threads, whose locks a
        // forked process may find held.
        close(channel[0]);
        // A process whose account changed is no longer dumpable, and its
        // /proc/PID/exe is then root's alone: it is made dumpable again.
        if (setgroups(0, nullptr) != 0 || setgid(account->Gid) != 0 || setuid(account->Uid) != 0
            || prctl(PR_SET_DUMPABLE, 1) != 0)
            _exit(1);
        int const connection = Connect(socketPath);
        if (connection < 0 || !Sync(connection))
            _exit(1);
        SendDescriptor(channel[1], connection);
        // Until the test closes its end.
        char byte = 0;
        while (read(channel[1], &byte, 1) > 0) {
        }
        _exit(0);
    }
    close(channel[1]);
    m_channel = channel[0];
    m_connection = m_process > 0 ? ReceiveDescriptor(m_channel) : -1;
    if (m_connection < 0) {
        Release();
        throw EndToEndFailure("the compositor at " + socketPath + " took no connection from a process of the session's account");
    }
}

ConnectionAsAccount::~ConnectionAsAccount()
{
    Release();
}

void ConnectionAsAccount::Release()
{
    if (m_channel >= 0)
        close(m_channel);
    int status = 0;
    if (m_process > 0)
        waitpid(m_process, &status, 0);
    m_channel = -1;
    m_process = 0;
}
