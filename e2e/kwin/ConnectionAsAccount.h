// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"

#include <optional>
#include <string>

#include <sys/types.h>

// A connection to the Wayland compositor at `socketPath` (a full path) that
// the compositor takes as `account`'s own, when one is given: made by a
// process of the test's that runs as the account, and handed back to the
// test. The connection is the caller's to close.
//
// KWin offers its privileged protocols (the fake input) only to a client
// whose program it can name, by reading the link /proc/PID/exe of the
// process that connected, and reads it once the client first asks for the
// globals; the session's account may not read that link of a process of
// root's. So the process that connected stays until this object goes, by
// when the caller has had the globals. It leaves nothing on the connection
// but the display.
class ConnectionAsAccount {
public:
    // Throws EndToEndFailure when the connection cannot be made.
    ConnectionAsAccount(std::string const& socketPath, std::optional<Account> const& account);
    // Lets the process that connected end.
    ~ConnectionAsAccount();
    ConnectionAsAccount(ConnectionAsAccount const&) = delete;
    ConnectionAsAccount& operator=(ConnectionAsAccount const&) = delete;

    int Descriptor() const { return m_connection; }

private:
    // Lets the process that connected end, and waits for it.
    void Release();

    int m_connection = -1;
    // The connecting process, and the test's end of the channel it waits on.
    pid_t m_process = 0;
    int m_channel = -1;
};
