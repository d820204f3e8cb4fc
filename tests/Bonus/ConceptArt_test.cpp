// The concept-art gallery: page changes by arrows and dots, slides, and the zoom of a clicked picture.
#include "Bonus/ConceptArt.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/Widgets/GameWidgetSupport.h"

#include <gtest/gtest.h>

using widgettest::declareTexture;

namespace {

// Three pages: two pictures, one, none.
const char* kGallerySettings = R"(<Gallery>
  <List><Image tex="ca_pic" texRamka="ca_frame"><Pos x="200" y="300"/></Image>
        <Image tex="ca_pic" texRamka="ca_frame"><Pos x="500" y="300"/></Image></List>
  <List><Image tex="ca_pic" texRamka="ca_frame"><Pos x="200" y="300"/></Image></List>
  <List/>
</Gallery>)";

class ConceptArtTest : public gamewidgets::GameWidgetTest
{
protected:
    // The settings file must exist before "FirstTimeLoad" is sent: making the gallery does not
    // load its pages, as the last test shows with one that gets no such message.
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        declareTexture("ca_pic", 300, 240);
        declareTexture("ca_frame", 110, 100);
        filetest::writeFile(ConceptArt::kSettingsFile, kGallerySettings);
        gallery = gamewidgets::make<ConceptArt>("<ConceptArt name='ConceptArt'/>");
        gallery->AcceptMessage(Message("FirstTimeLoad"));
    }

    // Neither index is checked here. With the settings above only (0, 0), (0, 1) and (1, 0) name a
    // picture; page 2 is empty.
    ConceptArtImage& image(int page, int index) { return *gallery->getPages()[page][index]; }
    void finishSlide()
    {
        // Eleven frames of 0.1 s make 1.1 s, enough for a slide to end and the mode to return to
        // Idle.
        for (int frame = 0; frame < 11; ++frame) {
            gallery->Update(0.1f);
            gallery->Draw();
        }
    }
    void clickAt(const IPoint& at)
    {
        gallery->MouseMove(at);
        gallery->MouseDown(at);
        gallery->MouseUp(at);
    }

    // Declared before the gallery and so destroyed after it, which keeps the game state alive for
    // the gallery's whole life.
    GameInfo state;
    std::unique_ptr<ConceptArt> gallery;
};

TEST_F(ConceptArtTest, ArrowsStopAtTheEndsAndWhileBusy)
{
    ASSERT_EQ(gallery->getPages().size(), 3u);
    gallery->AcceptMessage(Message("CA_Left")); // first page
    EXPECT_EQ(gallery->getMode(), ConceptArt::Idle);
    gallery->AcceptMessage(Message("CA_Right"));
    EXPECT_EQ(gallery->getMode(), ConceptArt::SlidingUp);
    EXPECT_EQ(gallery->getCurrentPage(), 1);
    gallery->AcceptMessage(Message("CA_Right")); // during the slide
    EXPECT_EQ(gallery->getCurrentPage(), 1);
    // The ignored second message has not disturbed the slide: the incoming page still stands at
    // its starting offset, 800 from its place. Going back gives the opposite sign, as the end of
    // this test checks.
    EXPECT_EQ(image(1, 0).slideOffset, 800);
    finishSlide();
    EXPECT_EQ(gallery->getMode(), ConceptArt::Idle);
    EXPECT_EQ(image(0, 0).state, ConceptArtImage::Hidden); // the old page is hidden...
    // This is the Pos of page 0's second picture. Page 1 has nothing there, so a reaction could
    // only come from the hidden page.
    gallery->MouseMove(IPoint(500, 300));
    EXPECT_EQ(image(0, 1).state, ConceptArtImage::Hidden); // ...and ignores the mouse
    EXPECT_EQ(image(1, 0).state, ConceptArtImage::Thumbnail);
    gallery->AcceptMessage(Message("CA_Right"));
    finishSlide();
    gallery->AcceptMessage(Message("CA_Right")); // last page
    EXPECT_EQ(gallery->getMode(), ConceptArt::Idle);
    EXPECT_EQ(gallery->getCurrentPage(), 2);
    gallery->AcceptMessage(Message("CA_Left"));
    EXPECT_EQ(gallery->getMode(), ConceptArt::SlidingDown);
    EXPECT_EQ(image(1, 0).slideOffset, -800);
}

