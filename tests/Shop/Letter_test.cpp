// The story letter on a fixed step: the delay and the flight, the standing letter's shake and
// its ring, which clicks it takes, the opening, the close button and the three reports at the end
// in their order, the next letter, the task that waits for it, and the letter settings as read.
#include "Quests/TaskLetter.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/Letter.h"
#include "Shop/LetterSettings.h"
#include "Shop/RecordingShopHall.h"
#include "Support/WidgetTestSupport.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A step that adds up exactly, so that "after 1.0 s" is one known update.
constexpr float kLetterStep = 0.125f;

const char* const kLetterSettings = R"(<Letters>
  <Button name="LetterClose">
    <state normal="LetterTestButton" active="LetterTestButton" pressed="LetterTestButton"/>
    <position x="100" y="40"/>
    <offsetForMouse x="300" y="100"/>
  </Button>
  <AppearPos x="50" y="60"/>
  <Contents>
    <Content name="Plain" texFoto="LetterTestPhoto" texPaper="LetterTestPaper">
      <Text text="LetterTestText" x="10" y="200" scale_x="0.5"/>
      <Text text="LetterTestText" x="20" y="100"/>
    </Content>
    <Content name="WithMessage" texFoto="LetterTestPhoto" texPaper="LetterTestPaper">
      <MessageOnClose messageType="LetterRead" to="Butler" message="Thanks"/>
    </Content>
    <Content name="Optional" necessarily="false" texFoto="LetterTestPhoto" texPaper="LetterTestPaper"/>
  </Contents>
</Letters>)";

// An envelope of 56 frames with one triangle each for the envelope's front, the page and the photo;
// the page's picture (64 x 80) sizes the page target.
std::string letterModel()
{
    std::string text = "<model><textures><texture name='LetterTestPaper'/></textures>";
    for (const char* name : {"forwardShape", "pageShape", "fotoShape"}) {
        text += std::string("<mesh name='") + name + "'><faces><face a='0' b='1' c='2'/></faces><texture id='0'>"
                + "<uv u='0' v='0'/><uv u='1' v='0'/><uv u='0' v='1'/></texture><frames>";
        for (int k = 0; k < 56; ++k)
            text += "<frame><vertex x='" + std::to_string(k) + "' y='0' z='0'/><vertex x='1' y='0' z='0'/>"
                    + "<vertex x='0' y='1' z='0'/></frame>";
        text += "</frames></mesh>";
    }
    return text + "</model>";
}

// Records the sounds in the journal they share with the hall and the shop.
class RecordingLetterSound : public LetterSound
{
public:
    explicit RecordingLetterSound(std::vector<std::string>& journal) : journal(journal) {}
    void PlayOnce(const std::string& id) override { journal.push_back("Play " + id); }
    int StartLoop(const std::string& id, float) override
    {
        journal.push_back("Loop " + id);
        return 7;
    }
    void FadeOut(int handle, float) override { journal.push_back("FadeOut " + std::to_string(handle)); }

    std::vector<std::string>& journal;
};

