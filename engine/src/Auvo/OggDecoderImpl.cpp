/*
 * Turns the bytes of an Ogg file into PCM blocks and Theora pictures, one small step at a time.
 * Open finds the streams, collects their headers, checks the sizes they state and then starts the
 * codecs. After that, Decode moves data from file to sync buffer, to pages, to a packet queue per
 * stream, and on into one waiting PCM block and one waiting frame. audioReady and videoReady are
 * the brakes: while one is set, its codec stands still until GetAudio or GetVideoFrame clears it.
 * The clock decides when a frame may leave, whether a late one is dropped and how much
 * post-processing is affordable.
 */
#include "Auvo/OggDecoderImpl.h"

#include "Core/Files/FileStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Auvo {

namespace {

constexpr std::size_t kChunkSize = 4096;
// Limits against headers that would make the decoder allocate without bound.
constexpr long kMaxSampleRate = 384000;
// With the sample rate limit this bounds the one-second PCM buffer of startVorbis: at most 384000
// * 8 * 2 = 6,144,000 bytes.
constexpr int kMaxChannels = 8;
constexpr unsigned kMaxFrameSide = 8192;

} // namespace

std::unique_ptr<OggDecoder> OggDecoder::Create(bool dropLateFrames, bool inMemory)
{
    return std::make_unique<OggDecoderImpl>(dropLateFrames, inMemory);
}

OggDecoderImpl::OggDecoderImpl(bool dropLateFrames, bool inMemory) : OggDecoder(dropLateFrames, inMemory)
{
    // These structures are made ready here rather than in Open, because close() clears them even
    // when Open never ran or failed halfway.
    ogg_sync_init(&sync);
    th_info_init(&theoraInfo);
    th_comment_init(&theoraComment);
    vorbis_info_init(&vorbisInfo);
    vorbis_comment_init(&vorbisComment);
}

OggDecoderImpl::~OggDecoderImpl() { close(); }

// The header counters and vorbisStarted tell what was really set up: a stream state holds nothing
// valid until identifyStreams has filled it, so it is cleared only with a nonzero counter. The
// Vorbis block and DSP state refer to vorbisInfo and therefore go before it. The owned file goes
// last, after everything fed from it.
void OggDecoderImpl::close()
{
    if (theoraDecoder)
        th_decode_free(theoraDecoder);
    theoraDecoder = nullptr;
    if (theoraSetup)
        th_setup_free(theoraSetup);
    theoraSetup = nullptr;
    if (theoraHeaders)
        ogg_stream_clear(&theoraStream);
    theoraHeaders = 0;
    th_comment_clear(&theoraComment);
    th_info_clear(&theoraInfo);
    if (vorbisStarted)
    {
        vorbis_block_clear(&vorbisBlock);
        vorbis_dsp_clear(&vorbisDsp);
    }
    vorbisStarted = false;
    if (vorbisHeaders)
        ogg_stream_clear(&vorbisStream);
    vorbisHeaders = 0;
    vorbis_comment_clear(&vorbisComment);
    vorbis_info_clear(&vorbisInfo);
    ogg_sync_clear(&sync);
    ownedStream.reset();
    stream = nullptr;
}

bool OggDecoderImpl::Open(const std::string& filePath)
{
    path = filePath;
    // inMemory matters only here; a stream passed in by the caller is read as it is.
    ownedStream = std::make_unique<Core::FileStream>(filePath, inMemory);
    Core::FileStream* own = ownedStream.get();
    return Open(own);
}

// The end of the file is noticed by a read that yields nothing, not by a short one: 5000 bytes
// come as 4096, 904 and then 0, and the third call sets fileEnded. A missing sync buffer counts as
// the end too.
std::size_t OggDecoderImpl::readChunk()
{
    char* buffer = ogg_sync_buffer(&sync, kChunkSize);
    const std::size_t got = buffer ? stream->read(buffer, kChunkSize) : 0;
    ogg_sync_wrote(&sync, static_cast<long>(got));
    if (got == 0)
        fileEnded = true;
    return got;
}

void OggDecoderImpl::queuePage()
{
    // Each stream takes only pages of its own serial number.
    if (theoraHeaders)
        ogg_stream_pagein(&theoraStream, &page);
    if (vorbisHeaders)
        ogg_stream_pagein(&vorbisStream, &page);
}

