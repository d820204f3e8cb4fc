/*
 * Turns 16-bit PCM and YUV frames into complete Ogg files held in memory, using libvorbisenc and
 * libtheoraenc. The encoders here follow one order: set up the codec, put its header packets on
 * pages of their own, feed the data while draining finished packets into pages, mark the end, then
 * flush and tear down. The single-stream encoders append pages straight to the result. The movie
 * encoder first collects the timed pages of both streams and merges them afterwards. Nothing is
 * kept between calls.
 */
#include "OggEncode.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <stdexcept>

namespace oggencode {

namespace {

// An ogg_page only points into its stream's buffers, which later libogg calls on that stream may
// reuse, so the bytes are copied out at once.
void append(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Forces out everything queued, however small the page. This is what ends a page at a chosen
// packet, as the headers need.
void flushPages(ogg_stream_state& stream, std::vector<unsigned char>& out)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        append(out, page);
}

// Takes only the pages libogg considers full enough, which keeps page overhead low. Packets may
// stay queued afterwards, so a stream written this way still needs a final flushPages.
void writePages(ogg_stream_state& stream, std::vector<unsigned char>& out)
{
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) != 0)
        append(out, page);
}

} // namespace

std::vector<std::int16_t> sineTone(double frequency, double seconds, int sampleRate, int channels, double amplitude)
{
    // The length is cut down to whole frames: 0.5 s at 22050 Hz gives 11025.
    const int frames = static_cast<int>(seconds * sampleRate);
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
    {
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / sampleRate);
        // Every channel gets the same sample. Nothing clamps here, so the amplitude must stay
        // within 0..1: a value of 1.0 becomes 32767 and -1.0 becomes -32767.
        for (int c = 0; c < channels; ++c)
            pcm[static_cast<std::size_t>(i) * channels + c] = static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
    return pcm;
}

std::vector<unsigned char> encodeVorbis(const std::vector<std::int16_t>& pcm, int channels, int sampleRate, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Fails when the library has no mode for this combination of channels, rate and quality.
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "soundmaker");
    // The analysis state keeps a pointer to info, and the block one to dsp, so both must outlive
    // their users; the teardown below runs in the opposite order.
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The number is the stream's serial, written into each of its pages. It only has to be unique
    // among the streams of one file.
    ogg_stream_init(&stream, 0x5157);

    std::vector<unsigned char> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header); // alone on the first page
    flushPages(stream, out);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushed so that the first audio packet starts on a fresh page, as the Ogg mapping of Vorbis
    // demands.
    flushPages(stream, out);

    // Counts samples per channel, so channels must not be zero. An incomplete last frame is
    // dropped: 7 stereo samples make 3 frames.
    const std::size_t frames = pcm.size() / channels;
    constexpr std::size_t kChunk = 1024;
    // The loop runs one round past the data. With 2500 frames the counts are 1024, 1024, 452 and
    // then 0.
    for (std::size_t start = 0;; start += kChunk)
    {
        // The comparison comes first because the subtraction is unsigned and would wrap once start
        // passes frames.
        const std::size_t count = start < frames ? std::min(kChunk, frames - start) : 0;
        if (count > 0)
        {
            // The library wants one float array per channel, so the interleaved samples are split
            // up here. Dividing by 32768 maps -32768 to exactly -1.0.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = pcm[(start + i) * channels + c] / 32768.0f;
        }
        // A count of 0 tells libvorbis that the input has ended, which lets it release the
        // remaining blocks and mark the last packet. It must therefore come once, after all the
        // samples.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        // One chunk may yield no block or several, since the analysis looks ahead and chooses its
        // own block sizes.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is requested here because the block goes through the bitrate manager,
            // which hands out the packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                writePages(stream, out);
            }
        }
        // Tested only after the drain above, so that the blocks released by the end mark still
        // reach the stream.
        if (count == 0)
            break;
    }
    flushPages(stream, out);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

namespace {

// A 4:2:0 Theora encoder for frames of the size (the picture inside them at x, y); info is filled
// and must be cleared by the caller with the encoder.
th_enc_ctx* makeTheoraEncoder(th_info& info, int frameWidth, int frameHeight, int pictureWidth, int pictureHeight,
                              int pictureX, int pictureY, int fpsNumerator, int fpsDenominator, int quality)
{
    // Sets the defaults for the fields not assigned below, so it has to come first.
    th_info_init(&info);
    info.frame_width = frameWidth;
    info.frame_height = frameHeight;
    info.pic_width = pictureWidth;
    info.pic_height = pictureHeight;
    info.pic_x = pictureX;
    info.pic_y = pictureY;
    info.fps_numerator = fpsNumerator;
    info.fps_denominator = fpsDenominator;
    // Square pixels.
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.quality = quality;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    // The library returns null for settings it does not accept, such as a frame size that is not a
    // multiple of 16 or a picture reaching outside the frame.
    if (!encoder)
        throw std::runtime_error("th_encode_alloc failed");
    return encoder;
}

} // namespace

