// The splash sequence stepped with a fixed frame time: how many pictures, clicks during fades and
// while a picture shows, a missing picture, and what a wide display shows beside the picture.
#include "Shell/GameState/GameInfo.h"
#include "Shell/Splash/SplashesWidget.h"
#include "Support/ImageTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace {

// An exact binary fraction, so that the times below are exact too.
constexpr float kStep = 0.125f;

class Splashes : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        savedCount = SplashesWidget::splashCount;
        gameInfo.setGlobalString("screenbrandingPath", "brand\\");
        std::filesystem::create_directory("brand");
    }
    void TearDown() override
    {
        gameInfo.setGlobalString("screenbrandingPath", "");
        SplashesWidget::splashCount = savedCount;
        WidgetFixture::TearDown();
    }

    static void writePicture(const std::string& name, int width, int height)
    {
        const imagetest::Bytes pixels(static_cast<std::size_t>(width * height * 3), 128);
        filetest::writeFile("brand/" + name, imagetest::asString(imagetest::makeJpeg(width, height, 3, pixels)));
    }

    static std::unique_ptr<SplashesWidget> make(int count)
    {
        SplashesWidget::splashCount = count;
        TiXmlElement element("SplashesWidget");
        return std::make_unique<SplashesWidget>("Splashes", &element);
    }

    // Steps until the sequence ends (or 30 s): each change of the current splash with its time.
    static std::vector<std::pair<float, int>> run(SplashesWidget& widget)
    {
        std::vector<std::pair<float, int>> changes;
        int shown = widget.currentSplash();
        for (float t = kStep; t <= 30.0f && shown != SplashesWidget::kEnded; t += kStep) {
            widget.Update(kStep);
            if (widget.currentSplash() != shown)
                changes.emplace_back(t, shown = widget.currentSplash());
        }
        return changes;
    }

    static void advance(SplashesWidget& widget, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kStep)
            widget.Update(kStep);
    }

    int savedCount = 0;
};

} // namespace

TEST_F(Splashes, EachPictureShowsForItsPeriodAndAnEmptyFadeInEndsTheSequence)
{
    using Changes = std::vector<std::pair<float, int>>;
    const std::vector<std::pair<int, Changes>> cases = {
        // Nothing to show: one empty fade-in.
        {0, {{0.5f, 101}}},
        // Fade-out begins after 3.5 s (3.625 in whole steps), half a second later the next fades in.
        {2, {{4.125f, 1}, {7.75f, 100}, {8.25f, 101}}},
        // A fourth period without a picture: black for as long as a picture would show.
        {4, {{4.125f, 1}, {7.75f, 2}, {11.375f, 3}, {15.0f, 100}, {15.5f, 101}}},
    };
    for (const auto& [count, expected] : cases) {
        const auto widget = make(count);
        EXPECT_EQ(widget->currentSplash(), count == 0 ? SplashesWidget::kFinalFade : 0) << count;
        EXPECT_EQ(run(*widget), expected) << count << " splashes";
    }
}

TEST_F(Splashes, AClickDuringAFadeChangesNothingAndAClickOnAShownPictureFadesItOut)
{
    const auto widget = make(2);
    advance(*widget, 0.25f);
    ASSERT_TRUE(widget->isFadingIn());
    EXPECT_EQ(widget->overlayAlpha(), 255 - 127);
    EXPECT_TRUE(widget->MouseDown(IPoint(10, 10))); // taken, ignored
    EXPECT_TRUE(widget->isFadingIn());
    EXPECT_FLOAT_EQ(widget->getFadeProgress(), 0.5f);

    advance(*widget, 0.75f); // fully shown at t = 1
    ASSERT_FALSE(widget->isFading());
    EXPECT_EQ(widget->overlayAlpha(), 0);
    EXPECT_TRUE(widget->MouseDown(IPoint(10, 10)));
    EXPECT_TRUE(widget->isFadingOut());
    advance(*widget, 0.25f);
    EXPECT_TRUE(widget->MouseDown(IPoint(10, 10))); // during the fade-out: ignored
    EXPECT_EQ(widget->overlayAlpha(), 127);
    advance(*widget, 0.25f);
    EXPECT_EQ(widget->currentSplash(), 1);
    EXPECT_TRUE(widget->isFadingIn());
}

TEST_F(Splashes, AMissingPictureIsLoggedAndItsPeriodStaysBlack)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    const auto widget = make(1);
    EXPECT_EQ(log.count("Splash picture missing: brand\\splash1.jpg"), 1u);
    device.clearCalls();
    widget->Draw();
    // Only the black fade overlay, untextured.
    for (const Render::RecordedCall& call : device.calls())
        EXPECT_NE(call.name, "BindTexture") << call.text();
    EXPECT_EQ(run(*widget).back().second, SplashesWidget::kEnded);
}

TEST_F(Splashes, AWideDisplayShowsTheSidePicturesOnlyWhenBothExist)
{
    Render::RecordingDevice wide(800, 600, 1920, 1080, false);
    Render::device = &wide;
    writePicture("splash1.jpg", 800, 600);
    writePicture("splash1_left.jpg", 208, 600);
    writePicture("splash1_right.jpg", 208, 600);
    writePicture("splash2.jpg", 800, 600);
    writePicture("splash2_left.jpg", 208, 600); // no right one
    const auto widget = make(2);
    advance(*widget, 1.0f);
    wide.clearCalls();
    widget->Draw();
    // Both side pictures: each in its own size beside the picture.
    const std::string first = ::testing::PrintToString(wide.callTexts());
    EXPECT_NE(first.find("splash1_left.jpg, 0, 0)"), std::string::npos) << first;
    EXPECT_NE(first.find("DrawQuad(-208 0 0, 0 0 0, -208 600 0, 0 600 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "
                         "0xFFFFFFFF, 0, 1, 0, 1)"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("DrawQuad(800 0 0, 1008 0 0"), std::string::npos) << first;

    advance(*widget, 4.0f); // the second picture shows
    ASSERT_EQ(widget->currentSplash(), 1);
    wide.clearCalls();
    widget->Draw();
    // Only its left picture exists: the outer tenth of the picture, mirrored, on both sides.
    const std::string second = ::testing::PrintToString(wide.callTexts());
    EXPECT_EQ(second.find("splash2_left"), std::string::npos) << second;
    EXPECT_NE(second.find("DrawQuad(-208 0 0, 0 0 0, -208 600 0, 0 600 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "
                          "0xFFFFFFFF, 0.1, 0, 0, 1)"),
              std::string::npos)
        << second;
    EXPECT_NE(second.find("DrawQuad(800 0 0, 1008 0 0, 800 600 0, 1008 600 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "
                          "0xFFFFFFFF, 1, 0.9, 0, 1)"),
              std::string::npos)
        << second;
}