class LetterTimeline : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        widgettest::declareTexture("SmallLetter", 48, 32);
        widgettest::declareTexture("LetterTestButton", 40, 20);
        widgettest::declareTexture("LetterTestPhoto", 16, 16);
        widgettest::declareTexture("LetterTestPaper", 64, 80);
        widgettest::declareTexture("LetterTestPaperBorder", 64, 80);
        filetest::writeFile(LetterSettings::kFileName, kLetterSettings);
        filetest::writeFile(Letter::kModelFile, letterModel());
        gameInfo.setGlobalBool("DevMode", false);
    }

    // A letter reporting into the journal: the hall's calls as the recording hall writes them, the
    // shop's as "Shop <publisher>".
    std::unique_ptr<Letter> makeLetter()
    {
        auto letter = std::make_unique<Letter>();
        letter->Connect([this](const Message& m) { hall.calls.push_back("Shop " + m.getPublisher()); }, &hall);
        letter->SetSound(&sound);
        letter->LoadButton();
        return letter;
    }

    // Updates until the state changes (at most limit updates); the number of updates taken.
    static int updatesUntilStateLeaves(Letter& letter, int limit = 1000)
    {
        const int from = letter.GetState();
        for (int n = 1; n <= limit; ++n) {
            letter.Update(kLetterStep);
            if (letter.GetState() != from)
                return n;
        }
        return -1;
    }

    static IPoint iconCentre(const Letter& letter)
    {
        const FPoint at = letter.getIcon().standPoint;
        return IPoint(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    // A started letter standing beside the menu, journal emptied.
    std::unique_ptr<Letter> standingLetter(const std::string& content = "Plain")
    {
        auto letter = makeLetter();
        letter->Start(content, 0.0f);
        letter->Update(kLetterStep);
        updatesUntilStateLeaves(*letter);
        EXPECT_EQ(letter->GetState(), 3);
        hall.calls.clear();
        return letter;
    }

    // A letter open for reading, journal emptied.
    std::unique_ptr<Letter> openLetter(const std::string& content)
    {
        auto letter = standingLetter(content);
        letter->MouseMove(iconCentre(*letter), &cursor);
        EXPECT_TRUE(letter->MouseDown(iconCentre(*letter), &cursor));
        updatesUntilStateLeaves(*letter);
        EXPECT_EQ(letter->GetState(), 5);
        hall.calls.clear();
        return letter;
    }

    shoptest::RecordingShopHall hall;
    RecordingLetterSound sound {hall.calls};
};

} // namespace

TEST_F(LetterTimeline, WithoutDelayTheLetterFliesAtTheFirstUpdateAndStandsAfterOneSecond)
{
    auto letter = makeLetter();
    letter->Start("Plain", 0.0f);
    EXPECT_EQ(letter->GetState(), 1);
    EXPECT_TRUE(letter->IsNecessary());
    letter->Update(kLetterStep);
    EXPECT_EQ(letter->GetState(), 2);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"Play LetterCome"}));
    EXPECT_TRUE(letter->IsWaiting());
    // The flight starts at the file's appear point, small and see-through.
    letter->Update(0.0f);
    EXPECT_FLOAT_EQ(letter->getIcon().position.x, 50.0f);
    EXPECT_FLOAT_EQ(letter->getIcon().position.y, 60.0f);
    EXPECT_FLOAT_EQ(letter->getIcon().scale, 0.2f);
    // 1.0 s is still the flight; the next step stands.
    EXPECT_EQ(updatesUntilStateLeaves(*letter), 9);
    EXPECT_EQ(letter->GetState(), 3);
    EXPECT_EQ(hall.calls.back(), "Shop LetterStand");
    EXPECT_FLOAT_EQ(letter->getIcon().position.x, letter->getIcon().standPoint.x);

    auto delayed = makeLetter();
    delayed->Start("Plain", 2.0f);
    EXPECT_EQ(updatesUntilStateLeaves(*delayed), 17);
}

// The standing envelope lies wholly below the shop's menu panel where it stands in
// (data/Shop_Settings.xml), whose help button covered the envelope's top.
TEST_F(LetterTimeline, TheStandingLetterLiesBelowTheMenuPanel)
{
    Xml::TiXmlDocument settings;
    ASSERT_TRUE(settings.LoadFile(std::string(QD_TEST_DATA_DIR) + "/Shop_Settings.xml"));
    const Xml::TiXmlElement* panel = settings.RootElement()->FirstChildElement("MenuPanel");
    ASSERT_NE(panel, nullptr);
    const Xml::TiXmlElement* shown = panel->FirstChildElement("path")->FirstChildElement("key");
    ASSERT_NE(shown, nullptr);
    const int panelBottom = Xml::getIntAttribute(shown, "y", 0);
    ASSERT_GT(panelBottom, 400);
    auto letter = standingLetter();
    const IRect envelope = letter->getIcon().HitRect();
    EXPECT_EQ(envelope.height, 32);
    EXPECT_LE(envelope.y + envelope.height, panelBottom) << "the envelope's top runs under the menu panel";
    EXPECT_GE(envelope.y, 400) << "it still stands beside the menu";
}