std::vector<unsigned char> encodeTheora(const TheoraVideo& video)
{
    th_info info;
    th_enc_ctx* encoder = makeTheoraEncoder(info, video.frameWidth, video.frameHeight, video.pictureWidth,
                                            video.pictureHeight, video.pictureX, video.pictureY, video.fpsNumerator,
                                            video.fpsDenominator, 48);
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7ea);
    std::vector<unsigned char> out;
    ogg_packet packet;
    bool first = true;
    // Each call yields one header packet, and all of them must be fetched before the first frame
    // is submitted. Those after the first gather in the stream until the flush below the loop.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&stream, &packet);
        if (first)
            flushPages(stream, out); // the first header alone on the first page
        first = false;
    }
    flushPages(stream, out);

    std::vector<unsigned char> luma(static_cast<std::size_t>(video.frameWidth) * video.frameHeight);
    // A quarter of the luma size, as 4:2:0 halves both directions: 64 × 48 gives 3072 luma and 768
    // chroma bytes. This one plane serves as both Cb and Cr for every frame.
    std::vector<unsigned char> chroma(luma.size() / 4, 128);
    for (int n = 0; n < video.frameCount; ++n)
    {
        std::fill(luma.begin(), luma.end(), video.luma(n));
        th_ycbcr_buffer buffer;
        // The fields are width, height, stride and data. The stride equals the width because the
        // rows are packed without padding.
        buffer[0] = {video.frameWidth, video.frameHeight, video.frameWidth, luma.data()};
        for (int p = 1; p < 3; ++p)
            buffer[p] = {video.frameWidth / 2, video.frameHeight / 2, video.frameWidth / 2, chroma.data()};
        th_encode_ycbcr_in(encoder, buffer);
        // The flag is true for the last frame only (n = 9 of 10), so that its packet ends the
        // stream.
        while (th_encode_packetout(encoder, n + 1 == video.frameCount, &packet) > 0)
        {
            ogg_stream_packetin(&stream, &packet);
            // Flushing after each packet gives every frame its own page or pages, at the cost of
            // some overhead.
            flushPages(stream, out);
        }
    }
    flushPages(stream, out);
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

namespace {

// A page of one stream with the time its last finished packet ends at.
struct TimedPage
{
    // In seconds; encodeMovie sorts the two streams against each other by it.
    double time;
    std::vector<unsigned char> bytes;
};

TimedPage timedPage(const ogg_page& page, double time)
{
    TimedPage timed{time, {}};
    append(timed.bytes, page);
    return timed;
}

} // namespace

