// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/SessionAccount.h"

#include "e2e/EndToEndFailure.h"

#include <pwd.h>
#include <unistd.h>

// Settles which account a desktop session runs under and makes the test's files usable by it. A
// run without root yields no account, which turns `Own` into a no-op; root gets the ids of
// "nobody".
std::optional<Account> SessionAccount(std::string const& compositor)
{
    if (geteuid() != 0)
        return std::nullopt;
    passwd const* const nobody = getpwnam("nobody");
    if (!nobody)
        throw EndToEndFailure("run by root, the test needs the account \"nobody\" for " + compositor);
    return Account { nobody->pw_uid, nobody->pw_gid };
}

void Own(std::filesystem::path const& path, std::optional<Account> const& account)
{
    // `chown` changes this one path, not what a folder holds, so each path needs its own call.
    if (account && chown(path.c_str(), account->Uid, account->Gid) != 0)
        throw EndToEndFailure("cannot hand " + path.string() + " to the session's account");
}

std::filesystem::path ReachableCopy(std::filesystem::path const& tree, std::filesystem::path const& sessionFolder)
{
    std::filesystem::path const copy = sessionFolder / "installed";
    // A copy already there is returned as it is, without comparing it with `tree`.
    if (!std::filesystem::exists(copy))
        std::filesystem::copy(tree, copy, std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    return copy;
}
