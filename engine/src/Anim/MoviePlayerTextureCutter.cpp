/*
 * Cuts numbered frames out of one decoded sheet and makes a texture of each. CutSheet checks the
 * sizes, gives the sheet pixels of its own and reuses a single cutter: Cut copies a frame into the
 * cutter's rows, and Image makes a separate picture from them for the texture. Each successful Cut
 * overwrites the frame before it, so Image has to be called in between.
 */
#include "Anim/MoviePlayerTextureCutter.h"

#include "Core/Util/Log.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Texture.h"

#include <algorithm>
#include <cstring>

bool MoviePlayerTextureCutter::Cut(const ImageBuffer& sheet, int frameWidth, int frameHeight, int frame)
{
    // Widened so that the product of frame height and frame row below cannot overflow int.
    const long long sheetWidth = sheet.width;
    const long long sheetHeight = sheet.height;
    // These tests also make perRow at least 1, so the division and the remainder below are
    // defined.
    if (sheet.bytesPerPixel <= 0 || frameWidth <= 0 || frameHeight <= 0 || frame < 0 || frameWidth > sheetWidth
        || frameHeight > sheetHeight)
        return false;
    const long long perRow = sheetWidth / frameWidth;
    const long long column = frame % perRow;
    const long long frameRow = frame / perRow;
    // The bottom pixel row is stored first, so frame rows are counted back from the end. In a 256
    // × 128 sheet of 64 × 64 frames, frame 5 is in column 1 of frame row 1 and starts at pixel row
    // 128 − 64 × 2 = 0; frame 8 would start at −64 and is refused.
    const long long firstRow = sheetHeight - static_cast<long long>(frameHeight) * (frameRow + 1);
    if (firstRow < 0)
        return false;
    const std::uint8_t* pixels = sheet.data();
    if (!pixels)
        return false;

    // Nothing is written before this point, so a refused frame leaves the previous one whole.
    width = frameWidth;
    height = frameHeight;
    bytesPerPixel = sheet.bytesPerPixel;
    pixelType = sheet.pixelType;
    hasAlpha = sheet.hasAlpha;
    const std::size_t rowBytes = static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(bytesPerPixel);
    const std::size_t sheetRowBytes = static_cast<std::size_t>(sheetWidth) * static_cast<std::size_t>(bytesPerPixel);
    rows.resize(rowBytes * static_cast<std::size_t>(frameHeight));
    for (int row = 0; row < frameHeight; ++row) {
        // The sheet's rows are taken as tightly packed. At 4 bytes per pixel, column 1 of 64-pixel
        // frames begins 256 bytes into its row.
        const std::uint8_t* from = pixels + static_cast<std::size_t>(firstRow + row) * sheetRowBytes
                                   + static_cast<std::size_t>(column) * rowBytes;
        std::memcpy(rows.data() + static_cast<std::size_t>(row) * rowBytes, from, rowBytes);
    }
    return true;
}

ImageBuffer MoviePlayerTextureCutter::Image() const
{
    ImageBuffer image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.bytesPerPixel = bytesPerPixel;
    image.pixelType = pixelType;
    image.hasAlpha = hasAlpha;
    image.pixels = rows;
    return image;
}

std::vector<std::unique_ptr<Render::Texture>> CutSheet(const std::string& path, int frameWidth, int frameHeight,
                                                       int first, int last)
{
    std::vector<std::unique_ptr<Render::Texture>> frames;
    // The sheet is decoded into the shared scratch area: keep it ours until the last frame is out.
    Render::ImageScratchLock lock = Render::lockImageScratch();
    ImageBuffer sheet;
    sheet.LoadFromFile(path);
    if (sheet.width == 0 || sheet.height == 0)
        return frames;
    if (frameWidth <= 0 || frameHeight <= 0 || frameWidth > static_cast<int>(sheet.width)
        || frameHeight > static_cast<int>(sheet.height) || sheet.bytesPerPixel <= 0) {
        logError("Animation sheet " + path + ": frames of " + std::to_string(frameWidth) + " x "
                 + std::to_string(frameHeight) + " do not fit the picture");
        return frames;
    }
    // The sheet's own copy: each texture upload below goes through the scratch area too.
    sheet.takePixels();
    // Partial columns and rows do not count: a 200 × 130 sheet of 64 × 64 frames has 3 × 2 = 6.
    const int available = static_cast<int>((sheet.width / frameWidth) * (sheet.height / frameHeight));
    if (first < 0 || last >= available) {
        logError("Animation sheet " + path + ": frames " + std::to_string(first) + " to " + std::to_string(last)
                 + " are not all in the picture (it has " + std::to_string(available) + ")");
        // The range is trimmed, not refused: of 6 frames, 4 to 9 becomes 4 to 5. A range wholly
        // outside, such as 8 to 9, ends with first above last, and the loop does not run.
        first = std::max(first, 0);
        last = std::min(last, available - 1);
    }
    MoviePlayerTextureCutter cutter;
    for (int frame = first; frame <= last; ++frame) {
        if (!cutter.Cut(sheet, frameWidth, frameHeight, frame))
            continue;
        auto texture = std::make_unique<Render::Texture>();
        // No path: a reload would decode the whole sheet into this frame.
        texture->id = path + "#" + std::to_string(frame);
        texture->SetImage(cutter.Image());
        texture->Upload(true);
        frames.push_back(std::move(texture));
    }
    return frames;
}
