// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

// A home of the test program's own for as long as it lives: a fresh folder
// that HOME and the XDG configuration, cache, data, state and runtime folders
// point into, so that nothing a test does (the file dialog's history, a
// session bus the toolkit starts) reaches the user's own home. Programs the
// test starts inherit it. Made before the application object, removed with
// everything in it at the end.
class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(PrivateHome const&) = delete;
    PrivateHome& operator=(PrivateHome const&) = delete;

    std::filesystem::path const& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
