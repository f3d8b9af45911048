// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

// A picture as a view that shows it reduced gets it (TGraphic::PreviewImage):
// Pixels, each standing for a square of Scale x Scale pixels of the Whole
// picture, as a JPEG decoded at a reduced scale gives them. Where a side of
// the whole picture is no multiple of Scale, the squares at one end of it
// reach past the picture and their pixels stand only for the part inside:
// the whole picture starts Offset pixels into the first square (0 when the
// squares reaching past it are the last, at the right and bottom).
struct PreviewPicture {
    QImage Pixels;
    QSize Whole;
    int Scale = 1;
    QPoint Offset;

    // A picture of whole pixels as its own preview.
    static PreviewPicture Of(QImage image)
    {
        QSize const size = image.size();
        return { std::move(image), size, 1, {} };
    }
};