// An Ogg file starts with one beginning-of-stream page per logical stream, so the search is over
// at the first page without that flag. That page already belongs to a stream and is queued, or its
// header packets would be lost. Each first packet is offered to Theora, then to Vorbis; the first
// stream of each kind wins, and other streams are ignored from then on.
bool OggDecoderImpl::identifyStreams()
{
    for (;;)
    {
        if (readChunk() == 0)
            return theoraHeaders || vorbisHeaders; // the header phase reports the end of file
        int result;
        while ((result = ogg_sync_pageout(&sync, &page)) != 0)
        {
            if (result < 0)
                continue; // bytes skipped before the next page
            if (!ogg_page_bos(&page))
            {
                queuePage();
                return true;
            }
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            const bool gotPacket = ogg_stream_packetout(&test, &packet) == 1;
            if (gotPacket && !theoraHeaders && th_decode_headerin(&theoraInfo, &theoraComment, &theoraSetup, &packet) > 0)
            {
                // The struct copy hands the buffers inside test over to the member, so test must
                // not be cleared on this path; close() frees them.
                theoraStream = test;
                theoraHeaders = 1;
            }
            else if (gotPacket && !vorbisHeaders && vorbis_synthesis_headerin(&vorbisInfo, &vorbisComment, &packet) == 0)
            {
                vorbisStream = test;
                vorbisHeaders = 1;
            }
            else
                ogg_stream_clear(&test);
        }
    }
}

// Both codecs have three header packets, and identifyStreams has taken the first, so each counter
// runs from 1 to 3. Packets already queued are used first, then pages left in the sync buffer, and
// only then is the file read again. Stopping at exactly 3 leaves the first data packet in the
// queue for the decoding steps.
bool OggDecoderImpl::readHeaders()
{
    while ((theoraHeaders && theoraHeaders < 3) || (vorbisHeaders && vorbisHeaders < 3))
    {
        int result;
        while (theoraHeaders && theoraHeaders < 3 && (result = ogg_stream_packetout(&theoraStream, &packet)) != 0)
        {
            if (result < 0 || th_decode_headerin(&theoraInfo, &theoraComment, &theoraSetup, &packet) <= 0)
            {
                std::fputs("Error parsing Theora stream headers; corrupt stream?\n", stderr);
                return false;
            }
            ++theoraHeaders;
        }
        while (vorbisHeaders && vorbisHeaders < 3 && (result = ogg_stream_packetout(&vorbisStream, &packet)) != 0)
        {
            if (result < 0 || vorbis_synthesis_headerin(&vorbisInfo, &vorbisComment, &packet) != 0)
            {
                std::fputs("Error parsing Vorbis stream headers; corrupt stream?\n", stderr);
                return false;
            }
            ++vorbisHeaders;
        }
        // Checked again before another page is fetched, so that a file which ends right after its
        // headers is not reported as broken.
        if (!((theoraHeaders && theoraHeaders < 3) || (vorbisHeaders && vorbisHeaders < 3)))
            break;
        if (ogg_sync_pageout(&sync, &page) > 0)
            queuePage();
        else if (readChunk() == 0)
        {
            std::fputs("End of file while searching for codec headers.\n", stderr);
            return false;
        }
    }
    return true;
}

