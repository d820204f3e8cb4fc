// The newspaper pop-up: pages shown by name and in turn, the delay and the flights in and out,
// what a click does in each state and what the page reports, the photo of each kind of page, the
// developer reload and damaged settings.
#include "Shell/GameState/GameInfo.h"
#include "Shop/Newspaper.h"
#include "Shop/Shop.h"
#include "Shop/RecordingShopHall.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct NewsReceiver : GUI::Widget {
    NewsReceiver() : GUI::Widget("Shop") {}
    void AcceptMessage(const Message& message) override { got.push_back(message.getPublisher()); }
    std::vector<std::string> got;
};

// Appear and close in half a second each; the fourth page has neither texts nor photo.
std::string newsSettings(const std::string& appearScale = "2")
{
    return "<Newspapers>"
           "<Appear timeScale='" + appearScale + "'><Angle key='-90'/><Angle key='0'/>"
           "<Size key='0.1'/><Size key='1'/><Offset x='-300' y='0'/><Offset x='0' y='0'/></Appear>"
           "<Close timeScale='2'><Angle key='0'/><Angle key='30'/><Size key='1'/><Size key='0.2'/>"
           "<Offset x='0' y='0'/><Offset x='400' y='300'/></Close>"
           "<Newspaper name='Plain'><PosFoto x='1' y='2'/><Texts text='NewsT1'><Pos x='3' y='4'/></Texts></Newspaper>"
           "<Newspaper name='Photo' texFoto='news_photo_t'><PosFoto x='30' y='20'/></Newspaper>"
           "<Newspaper name='Hall' texFoto='TarnelFoto' texBack='news_other_t'><PosFoto x='30' y='20'/></Newspaper>"
           "<Newspaper name='Bare'><PosFoto x='0' y='0'/></Newspaper>"
           "</Newspapers>";
}

class NewspaperTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        page = widgettest::declareTexture("Newspaper", 100, 80);
        otherPage = widgettest::declareTexture("news_other_t", 100, 80);
        photo = widgettest::declareTexture("news_photo_t", 20, 10);
        filetest::writeFile("Newspaper_Settings.xml", newsSettings());
        paper = std::make_unique<Newspaper>();
        paper->Attach(&hall, &shop);
    }

    // Updates in steps of 1/20 s until the state is reached (at most ten seconds).
    void runUntil(int state)
    {
        for (int i = 0; i < 200 && paper->GetState() != state; ++i)
            paper->Update(0.05f);
        ASSERT_EQ(paper->GetState(), state);
    }

    // The colours of the quads one draw makes.
    std::vector<std::string> drawnQuadColours()
    {
        device.clearCalls();
        paper->Draw();
        std::vector<std::string> colours;
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "DrawQuad")
                colours.push_back(call.args[4]);
        return colours;
    }

    shoptest::RecordingShopHall hall;
    NewsReceiver shop;
    Render::Texture* page = nullptr;
    Render::Texture* otherPage = nullptr;
    Render::Texture* photo = nullptr;
    std::unique_ptr<Newspaper> paper;
};

TEST_F(NewspaperTest, ShowNextGoesThroughThePagesAndWrapsAfterTheLast)
{
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        paper->ShowNext(1.0f);
        shown.push_back(paper->GetLastIndex());
        EXPECT_EQ(paper->GetState(), Newspaper::Waiting);
    }
    EXPECT_EQ(shown, (std::vector<int> {0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(paper->GetPhotoTexture(), photo);
}

TEST_F(NewspaperTest, WaitsForItsDelayThenAppearsPausingTheHallWithItsSound)
{
    ASSERT_TRUE(paper->ShowByName("Plain", 0.0f));
    EXPECT_TRUE(drawnQuadColours().empty());
    paper->Update(0.01f);
    EXPECT_EQ(paper->GetState(), Newspaper::Appearing);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"PauseCharacters"}));
    EXPECT_EQ(sounds, (std::vector<std::string> {"news_paper_appear"}));

    ASSERT_TRUE(paper->ShowByName("Plain", 0.5f));
    paper->Update(0.3f);
    EXPECT_EQ(paper->GetState(), Newspaper::Waiting);
    paper->Update(0.3f);
    EXPECT_EQ(paper->GetState(), Newspaper::Appearing);
    // Fading in over the first tenth of the flight: nearly transparent at its start.
    paper->Update(0.01f);
    const std::vector<std::string> early = drawnQuadColours();
    ASSERT_FALSE(early.empty());
    EXPECT_LT(paper->GetAlpha(), 0.5f);
    EXPECT_NE(early.front().substr(0, 4), "0xFF");
}

