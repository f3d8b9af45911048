// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonDocument>

#include <cstdint>
#include <string>

// A client of sway's IPC socket: the compositor's commands, and its state as
// JSON (the window tree, the input devices). Open from construction to
// destruction.
class SwayIpc {
public:
    // What is asked, as the IPC numbers its messages.
    enum class Message : std::uint32_t {
        RunCommand = 0,
        GetOutputs = 3,
        GetTree = 4,
        GetInputs = 100,
    };

    // Throws EndToEndFailure when `socketPath` cannot be reached.
    explicit SwayIpc(std::string const& socketPath);
    ~SwayIpc();
    SwayIpc(SwayIpc const&) = delete;
    SwayIpc& operator=(SwayIpc const&) = delete;

    // Sends `message` with `payload` and returns the reply. Throws
    // EndToEndFailure when the compositor does not answer.
    QJsonDocument Ask(Message message, std::string const& payload = "");
    // Runs `command` as a line of sway's configuration does ("[con_id=5]
    // focus"). Throws EndToEndFailure when sway refuses it.
    void Run(std::string const& command);

private:
    void Send(Message message, std::string const& payload);
    std::string Receive(Message message);

    int m_socket = -1;
};
