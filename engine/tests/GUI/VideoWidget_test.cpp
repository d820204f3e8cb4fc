// The video widget: a looping film starts again at its end without a frame of nothing between the
// loops.
#include "Auvo/OggDecoder.h"
#include "Auvo/VideoStream.h"
#include "Core/App/Message.h"
#include "GUI/Video/VideoWidget.h"
#include "OggEncode.h"
#include "Render/YuvTexture.h"
#include "Support/SoundTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace widgettest;

namespace {

constexpr int kFilmSide = 32;

// The films play by a clock that moves with the frames: every decoder, a loop's new one too,
// reads it.
class VideoWidgetTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        Auvo::OggDecoder::SetDefaultClock([this] { return filmClock; });
    }
    void TearDown() override
    {
        Auvo::OggDecoder::SetDefaultClock(nullptr);
        WidgetFixture::TearDown();
    }

    std::int64_t filmClock = 0;  // milliseconds
};

} // namespace

TEST_F(VideoWidgetTest, ALoopingFilmAlwaysHasAPictureOnceItHasShownOne)
{
    // Three silent frames of luma 20, 60 and 100 at 10 frames a second.
    oggencode::MovieContent movie;
    movie.frameWidth = movie.frameHeight = movie.pictureWidth = movie.pictureHeight = kFilmSide;
    movie.frameCount = 3;
    movie.quality = 48;
    movie.picture = [](int n) { return oggencode::greyPicture(kFilmSide, kFilmSide, static_cast<unsigned char>(20 + 40 * n)); };
    soundtest::writeBytes("film.ogv", oggencode::encodeMovie(movie));
    auto widget = make<GUI::VideoWidget>("<VideoWidget name='film' loop='true'><file path='film.ogv'/>"
                                         "<rectangle x='0' y='0' width='32' height='32'/></VideoWidget>");
    ASSERT_TRUE(widget);
    widget->AcceptMessage(Message("Play"));

    Auvo::VideoStream& video = *widget->getVideo();
    bool shown = false;
    int loops = 0;
    int lastLuma = 0;
    for (int step = 0; step < 600 && loops < 2; ++step)
    {
        filmClock += 10;
        widget->Update(0.01f);
        if (shown) {
            ASSERT_TRUE(video.hasPicture()) << "no picture after loop " << loops << " (step " << step << ")";
        }
        if (!video.hasPicture())
            continue;
        shown = true;
        const int luma = video.getTexture()->image.pixels[0];   // blue of a grey pixel
        if (luma < lastLuma - 20)
            ++loops;   // the first frame again
        lastLuma = luma;
    }
    EXPECT_EQ(loops, 2);
}
