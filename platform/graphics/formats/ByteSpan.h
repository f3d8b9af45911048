// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstddef>
#include <span>

// A file's bytes held by Qt, as the readers take them.
inline std::span<unsigned char const> ByteSpan(QByteArray const& data)
{
    return { reinterpret_cast<unsigned char const*>(data.constData()), static_cast<std::size_t>(data.size()) };
}
