#pragma once
// PNG pictures through libpng: every PNG ends as 32-bit blue, green, red, alpha, bottom row first.
#include "Render/Images/Loaders/DecodedImage.h"

#include <string>

namespace Render {

// Decodes PNG bytes into target (rows bottom-up, 4 bytes per pixel). With no target pixels only
// the header is read. On failure returns false and sets error to the text of the log line
// ("Error while checking signature." and the like); target bytes may have been written.
bool decodePng(const std::uint8_t* data, std::size_t size, DecodeTarget target, DecodedImage& image,
               std::string& error);

// Loads path (packs first, then disk) into the scratch area and describes it in record; with info
// only its width, height and alpha flag (always true) are read into info. Failures are logged as
// "Can't load texture <path>. <reason>" and leave record without a picture.
void LoadPng(ImageBuffer* record, const std::string& path, ImageInfo* info = nullptr);

} // namespace Render