std::vector<unsigned char> encodeMovie(const MovieContent& movie)
{
    th_info info;
    th_enc_ctx* encoder = makeTheoraEncoder(info, movie.frameWidth, movie.frameHeight, movie.pictureWidth,
                                            movie.pictureHeight, 0, 0, movie.fpsNumerator, movie.fpsDenominator,
                                            movie.quality);
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state video;
    // This serial must differ from the sound stream's, since a reader tells the streams' pages
    // apart by it.
    ogg_stream_init(&video, 0x7eb);
    // The Vorbis structures below are set up, used and cleared only when this is true.
    const bool withSound = !movie.pcm.empty();

    // Headers: each stream's first page (which begins it) before any other page, then the rest.
    std::vector<unsigned char> out, otherHeaders;
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&video, &packet);
        if (first)
            while (ogg_stream_flush(&video, &page) != 0)
                append(out, page);
        first = false;
    }
    while (ogg_stream_flush(&video, &page) != 0)
        append(otherHeaders, page);

    vorbis_info vinfo;
    vorbis_comment vcomment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state sound;
    if (withSound)
    {
        vorbis_info_init(&vinfo);
        if (vorbis_encode_init_vbr(&vinfo, movie.channels, movie.sampleRate, movie.soundQuality) != 0)
            throw std::runtime_error("vorbis_encode_init_vbr failed");
        vorbis_comment_init(&vcomment);
        vorbis_analysis_init(&dsp, &vinfo);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&sound, 0x5158);
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp, &vcomment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&sound, &header);
        while (ogg_stream_flush(&sound, &page) != 0)
            append(out, page);
        ogg_stream_packetin(&sound, &commentHeader);
        ogg_stream_packetin(&sound, &codeHeader);
        while (ogg_stream_flush(&sound, &page) != 0)
            append(otherHeaders, page);
    }
    // The order is now Theora's first page, Vorbis's first page, the other Theora headers, then
    // the other Vorbis headers. No data page may come before these.
    out.insert(out.end(), otherHeaders.begin(), otherHeaders.end());

    // Data pages of each stream with their times.
    std::vector<TimedPage> videoPages, soundPages;
    double lastVideoTime = 0.0;
    for (int n = 0; n < movie.frameCount; ++n)
    {
        // The buffer below only points into this picture's planes, so it must live until the frame
        // is submitted. The planes must fill the whole coded frame, not just the visible part: for
        // 64 × 48, 3072 bytes of y and 768 each of cb and cr.
        YuvPicture picture = movie.picture(n);
        th_ycbcr_buffer buffer;
        buffer[0] = {movie.frameWidth, movie.frameHeight, movie.frameWidth, picture.y.data()};
        buffer[1] = {movie.frameWidth / 2, movie.frameHeight / 2, movie.frameWidth / 2, picture.cb.data()};
        buffer[2] = {movie.frameWidth / 2, movie.frameHeight / 2, movie.frameWidth / 2, picture.cr.data()};
        th_encode_ycbcr_in(encoder, buffer);
        while (th_encode_packetout(encoder, n + 1 == movie.frameCount, &packet) > 0)
        {
            ogg_stream_packetin(&video, &packet);
            while (ogg_stream_flush(&video, &page) != 0)
            {
                const ogg_int64_t granule = ogg_page_granulepos(&page);
                // A page on which no packet finishes has granule position -1. It takes the time of
                // the page before it, which keeps a large frame's pages in sequence.
                if (granule >= 0)
                    lastVideoTime = th_granule_time(encoder, granule);
                videoPages.push_back(timedPage(page, lastVideoTime));
            }
        }
    }
    if (withSound)
    {
        double lastSoundTime = 0.0;
        const std::size_t frames = movie.pcm.size() / std::size_t(movie.channels);
        constexpr std::size_t kChunk = 1024;
        // Chunks and ends the input as encodeVorbis does, but keeps each page with its time
        // instead of appending it to the result.
        for (std::size_t start = 0;; start += kChunk)
        {
            const std::size_t count = start < frames ? std::min(kChunk, frames - start) : 0;
            if (count > 0)
            {
                float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
                for (std::size_t i = 0; i < count; ++i)
                    for (int c = 0; c < movie.channels; ++c)
                        buffer[c][i] = movie.pcm[(start + i) * std::size_t(movie.channels) + std::size_t(c)] / 32768.0f;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            while (vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                while (vorbis_bitrate_flushpacket(&dsp, &packet))
                {
                    ogg_stream_packetin(&sound, &packet);
                    // Sound pages are left to fill up, so one may hold many packets; its time is
                    // the end of the last packet finished on it.
                    while (ogg_stream_pageout(&sound, &page) != 0)
                    {
                        const ogg_int64_t granule = ogg_page_granulepos(&page);
                        if (granule >= 0)
                            lastSoundTime = vorbis_granule_time(&dsp, granule);
                        soundPages.push_back(timedPage(page, lastSoundTime));
                    }
                }
            }
            if (count == 0)
                break;
        }
        // Any page left over takes the last known time, which keeps it behind the earlier sound
        // pages.
        while (ogg_stream_flush(&sound, &page) != 0)
            soundPages.push_back(timedPage(page, lastSoundTime));
    }
    // Interleaved by time, so that a reader finds the sound and the pictures of a moment together.
    std::size_t v = 0, s = 0;
    // Merges the two lists without reordering the pages within either stream, which a decoder
    // relies on.
    while (v < videoPages.size() || s < soundPages.size())
    {
        // Video wins a tie. With video at 0.1, 0.2 and 0.3 and sound at 0.25, the order is 0.1,
        // 0.2, sound, 0.3. The size checks come before the indexing, so a list that has run out is
        // not read; without sound, every turn takes video.
        const bool takeVideo = s == soundPages.size() || (v < videoPages.size() && videoPages[v].time <= soundPages[s].time);
        const TimedPage& next = takeVideo ? videoPages[v++] : soundPages[s++];
        out.insert(out.end(), next.bytes.begin(), next.bytes.end());
    }

    if (withSound)
    {
        ogg_stream_clear(&sound);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&vcomment);
        vorbis_info_clear(&vinfo);
    }
    // The encoder was still needed for th_granule_time while pages were being timed, so it is
    // freed only here.
    ogg_stream_clear(&video);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

} // namespace oggencode
