// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/TGraphic.h"

#include <QImage>

// An icon: the first image of an icon file, read with Qt's reader.
class TIcon : public TGraphic {
public:
    int32_t Width() const override { return m_image.width(); }
    int32_t Height() const override { return m_image.height(); }

    // Fails with "Cannot open file <name>", "Icon image is not valid" or as too
    // large; on failure the icon is unchanged.
    void LoadFromFile(std::string const& fileName) override;

    QImage ToImage() const override { return m_image; }

private:
    QImage m_image;
};
