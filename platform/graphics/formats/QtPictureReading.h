// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QImage>

// Reads a picture with Qt's own reader for `format` ("bmp", "ico"). The size in
// the file's header is checked against the program's bound before any pixels
// are allocated; Qt's own allocation limit is raised to that bound, so the two
// agree on what loads. Content the reader does not understand fails with
// EInvalidGraphic(invalidText).
QImage ReadWithQt(QIODevice& file, char const* format, char const* invalidText);
