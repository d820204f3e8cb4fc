/*
 * Chooses between measuring a picture and decoding it in full, for any decoder with the
 * ImageDecoder signature. Measuring passes an empty target and so needs no lock.
 */
#include "Render/Images/Loaders/DecodedImage.h"

#include "Core/Util/Log.h"
#include "Render/Images/ImageScratch.h"

namespace Render {

void decodeFileInto(const std::uint8_t* data, std::size_t size, ImageDecoder decode, ImageBuffer* record,
                    const std::string& path, ImageInfo* info)
{
    DecodedImage image;
    std::string error;
    if (info != nullptr) {
        if (decode(data, size, DecodeTarget{}, image, error))
            describeInfo(*info, image);
        else
            logError("Can't load texture " + path + ". " + error);
        return;
    }
    if (record == nullptr)
        return;
    // This hold ends on return, so a caller that goes on to use the pixels must already hold the
    // lock itself.
    ImageScratchLock lock = lockImageScratch();
    if (decode(data, size, DecodeTarget{scratchImage(), scratchSize()}, image, error)) {
        describeImage(*record, image);
    } else {
        logError("Can't load texture " + path + ". " + error);
        record->clearPicture();
    }
}

} // namespace Render
