/*
 * Holds the state that one decoder carries between steps: the file, the shared Ogg page and
 * packet, and for each codec its stream, headers and waiting output. Data goes from sync through
 * page into the two stream states and from there, packet by packet, into the codecs.
 */
#pragma once
// The decoder over libogg, libvorbis and libtheora (see OggDecoder.h).
#include "Auvo/OggDecoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <memory>
#include <vector>

namespace Auvo {

class OggDecoderImpl : public OggDecoder
{
public:
    OggDecoderImpl(bool dropLateFrames, bool inMemory);
    ~OggDecoderImpl() override;

    bool Open(Core::FileStream* stream) override;
    bool Open(const std::string& path) override;
    bool HasVideo() const override { return theoraHeaders > 0; }
    bool HasAudio() const override { return vorbisHeaders > 0; }
    VideoInfo GetVideoInfo() const override;
    void GetFrameSize(int& width, int& height) const override;
    AudioFormat GetAudioFormat() const override;
    bool IsEOF() const override { return eof; }
    bool IsAudioEnded() const override;
    bool IsVideoEnded() const override;
    bool Decode() override;
    const unsigned char* GetAudio(std::size_t& size) override;
    const VideoFrame* GetVideoFrame() override;
    const VideoFrame* GetVideoFrameNow() override;

private:
    std::size_t readChunk();
    void queuePage();
    bool identifyStreams();
    bool readHeaders();
    void startTheora();
    void startVorbis();
    void ReadPage();
    void DecodeAudio();
    void DecodeVideo();
    void adjustPostProcessing();
    const VideoFrame* takeFrame();
    void close();

    // The stream being read, either the caller's or the one in ownedStream.
    Core::FileStream* stream = nullptr;
    std::unique_ptr<Core::FileStream> ownedStream;
    bool fileEnded = false;

    ogg_sync_state sync;
    ogg_page page;
    // Scratch for both codecs; its data belongs to the stream it came from and is used up before
    // the next packet is fetched.
    ogg_packet packet;

    ogg_stream_state theoraStream;
    th_info theoraInfo;
    th_comment theoraComment;
    th_setup_info* theoraSetup = nullptr;
    th_dec_ctx* theoraDecoder = nullptr;
    // Header packets accepted so far, 0 to 3; 0 also means that there is no such stream.
    int theoraHeaders = 0;

    ogg_stream_state vorbisStream;
    vorbis_info vorbisInfo;
    vorbis_comment vorbisComment;
    vorbis_dsp_state vorbisDsp;
    vorbis_block vorbisBlock;
    bool vorbisStarted = false;
    int vorbisHeaders = 0;

    bool started = false;
    bool videoReady = false;
    // The packet queue was empty at the last attempt; this means the end only together with
    // fileEnded.
    bool videoDrained = false;
    bool frameDecoded = false;
    double frameTime = 0.0;
    std::vector<unsigned char> audioBuffer;
    // Bytes of audioBuffer in use, a whole number of samples for all channels.
    std::size_t audioFill = 0;
    bool audioReady = false;
    bool audioDrained = false;
    int ppMax = 0;
    int ppLevel = 0;
    // Change of level due before the next video packet: -1, 0 or 1.
    int ppIncrement = 0;
    VideoFrame frame;
    bool eof = true;
};

} // namespace Auvo
