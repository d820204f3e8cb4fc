// The extras icon: hover on its opaque pixels only, the pictures in turn while hovered, the veil,
// and an element without pictures.
#include "Shell/Widgets/SmoothTextureIconWidget.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Drives the icon widget through pointer moves and timed updates, then reads back its hover state,
// current picture, veil and recorded draw calls. The fixture declares the textures before a test
// builds its widget from XML text. Moving the pointer sets the hover, and the updates that follow
// turn the pictures and fade the veil, so the tests move first and update afterwards.
class IconWidget : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The left half of the first picture is transparent.
        widgettest::declareTexture("icon_first", 40, 40, [](int x, int) -> std::uint8_t { return x < 20 ? 0 : 255; });
        widgettest::declareTexture("icon_second", 40, 40);
        widgettest::declareTexture("icon_third", 40, 40);
        // 48 is the pictures' 40 plus 4 on each side, which matches the BorderPos of -4.
        widgettest::declareTexture("ExtrasScreenSaverBorder", 48, 48);
    }

    static std::unique_ptr<SmoothTextureIconWidget> make(const std::string& text)
    {
        Xml::TiXmlDocument document;
        document.Parse(text.c_str());
        // The document is destroyed on return, so the widget must not keep a pointer to the
        // element.
        return std::make_unique<SmoothTextureIconWidget>("icon", document.RootElement());
    }

    // Steps of 0.125 s add up exactly in binary floating point: 9 steps make 1.125 s.
    static void advance(SmoothTextureIconWidget& widget, int steps)
    {
        for (int i = 0; i < steps; ++i)
            widget.Update(0.125f);
    }
};

const char* const kThreePictures = "<SmoothTextureIconWidget name='icon'><position x='100' y='100'/>"
                                   "<Pictures><Picture textureId='icon_first'/><Picture textureId='icon_second'/>"
                                   "<Picture textureId='icon_third'/></Pictures><BorderPos x='-4' y='-4'/>"
                                   "</SmoothTextureIconWidget>";

} // namespace

TEST_F(IconWidget, HoveredItShowsEachPictureForASecondAndReturnsToTheFirstWhenLeft)
{
    const auto icon = make(kThreePictures);
    icon->MouseMove(IPoint(105, 110)); // over the transparent half
    EXPECT_FALSE(icon->isHovered());
    // 130 - 100 = 30 lies in the opaque half, which starts at column 20.
    icon->MouseMove(IPoint(130, 110));
    ASSERT_TRUE(icon->isHovered());
    std::vector<int> shown;
    for (int second = 0; second < 3; ++second) {
        advance(*icon, 9); // more than a second
        shown.push_back(icon->currentPicture());
    }
    EXPECT_EQ(shown, (std::vector<int> {1, 2, 0}));
    advance(*icon, 9);
    EXPECT_EQ(icon->currentPicture(), 1);
    icon->MouseMove(IPoint(300, 300));
    advance(*icon, 1);
    EXPECT_EQ(icon->currentPicture(), 0);
}

TEST_F(IconWidget, TheVeilFadesAwayInAFifthOfASecondUnderThePointerAndComesBack)
{
    const auto icon = make(kThreePictures);
    EXPECT_EQ(icon->veilAlpha(), 100);
    icon->MouseMove(IPoint(130, 110));
    // The full 100 goes in 0.2 s, so 0.1 s takes off 50.
    icon->Update(0.1f);
    EXPECT_EQ(icon->veilAlpha(), 50);
    icon->Update(0.1f);
    EXPECT_EQ(icon->veilAlpha(), 0);
    icon->MouseMove(IPoint(0, 0));
    icon->Update(0.1f);
    EXPECT_EQ(icon->veilAlpha(), 50);
    device.clearCalls();
    icon->Draw();
    EXPECT_FALSE(device.calls().empty());
}

TEST_F(IconWidget, AnElementWithoutPicturesIsReportedAndTheWidgetStaysEmpty)
{
    // The capture has to exist before the widget, whose construction writes the report.
    filetest::LogCapture log(folder.path() / "log.htm");
    const auto icon = make("<SmoothTextureIconWidget name='bare'><Pictures><Picture/></Pictures></SmoothTextureIconWidget>");
    EXPECT_EQ(log.count("has no Pictures/Picture with a textureId"), 1u);
    icon->MouseMove(IPoint(1, 1));
    icon->Update(2.0f);
    device.clearCalls();
    icon->Draw();
    EXPECT_TRUE(device.calls().empty());
}
