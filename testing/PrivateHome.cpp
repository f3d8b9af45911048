// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/PrivateHome.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

// Creates a folder and sets an environment variable to it, which the constructor repeats for each
// XDG subfolder once the home exists.
void Point(char const* variable, std::filesystem::path const& folder)
{
    std::filesystem::create_directories(folder);
    ::setenv(variable, folder.c_str(), 1);
}

}

PrivateHome::PrivateHome()
{
    // mkdtemp makes the folder readable by its owner alone, as a runtime
    // folder must be.
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-test-home-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a home folder for the test in " + pattern);
    m_path = pattern;
    ::setenv("HOME", m_path.c_str(), 1);
    Point("XDG_CONFIG_HOME", m_path / ".config");
    Point("XDG_CACHE_HOME", m_path / ".cache");
    Point("XDG_DATA_HOME", m_path / ".local/share");
    Point("XDG_STATE_HOME", m_path / ".local/state");
    ::setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
}

PrivateHome::~PrivateHome()
{
    // With an error code remove_all reports failure instead of throwing, which would terminate the
    // program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