void OggDecoderImpl::startTheora()
{
    theoraDecoder = th_decode_alloc(&theoraInfo, theoraSetup);
    std::printf("Ogg logical stream %lx is Theora %dx%d %.02f fps", static_cast<unsigned long>(theoraStream.serialno),
                theoraInfo.frame_width, theoraInfo.frame_height,
                static_cast<double>(theoraInfo.fps_numerator) / theoraInfo.fps_denominator);
    switch (theoraInfo.pixel_fmt)
    {
    case TH_PF_420: std::printf(" 4:2:0 video\n"); break;
    case TH_PF_422: std::printf(" 4:2:2 video\n"); break;
    case TH_PF_444: std::printf(" 4:4:4 video\n"); break;
    default: std::printf(" video\n  (UNKNOWN Chroma sampling!)\n"); break;
    }
    if (theoraInfo.pic_width != theoraInfo.frame_width || theoraInfo.pic_height != theoraInfo.frame_height)
        std::printf("  Frame content is %dx%d with offset (%d,%d).\n", theoraInfo.pic_width, theoraInfo.pic_height,
                    theoraInfo.pic_x, theoraInfo.pic_y);
    switch (theoraInfo.colorspace)
    {
    case TH_CS_UNSPECIFIED: break;
    case TH_CS_ITU_REC_470M: std::fputs("  encoder specified ITU Rec 470M (NTSC) color.\n", stderr); break;
    case TH_CS_ITU_REC_470BG: std::fputs("  encoder specified ITU Rec 470BG (PAL) color.\n", stderr); break;
    default: std::fprintf(stderr, "warning: encoder specified unknown colorspace (%d).\n", theoraInfo.colorspace); break;
    }
    if (theoraComment.vendor)
        std::printf("Encoded by %s\n", theoraComment.vendor);
    if (theoraComment.comments > 0)
    {
        std::printf("theora comment header:\n");
        for (int i = 0; i < theoraComment.comments; ++i)
            if (theoraComment.user_comments[i])
                std::printf("\t%.*s\n", theoraComment.comment_lengths[i], theoraComment.user_comments[i]);
    }
    std::fflush(stdout);
    // Post-processing starts at the highest level the library offers; DecodeVideo lowers or raises
    // it one level at a time as adjustPostProcessing asks.
    th_decode_ctl(theoraDecoder, TH_DECCTL_GET_PPLEVEL_MAX, &ppMax, sizeof ppMax);
    ppLevel = ppMax;
    th_decode_ctl(theoraDecoder, TH_DECCTL_SET_PPLEVEL, &ppLevel, sizeof ppLevel);
    ppIncrement = 0;
}

void OggDecoderImpl::startVorbis()
{
    vorbis_synthesis_init(&vorbisDsp, &vorbisInfo);
    vorbis_block_init(&vorbisDsp, &vorbisBlock);
    vorbisStarted = true;
    // Room for one second of 16-bit samples: 44100 Hz stereo gives 44100 * 2 * 2 = 176400 bytes.
    audioBuffer.assign(static_cast<std::size_t>(vorbisInfo.rate) * vorbisInfo.channels * 2, 0);
    audioFill = 0;
}

bool OggDecoderImpl::Open(Core::FileStream* fileStream)
{
    eof = false;
    started = false;
    fileEnded = false;
    stream = fileStream;
    if (!stream || !stream->isOpen())
        return false;
    if (!identifyStreams())
    {
        std::fputs("End of file while searching for codec headers.\n", stderr);
        return false;
    }
    if (!readHeaders())
        return false;
    // A zero in either half of the frame rate has to be refused before startTheora, since frame
    // times and frame lengths are computed by dividing by these numbers.
    if (theoraHeaders && (theoraInfo.frame_width > kMaxFrameSide || theoraInfo.frame_height > kMaxFrameSide ||
                          theoraInfo.fps_numerator == 0 || theoraInfo.fps_denominator == 0))
    {
        std::fputs("Error parsing Theora stream headers; corrupt stream?\n", stderr);
        return false;
    }
    pictureRefused = theoraHeaders && !pictureAllowed(theoraInfo.frame_width, theoraInfo.frame_height);
    if (pictureRefused)
        return false; // nothing made yet for a frame the caller cannot afford
    if (vorbisHeaders && (vorbisInfo.rate <= 0 || vorbisInfo.rate > kMaxSampleRate || vorbisInfo.channels <= 0 ||
                          vorbisInfo.channels > kMaxChannels))
    {
        std::fputs("Error parsing Vorbis stream headers; corrupt stream?\n", stderr);
        return false;
    }
    if (theoraHeaders)
        startTheora();
    // The setup data serves only to create the decoder, so it is released now; after an earlier
    // return close() does it.
    if (theoraSetup)
        th_setup_free(theoraSetup);
    theoraSetup = nullptr;
    if (vorbisHeaders)
        startVorbis();
    return true;
}

VideoInfo OggDecoderImpl::GetVideoInfo() const
{
    VideoInfo info;
    if (!theoraHeaders)
        return info;
    info.width = static_cast<int>(theoraInfo.pic_width);
    info.height = static_cast<int>(theoraInfo.pic_height);
    info.offsetX = static_cast<int>(theoraInfo.pic_x);
    info.offsetY = static_cast<int>(theoraInfo.pic_y);
    info.framesPerSecond = static_cast<double>(theoraInfo.fps_numerator) / theoraInfo.fps_denominator;
    return info;
}

