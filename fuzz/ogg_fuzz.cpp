// Ogg files (Vorbis sound, Theora video): opened and decoded to their end by the engine's decoder,
// with a playback clock that moves 40 ms per step so that frames are handed out and dropped.
#include "FuzzSupport.h"
#include "Auvo/OggDecoder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("fuzz.ogg", data, size);
    for (bool dropLateFrames : {false, true})
    {
        std::unique_ptr<Auvo::OggDecoder> decoder = Auvo::OggDecoder::Create(dropLateFrames, true);
        std::int64_t now = 0;
        decoder->SetClock([&now] { return now; });
        if (!decoder->Open(std::string("fuzz.ogg")))
            continue;
        decoder->GetVideoInfo();
        decoder->GetAudioFormat();
        // Every step reads 4096 bytes; a step cap guards against a decoder that never ends.
        for (std::size_t step = 0; step < size / 64 + 64 && !decoder->IsEOF(); ++step)
        {
            decoder->Decode();
            std::size_t bytes = 0;
            decoder->GetAudio(bytes);
            decoder->GetVideoFrame();
            now += 40;
        }
        decoder->GetVideoFrameNow();
    }
    return 0;
}