TEST_F(NewspaperTest, OnlyAClickOnThePageAtRestActsAndThePageReportsItsEnd)
{
    ASSERT_TRUE(paper->ShowByName("Plain", 0.0f));
    EXPECT_FALSE(paper->MouseDown(IPoint(400, 300)));
    paper->Update(0.01f);
    EXPECT_FALSE(paper->MouseDown(IPoint(400, 300)));
    EXPECT_EQ(paper->GetState(), Newspaper::Appearing);
    runUntil(Newspaper::Shown);
    EXPECT_TRUE(shop.got.empty());

    hall.calls.clear();
    EXPECT_FALSE(paper->MouseDown(IPoint(10, 10)));
    EXPECT_EQ(paper->GetState(), Newspaper::Closing);
    EXPECT_EQ(shop.got, (std::vector<std::string> {"UnFadeGarden", "EndHistoryToQuest"}));
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"ResumeCharacters"}));
    EXPECT_FALSE(paper->MouseDown(IPoint(400, 300)));
    EXPECT_EQ(shop.got.size(), 2u);

    // Fully opaque all the way out, though the page shrinks and turns.
    for (int i = 0; i < 3; ++i) {
        paper->Update(0.1f);
        for (const std::string& colour : drawnQuadColours())
            EXPECT_EQ(colour.substr(0, 4), "0xFF") << colour;
        EXPECT_FLOAT_EQ(paper->GetAlpha(), 1.0f);
    }
    runUntil(Newspaper::Idle);
    EXPECT_EQ(shop.got, (std::vector<std::string> {"UnFadeGarden", "EndHistoryToQuest", "EndHistory"}));
    EXPECT_TRUE(drawnQuadColours().empty());
}

TEST_F(NewspaperTest, APageOfTheHallShowsNoPhotoAlsoAfterAPageWithOne)
{
    ASSERT_TRUE(paper->ShowByName("Photo", 0.0f));
    runUntil(Newspaper::Shown);
    EXPECT_EQ(paper->GetPhotoTexture(), photo);
    EXPECT_EQ(drawnQuadColours().size(), 2u);

    ASSERT_TRUE(paper->ShowByName("Hall", 0.0f));
    runUntil(Newspaper::Shown);
    EXPECT_EQ(paper->GetPhotoTexture(), nullptr);
    EXPECT_TRUE(paper->UsesSnapshot());
    EXPECT_EQ(paper->GetPageTexture(), otherPage);
    EXPECT_EQ(drawnQuadColours().size(), 1u);

    ASSERT_TRUE(paper->ShowByName("Plain", 0.0f));
    EXPECT_EQ(paper->GetPhotoTexture(), nullptr);
    EXPECT_FALSE(paper->UsesSnapshot());
    EXPECT_EQ(paper->GetPageTexture(), page);
    ASSERT_EQ(paper->GetTexts().size(), 1u);
    EXPECT_EQ(paper->GetTexts()[0].getPosition(), IPoint(3, 4));
}

TEST_F(NewspaperTest, AnUnknownPageIsRefusedAndTheShownPageStays)
{
    ASSERT_TRUE(paper->ShowByName("Photo", 0.0f));
    runUntil(Newspaper::Shown);
    EXPECT_FALSE(paper->ShowByName("Nowhere", 0.0f));
    EXPECT_FALSE(paper->ShowByName("photo", 0.0f)); // names match exactly
    EXPECT_EQ(paper->GetState(), Newspaper::Shown);
    EXPECT_EQ(paper->GetPhotoTexture(), photo);
}

TEST_F(NewspaperTest, PReloadsTheSettingsOnlyInDeveloperMode)
{
    ASSERT_TRUE(paper->ShowByName("Plain", 0.0f));
    paper->Update(0.01f);
    // The flight in becomes almost instant in the file; the page picks that up only from a reload.
    filetest::writeFile("Newspaper_Settings.xml", newsSettings("100"));
    gameInfo.setGlobalBool("DevMode", false);
    paper->OnKeyPress(Message("KeyPress", "112"));
    paper->Update(0.05f);
    EXPECT_EQ(paper->GetState(), Newspaper::Appearing);

    gameInfo.setGlobalBool("DevMode", true);
    paper->OnKeyPress(Message("KeyPress", "80"));
    gameInfo.setGlobalBool("DevMode", false);
    paper->Update(0.05f);
    EXPECT_EQ(paper->GetState(), Newspaper::Shown);
}

TEST_F(NewspaperTest, DamagedSettingsNeverLeaveThePageHanging)
{
    // No flights at all, a text without its id, a page without a position for its photo.
    filetest::writeFile("Newspaper_Settings.xml",
                        "<Newspapers><Newspaper name='Odd' texFoto='news_photo_t'><Texts/></Newspaper></Newspapers>");
    ASSERT_TRUE(paper->ShowByName("Odd", 0.0f));
    EXPECT_TRUE(paper->GetTexts().empty());
    runUntil(Newspaper::Shown);
    EXPECT_EQ(drawnQuadColours().size(), 2u);
    paper->MouseDown(IPoint());
    runUntil(Newspaper::Idle);
    EXPECT_EQ(shop.got.back(), "EndHistory");

    // A missing or broken file: no pages, nothing shown.
    filetest::writeFile("Newspaper_Settings.xml", "<Newspapers><Newspaper name='x'");
    EXPECT_FALSE(paper->ShowByName("x", 0.0f));
    paper->ShowNext(0.0f);
    EXPECT_EQ(paper->GetState(), Newspaper::Idle);
}

} // namespace