void OggDecoderImpl::GetFrameSize(int& width, int& height) const
{
    width = theoraHeaders ? static_cast<int>(theoraInfo.frame_width) : 0;
    height = theoraHeaders ? static_cast<int>(theoraInfo.frame_height) : 0;
}

AudioFormat OggDecoderImpl::GetAudioFormat() const
{
    if (!vorbisHeaders)
        return {};
    return {vorbisInfo.channels, static_cast<int>(vorbisInfo.rate), 16};
}

// A stream that does not exist counts as ended. An existing one ends when the file is read out,
// its packet queue is empty and the last block has been taken; a block still waiting keeps it
// alive.
bool OggDecoderImpl::IsAudioEnded() const
{
    return !vorbisHeaders || (!audioReady && fileEnded && audioDrained);
}

bool OggDecoderImpl::IsVideoEnded() const
{
    return !theoraHeaders || (!videoReady && fileEnded && videoDrained);
}

// --- Steps ---------------------------------------------------------------------------------------

void OggDecoderImpl::ReadPage()
{
    // Nothing is read while every existing stream has output waiting, which keeps the packet
    // queues from growing. If just one of them lacks output, reading goes on and the other's
    // packets pile up in its queue. One chunk may complete no page or several.
    const bool videoDone = !theoraHeaders || videoReady;
    const bool audioDone = !vorbisHeaders || audioReady;
    if (videoDone && audioDone)
        return;
    readChunk();
    int result;
    while ((result = ogg_sync_pageout(&sync, &page)) != 0)
        if (result > 0)
            queuePage();
}

// Fills the block until it has no room for another sample per channel or the queued packets run
// out. Samples the codec has ready are taken before a new packet is fed in. If fewer fit than are
// available, only those taken are reported to vorbis_synthesis_read, and the rest opens the next
// block.
void OggDecoderImpl::DecodeAudio()
{
    if (!vorbisStarted)
        return;
    const int channels = vorbisInfo.channels;
    while (!audioReady)
    {
        float** pcm = nullptr;
        const int available = vorbis_synthesis_pcmout(&vorbisDsp, &pcm);
        if (available > 0)
        {
            const std::size_t room = (audioBuffer.size() - audioFill) / (2 * channels);
            const int taken = static_cast<int>(std::min<std::size_t>(room, static_cast<std::size_t>(available)));
            auto* out = reinterpret_cast<std::int16_t*>(audioBuffer.data() + audioFill);
            // Interleaves the channels: 0.5 becomes 16383, and an overdriven 1.2 gives 39320 and
            // is clamped to 32767.
            for (int i = 0; i < taken; ++i)
                for (int c = 0; c < channels; ++c)
                {
                    const int value = static_cast<int>(pcm[c][i] * 32767.0f); // truncated toward zero
                    *out++ = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
                }
            vorbis_synthesis_read(&vorbisDsp, taken);
            audioFill += static_cast<std::size_t>(taken) * channels * 2;
            // Full means that one more sample for all channels would not fit; with 176400 bytes in
            // stereo this holds at 176400, as 176404 is larger.
            if (audioFill + 2 * channels > audioBuffer.size())
                audioReady = true;
            continue;
        }
        const int result = ogg_stream_packetout(&vorbisStream, &packet);
        if (result < 0)
            continue; // a hole in the data: go on after it
        if (result == 0)
        {
            // Out of packets, a partly filled block is handed out as it is, so blocks are often
            // much shorter than a second.
            audioReady = audioFill > 0;
            audioDrained = true;
            return;
        }
        audioDrained = false;
        if (vorbis_synthesis(&vorbisBlock, &packet) == 0)
            vorbis_synthesis_blockin(&vorbisDsp, &vorbisBlock);
    }
}

