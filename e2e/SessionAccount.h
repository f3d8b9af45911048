// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"

#include <filesystem>
#include <optional>
#include <string>

// The account a desktop session of the test's own runs as: "nobody" when the
// test runs as root (as CI does), for a compositor that refuses root or
// should not have it, and nothing, the test's own account, otherwise.
// Throws EndToEndFailure, naming `compositor` (what needs it), when root
// finds no such account.
std::optional<Account> SessionAccount(std::string const& compositor);

// Hands `path` to `account`, when there is one, as the session's own.
void Own(std::filesystem::path const& path, std::optional<Account> const& account);

// A copy of the installed `tree` in the session's folder, made once: the
// session's account may not reach into the test's own folders (a clone
// under root's home).
std::filesystem::path ReachableCopy(std::filesystem::path const& tree, std::filesystem::path const& sessionFolder);
