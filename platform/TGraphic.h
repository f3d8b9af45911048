#pragma once

#include <QImage>

#include <cstdint>
#include <string>

// A picture held in memory: a bitmap, an icon, compressed JPEG data, ...
class TGraphic {
public:
    virtual ~TGraphic() = default;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }

    // Reads the graphic from a file; throws Exception with the text to show.
    virtual void LoadFromFile(std::string const& fileName) = 0;

    // The graphic as pixels, for showing and for conversion to a bitmap.
    // QImage shares its data, so a graphic that already holds pixels hands
    // them out without a copy. A graphic that decodes on demand may throw on
    // the first call; TPicture makes that call while loading.
    virtual QImage ToImage() const = 0;
};