// Decodes packets until a frame is worth showing or the queue is empty. Late frames still go
// through the decoder, because later frames are predicted from them; they just never become ready.
void OggDecoderImpl::DecodeVideo()
{
    if (!theoraDecoder)
        return;
    while (!videoReady)
    {
        const int result = ogg_stream_packetout(&theoraStream, &packet);
        if (result < 0)
            continue;
        if (result == 0)
        {
            videoDrained = true;
            return;
        }
        videoDrained = false;
        if (ppIncrement != 0)
        {
            ppLevel = std::clamp(ppLevel + ppIncrement, 0, ppMax);
            th_decode_ctl(theoraDecoder, TH_DECCTL_SET_PPLEVEL, &ppLevel, sizeof ppLevel);
            ppIncrement = 0;
        }
        // libogg gives a position only to the last packet finished on a page and -1 to the others,
        // for which the decoder counts on by itself.
        if (packet.granulepos >= 0)
            th_decode_ctl(theoraDecoder, TH_DECCTL_SET_GRANPOS, &packet.granulepos, sizeof packet.granulepos);
        ogg_int64_t granule = 0;
        if (th_decode_packetin(theoraDecoder, &packet, &granule) < 0)
            continue; // a broken packet is skipped
        frameDecoded = true;
        // The frame's start: libtheora's granule time is the end of the frame's display.
        const ogg_int64_t index = th_granule_frame(theoraDecoder, granule);
        // Frame 50 at 25 fps starts at 50 * 1 / 25 = 2.0 seconds.
        frameTime = static_cast<double>(index) * theoraInfo.fps_denominator / theoraInfo.fps_numerator;
        // The clock is read here only when late frames may be dropped. Its first reading is 0 and
        // starts playback time, so the opening frame is not late.
        if (!dropLateFrames || GetClock() <= frameTime)
            videoReady = true;
        else
            ppIncrement = ppLevel > 0 ? -1 : 0;
    }
}

void OggDecoderImpl::adjustPostProcessing()
{
    if (!started || !videoReady || (vorbisHeaders && !audioReady))
        return;
    const double frameLength = static_cast<double>(theoraInfo.fps_denominator) / theoraInfo.fps_numerator;
    const double ahead = frameTime - GetClock();
    if (ahead > 0.25 * frameLength)
        ppIncrement = ppLevel < ppMax ? 1 : 0;
    else if (ahead < 0.05 * frameLength)
        ppIncrement = ppLevel > 0 ? -1 : 0;
}

bool OggDecoderImpl::Decode()
{
    if (!stream)
        return started;
    ReadPage();
    DecodeAudio();
    DecodeVideo();
    // Computed after decoding but before the caller takes this step's output, so the end is
    // reported by a later step than the one that made the last block or frame.
    eof = IsVideoEnded() && IsAudioEnded() && fileEnded;
    adjustPostProcessing();
    // Playback starts once both streams have output at the same moment, so that sound and picture
    // begin together, or at the end of a file too short for that. Once set, it stays set until
    // Open.
    if (((!theoraHeaders || videoReady) && (!vorbisHeaders || audioReady)) || fileEnded)
        started = true;
    return started;
}

const unsigned char* OggDecoderImpl::GetAudio(std::size_t& size)
{
    size = 0;
    if (!started || !audioReady)
        return nullptr;
    size = audioFill;
    // Clearing the flag and the fill lets the next step write over the same buffer from its
    // beginning.
    audioReady = false;
    audioFill = 0;
    return audioBuffer.data();
}

// Copies no pixels: the planes point into libtheora's own picture memory and show the full coded
// frame, so the visible part must be cut out with the offsets from GetVideoInfo.
const VideoFrame* OggDecoderImpl::takeFrame()
{
    th_ycbcr_buffer buffer;
    if (th_decode_ycbcr_out(theoraDecoder, buffer) != 0)
        return nullptr;
    for (int i = 0; i < 3; ++i)
        frame.planes[i] = {buffer[i].data, buffer[i].width, buffer[i].height, buffer[i].stride};
    frame.time = frameTime;
    return &frame;
}

const VideoFrame* OggDecoderImpl::GetVideoFrame()
{
    // A frame that is too early stays ready, and DecodeVideo does not go past it in the meantime.
    if (!started || !videoReady || GetClock() < frameTime)
        return nullptr;
    videoReady = false;
    return takeFrame();
}

// Leaves videoReady alone, so the same frame can still come out of GetVideoFrame later. It works
// before playback has started and may return a frame that was dropped as late.
const VideoFrame* OggDecoderImpl::GetVideoFrameNow()
{
    return theoraDecoder && frameDecoded ? takeFrame() : nullptr;
}

} // namespace Auvo
