#pragma once
// Image decoders take bytes: each input is decoded header-only and then whole, into a buffer of
// 1024 x 1024 pixels (a larger picture must be refused, never written past the end).
#include "FuzzSupport.h"
#include "Render/Images/Loaders/DecodedImage.h"

#include <vector>

namespace fuzz {

template <class Decode>
void decodeTwice(Decode decode)
{
    setUp();
    static std::vector<std::uint8_t> pixels(1024 * 1024 * 4);
    Render::DecodedImage image;
    std::string error;
    decode(Render::DecodeTarget{}, image, error);
    decode(Render::DecodeTarget{pixels.data(), pixels.size()}, image, error);
}

} // namespace fuzz