TEST_F(LetterTimeline, AClickDuringTheFlightOrWithoutTheMouseOverTheLetterIsIgnored)
{
    auto letter = makeLetter();
    letter->Start("Plain", 0.0f);
    letter->Update(kLetterStep);
    letter->MouseMove(iconCentre(*letter), &cursor);
    EXPECT_FALSE(letter->MouseDown(iconCentre(*letter), &cursor));
    EXPECT_EQ(letter->GetState(), 2);
    EXPECT_FALSE(letter->isHovered());

    updatesUntilStateLeaves(*letter);
    ASSERT_EQ(letter->GetState(), 3);
    EXPECT_FALSE(letter->MouseDown(iconCentre(*letter), &cursor));
    EXPECT_EQ(letter->GetState(), 3);
}

TEST_F(LetterTimeline, TheLetterShakesAndRingsAfterFourSecondsAndWhileTheMouseRestsOnIt)
{
    auto letter = standingLetter();
    for (int n = 0; n < 32; ++n)
        letter->Update(kLetterStep);
    EXPECT_TRUE(hall.calls.empty());
    letter->Update(kLetterStep);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"Loop LetterNeedClick"}));
    EXPECT_NE(letter->getIcon().position.x, letter->getIcon().standPoint.x);
    // Past 5 s without the mouse the ring fades out and the wait begins again.
    for (int n = 0; n < 8; ++n)
        letter->Update(kLetterStep);
    EXPECT_EQ(hall.calls.back(), "FadeOut 7");
    EXPECT_EQ(letter->getNeedClickSound(), -1);

    // Moving onto the letter starts the shake at once and keeps it going.
    hall.calls.clear();
    letter->MouseMove(iconCentre(*letter), &cursor);
    EXPECT_FLOAT_EQ(letter->getTimer(), LetterIcon::kShakeStart);
    for (int n = 0; n < 40; ++n)
        letter->Update(kLetterStep);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"Loop LetterNeedClick"}));
    EXPECT_GT(letter->getTimer(), LetterIcon::kShakeStart);
    EXPECT_LE(letter->getTimer(), LetterIcon::kShakeEnd);

    // Moving off waits 4 s again; the ring fades at the next update.
    letter->MouseMove(IPoint(0, 0), &cursor);
    EXPECT_FALSE(letter->isHovered());
    EXPECT_FLOAT_EQ(letter->getTimer(), 0.0f);
    letter->Update(kLetterStep);
    EXPECT_EQ(hall.calls.back(), "FadeOut 7");
}

TEST_F(LetterTimeline, AClickOpensTheLetterWhichPausesTheHallUntilItHasBeenClosed)
{
    auto letter = standingLetter();
    letter->MouseMove(iconCentre(*letter), &cursor);
    letter->Update(kLetterStep);
    ASSERT_EQ(hall.calls, (std::vector<std::string> {"Loop LetterNeedClick"}));
    EXPECT_TRUE(letter->MouseDown(iconCentre(*letter), &cursor));
    EXPECT_EQ(letter->GetState(), 4);
    EXPECT_TRUE(letter->IsOpen());
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"Loop LetterNeedClick", "FadeOut 7", "Shop StartLetter"}));

    // The envelope plays on from frame 5 to its last frame: 50 frames at 24 a second.
    hall.calls.clear();
    EXPECT_FLOAT_EQ(letter->getScene().GetCurrentFrame(), 5.0f);
    EXPECT_EQ(updatesUntilStateLeaves(*letter), 17);
    EXPECT_EQ(letter->GetState(), 5);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"PauseCharacters"}));
    EXPECT_FALSE(letter->isHovered());
    // Read with the envelope put away, the page at frame 55 and the page target sized by the
    // model's page picture.
    EXPECT_FALSE(letter->getScene().Find("forwardShape")->IsVisible());
    EXPECT_TRUE(letter->getScene().Find("pageShape")->IsVisible());
    EXPECT_FLOAT_EQ(letter->getScene().GetCurrentFrame(), 55.0f);
    EXPECT_EQ(letter->getScene().Find("pageShape")->GetRenderTarget(), &letter->getPageTarget());
    EXPECT_EQ(letter->getPageTarget().getWidth(), 64);
    EXPECT_EQ(letter->getScene().Find("fotoShape")->GetTexture(), letter->getContent().photoTexture);
}