TEST_F(ConceptArtTest, DotsLieAt348Plus24IAndOnlyExistingOtherPagesSlide)
{
    for (int dot = 0; dot < 5; ++dot) {
        // A dot's hit area reaches 7 to the right of its centre: for dot 1 at 372, x = 379 still
        // hits and 380 misses. The function knows nothing of the loaded pages and returns 4 even
        // with three of them; MouseDown makes that check.
        EXPECT_EQ(ConceptArt::dotAt(IPoint(348 + 24 * dot, 21)), dot);
        EXPECT_EQ(ConceptArt::dotAt(IPoint(348 + 24 * dot + 7, 21)), dot);
        EXPECT_EQ(ConceptArt::dotAt(IPoint(348 + 24 * dot + 8, 21)), -1);
    }
    EXPECT_EQ(ConceptArt::dotAt(IPoint(348, 11)), -1); // above the bar
    EXPECT_FALSE(gallery->MouseDown(IPoint(348, 21)));  // the current page
    EXPECT_FALSE(gallery->MouseDown(IPoint(444, 21)));  // page 4 does not exist
    // 396 = 348 + 24 * 2, so this is dot 2. The page jumps from 0 straight to 2, and an empty page
    // is a valid target.
    EXPECT_TRUE(gallery->MouseDown(IPoint(396, 21)));
    EXPECT_EQ(gallery->getCurrentPage(), 2);
    // Dot 1 names an existing page that is not the current one, so only the running slide can
    // refuse it.
    EXPECT_FALSE(gallery->MouseDown(IPoint(372, 21))); // during the slide
}

TEST_F(ConceptArtTest, AClickZoomsAPictureAndAReleaseAnywhereReversesIt)
{
    // The point lies right of and above the Pos (200, 300) and still hits, so Pos is not the
    // picture's top left corner.
    clickAt(IPoint(210, 290));
    EXPECT_EQ(image(0, 0).state, ConceptArtImage::ZoomingIn);
    EXPECT_EQ(gallery->getMode(), ConceptArt::ShowingArt);
    gallery->Update(0.2f);
    gallery->AcceptMessage(Message("CA_Right")); // nothing while zoomed
    EXPECT_EQ(gallery->getCurrentPage(), 0);
    gallery->MouseUp(IPoint(5, 5));
    EXPECT_EQ(image(0, 0).state, ConceptArtImage::ZoomingOut);
    // The mode is Idle again from the release on, while the picture itself is still shrinking.
    EXPECT_EQ(gallery->getMode(), ConceptArt::Idle);
    // Progress grew by 2 per second: 0.2 s gave 0.4. The release turns the zoom round from that
    // value instead of jumping to full size first.
    EXPECT_FLOAT_EQ(image(0, 0).progress, 0.4f);
    gallery->Update(0.25f);
    EXPECT_EQ(image(0, 0).state, ConceptArtImage::Thumbnail);

    // Pressed, then left before the release: a thumbnail again, no zoom.
    gallery->MouseMove(IPoint(500, 300));
    gallery->MouseDown(IPoint(500, 300));
    gallery->MouseMove(IPoint(500, 500));
    gallery->MouseUp(IPoint(500, 500));
    EXPECT_EQ(image(0, 1).state, ConceptArtImage::Thumbnail);
    EXPECT_EQ(gallery->getMode(), ConceptArt::Idle);
}

TEST_F(ConceptArtTest, NoPagesOrNoLoadLeaveTheGalleryInert)
{
    auto unloaded = gamewidgets::make<ConceptArt>("<ConceptArt name='ConceptArt'/>");
    // Only the calls of the Draw below may count, not those made while loading.
    device.clearCalls();
    unloaded->Draw();
    EXPECT_TRUE(device.calls().empty());
    for (const char* text : {"", "<Gallery/>", "<Gallery><List"}) {
        // Reading replaces the three pages loaded in SetUp even when the text is cut off in the
        // middle of a tag, so no old page survives a bad file.
        gallery->ReadSettings(text);
        EXPECT_TRUE(gallery->getPages().empty()) << text;
        gallery->AcceptMessage(Message("CA_Right"));
        EXPECT_FALSE(gallery->MouseDown(IPoint(372, 21)));
        gallery->Draw();
        EXPECT_EQ(gallery->getMode(), ConceptArt::Idle);
    }
}

} // namespace
