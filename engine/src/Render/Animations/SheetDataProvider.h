#pragma once
// Streaming frames cut from one sheet picture: the description path + ".xml" (disk) names the
// region of every frame in the picture path + ".png" (any picture form the image loader finds).
// The picture is decoded on Load and kept as the provider's own copy until Unload.
//
// Description: root "Frames" with "count", optional "frameWidth"/"frameHeight" and "fpsFactor";
// one "frame" per frame with "x", "y" (region in the picture, y from the top), "width", "height",
// "innerX", "innerY" (place in the full frame, y from the top) and, while no frame size is known
// yet, "frameWidth" and "frameHeight".
#include "Render/Animations/AnimationDataProvider.h"
#include "Render/Images/ImageBuffer.h"

namespace Render {

class SheetDataProvider : public Detail::AnimationDataProvider
{
public:
    // Reads the description; a missing or damaged one is logged and gives no frames.
    explicit SheetDataProvider(const std::string& path);

    void Load() override;
    void Unload() override;
    void DecodeFrame(int frame) override {}
    void CopyFrameTo(int frame) override;
    bool isOpaqueAt(int frame, int x, int y) override;

private:
    struct Frame : Detail::FrameGeometry
    {
        int x = 0;
        int y = 0;
    };

    void readDescription();
    void loadPicture();
    // The first byte of the frame's bottom row in the picture; null when the region is not inside it.
    const unsigned char* frameRow(const Frame& frame) const;

    std::vector<Frame> frames;
    ImageBuffer image;
};

} // namespace Render