TEST_F(LetterTimeline, WithoutTheEnvelopeModelALetterOpensAtOnce)
{
    std::filesystem::remove(Letter::kModelFile);
    auto letter = standingLetter();
    letter->MouseMove(iconCentre(*letter), &cursor);
    ASSERT_TRUE(letter->MouseDown(iconCentre(*letter), &cursor));
    EXPECT_EQ(updatesUntilStateLeaves(*letter), 1);
    EXPECT_EQ(letter->GetState(), 5);
    letter->Close();
    EXPECT_EQ(updatesUntilStateLeaves(*letter), 9);
}

TEST_F(LetterTimeline, TheCloseButtonEndsTheLetterOneSecondLaterWithItsThreeReportsInOrder)
{
    auto letter = openLetter("WithMessage");
    // The button is drawn (and hit) at the file's screen offset plus its place.
    letter->Draw();
    const IPoint button(300 + 100, 100 + 40);
    letter->MouseMove(button, &cursor);
    letter->MouseDown(button, &cursor);
    letter->MouseUp(button, &cursor);
    EXPECT_EQ(letter->GetState(), 6);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"Shop UnFadeGarden"}));
    EXPECT_TRUE(letter->IsOpen());

    // The page plays backwards and stops at frame 31 or below while the scene shrinks.
    hall.calls.clear();
    for (int n = 0; n < 8; ++n)
        letter->Update(kLetterStep);
    EXPECT_EQ(letter->GetState(), 6);
    EXPECT_LE(letter->getScene().GetCurrentFrame(), 31.0f);
    EXPECT_GT(letter->getScene().GetCurrentFrame(), 20.0f);
    EXPECT_FLOAT_EQ(letter->getScene().GetScale().x, 0.0f);
    EXPECT_TRUE(hall.calls.empty());
    letter->Update(kLetterStep);
    EXPECT_EQ(letter->GetState(), 0);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"ResumeCharacters", "AcceptMessage LetterRead", "Shop EndHistory",
                                                     "AcceptMessage FinishLetter WithMessage"}));
    EXPECT_FALSE(letter->getPageTarget().IsValid());
}

TEST_F(LetterTimeline, ALetterWithoutACloseMessageEndsWithTheTwoOthers)
{
    auto letter = openLetter("Plain");
    letter->Close();
    hall.calls.clear();
    updatesUntilStateLeaves(*letter);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"ResumeCharacters", "Shop EndHistory", "AcceptMessage FinishLetter Plain"}));
}

TEST_F(LetterTimeline, TheCloseButtonDoesNothingBeforeTheLetterIsOpen)
{
    auto letter = standingLetter();
    letter->MouseUp(IPoint(400, 140), &cursor);
    EXPECT_EQ(letter->GetState(), 3);
}

TEST_F(LetterTimeline, TheNextLetterFollowsInFileOrderAndWrapsToTheFirst)
{
    auto letter = makeLetter();
    const std::vector<std::pair<std::string, std::string>> cases {
        {"Plain", "WithMessage"}, {"Optional", "Plain"}, {"NotInTheFile", "WithMessage"}};
    for (const auto& [current, next] : cases) {
        letter->Start(current, 1.0f);
        letter->StartNext(0.5f);
        EXPECT_EQ(letter->getContent().name, next) << current;
        EXPECT_EQ(letter->GetState(), 1);
        EXPECT_FLOAT_EQ(letter->getTimer(), -0.5f);
    }
    LetterSettings settings;
    ASSERT_TRUE(settings.Load());
    EXPECT_EQ(settings.NameAfter("Unknown"), "Plain");
}

