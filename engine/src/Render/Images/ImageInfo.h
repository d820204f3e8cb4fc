#pragma once
// What measuring a picture yields without decoding it: the record of the image-size cache.
#include <string>

namespace Render {

struct ImageInfo
{
    std::string name;
    int width = 0;
    int height = 0;
    bool alpha = false;
};

} // namespace Render
