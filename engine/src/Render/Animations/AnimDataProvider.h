#pragma once
// Streaming frames stored as JPEG pairs, a colour picture and a grey alpha picture per frame:
// either in the folder path + "_anim/" (packs first, then disk) or at the root of the zip archive
// path + ".anim". Both hold "index.xml":
//   <Frames count="" frameWidth="" frameHeight="" fpsFactor="">
//     <frame name="" innerX="" innerY="" width="" height=""/> ...
// and, per frame, name + "c.jpg" and name + "a.jpg". innerY is measured from the frame's top.
//
// Load reads every frame's compressed bytes; only the frame on show is decoded, when it changes.
#include "Render/Animations/AnimationDataProvider.h"

#include <vector>

namespace Render {

class AnimDataProvider : public Detail::AnimationDataProvider
{
public:
    // Reads "index.xml"; a missing or damaged one is logged and gives no frames.
    explicit AnimDataProvider(const std::string& path);

    void Load() override;
    void Unload() override;
    void DecodeFrame(int frame) override;
    void CopyFrameTo(int frame) override;
    bool isOpaqueAt(int frame, int x, int y) override;

    bool isLoaded() const { return loaded; }
    // How many frames were decoded since construction (for measurements).
    int decodeCount() const { return decodes; }

private:
    struct Frame : Detail::FrameGeometry
    {
        std::string name;
        std::vector<unsigned char> colourData;
        std::vector<unsigned char> alphaData;
    };

    void readIndex();
    // The index text, from the folder (or a pack) or the archive; readFrom names where, for the log.
    bool readIndexText(std::vector<char>& text, std::string& readFrom);
    void loadLocked();
    // Decodes the frame unless it is the one decoded last and its pixels are complete. Throws like
    // DecodeFrame for a frame number the archive does not have.
    const Frame& ensureDecoded(int frame);
    void decodeLocked(int frame);

    std::vector<Frame> frames;
    int decodedFrame = -1;
    bool loaded = false;
    int decodes = 0;
    std::vector<unsigned char> decodedPixels; // blue, green, red, alpha; bottom row first
    std::vector<unsigned char> alphaPixels;   // the grey alpha picture of the decoded frame
};

} // namespace Render