TEST_F(LetterTimeline, TheLetterTaskFinishesWhenTheLetterCloses)
{
    auto letter = standingLetter();
    TaskLetter task("LetterControl", nullptr, letter.get(), "Optional");
    task.Start();
    EXPECT_EQ(letter->getContent().name, "Optional");
    EXPECT_FALSE(letter->IsNecessary());
    for (int state = 1; state <= 5; ++state) {
        letter->SetState(state);
        task.Update(kLetterStep);
        EXPECT_FALSE(task.IsFinished()) << state;
    }
    letter->Close();
    task.Update(kLetterStep);
    EXPECT_TRUE(task.IsFinished());
}

TEST_F(LetterTimeline, AContentIsReadWithItsDefaultsAndTheDeveloperKeyReloadsIt)
{
    auto letter = makeLetter();
    letter->Start("WithMessage", 0.0f);
    const LetterContent& content = letter->getContent();
    Message closeMessage = content.closeMessage;
    EXPECT_TRUE(content.hasCloseMessage);
    EXPECT_EQ(content.closeMessage.getPublisher(), "LetterRead");
    EXPECT_EQ(closeMessage.getVariables().getString("to"), "Butler");
    EXPECT_EQ(closeMessage.getVariables().getString("message"), "Thanks");
    EXPECT_EQ(content.buttonMouseOffset, IPoint(300, 100));
    EXPECT_NE(content.borderTexture, nullptr);

    letter->Start("Plain", 0.0f);
    ASSERT_EQ(content.texts.size(), 2u);
    EXPECT_FLOAT_EQ(content.texts[0].scaleX, 0.5f);
    EXPECT_FLOAT_EQ(content.texts[0].scaleY, 1.0f);
    EXPECT_EQ(content.texts[1].position, IPoint(20, 100));
    EXPECT_FALSE(content.hasCloseMessage);

    // An edited file shows at I only in developer mode.
    std::string edited = kLetterSettings;
    edited.replace(edited.find("<Text text=\"LetterTestText\" x=\"20\""), 0, "<Text text=\"LetterTestText\" x=\"1\" y=\"2\"/>");
    filetest::writeFile(LetterSettings::kFileName, edited);
    letter->OnKeyPress(Message("KeyPress", "73"));
    EXPECT_EQ(content.texts.size(), 2u);
    gameInfo.setGlobalBool("DevMode", true);
    letter->OnKeyPress(Message("KeyPress", "74"));
    EXPECT_EQ(content.texts.size(), 2u);
    letter->OnKeyPress(Message("KeyPress", "105"));
    EXPECT_EQ(content.texts.size(), 3u);
    gameInfo.setGlobalBool("DevMode", false);
}

TEST_F(LetterTimeline, ReadingTheButtonAgainReplacesTheOldOne)
{
    auto letter = makeLetter();
    letter->LoadButton();
    ASSERT_EQ(letter->getButtons().getButtons().size(), 1u);
    EXPECT_EQ(letter->getButtons().getButtons().front()->name, "LetterClose");
}

TEST_F(LetterTimeline, ALetterEndedByItsOwnerStopsItsRingAndLetsTheHallGo)
{
    auto ringing = standingLetter();
    ringing->MouseMove(iconCentre(*ringing), &cursor);
    ringing->Update(kLetterStep);
    ringing->SetState(0);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"Loop LetterNeedClick", "FadeOut 7"}));

    auto reading = openLetter("Plain");
    reading->SetState(0);
    EXPECT_EQ(hall.calls, (std::vector<std::string> {"ResumeCharacters"}));
    reading->SetState(0);
    EXPECT_EQ(hall.calls.size(), 1u);
}
