// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <utility>

// The base of every error the program raises on purpose. The message is owned
// here (UTF-8) and is the text the error box shows.
class Exception : public std::exception {
public:
    explicit Exception(std::string message)
        : m_message(std::move(message))
    {
    }

    char const* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// A file could not be opened or read.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A picture file's content is not a picture its reader understands, or is too large.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
