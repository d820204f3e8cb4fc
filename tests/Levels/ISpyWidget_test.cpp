// The level screen: its settings, the music dip under the start jingle, what an update does in
// each level state, where a click goes, the side bars and the order of its drawing.
#include "Core/Screens/GUIManager.h"
#include "Levels/ISpyWidget.h"
#include "LevelTestSupport.h"
#include "Shell/GameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using leveltest::ClickableItem;

// Fixture with a complete level screen that has started the level "Kitchen" with a count of 3. The
// tests drive it from outside through messages, updates and clicks, and read the result from
// globals such as levelState and fieldTime, the recorded sounds and the recorded device calls.
class LevelScreen : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        // Both sets of files must exist before "FirstStartLayer", since that message makes the
        // screen read its settings.
        writeSettings();
        writeDialogues();
        screen = std::make_unique<ISpyWidget>("ISpyField", nullptr);
        screen->AcceptMessage(Message("FirstStartLayer"));
        ISpyLevelInfo& info = screen->getLevelInfos()["Kitchen"];
        info.count = 3;
        screen->StartLevel("Kitchen");
    }
    void TearDown() override
    {
        // The screen goes first, while the layers loaded for its dialogues still exist, then the
        // layers, then what the base fixture set up.
        screen.reset();
        Core::GUIManager::clear();
        leveltest::LevelTest::TearDown();
    }
    // The dialogues "Hello" and "Before", each one phrase in a plain widget standing for the window.
    static void writeDialogues()
    {
        // The type is registered before the layer is loaded, because the layer names it as an
        // element and the factory has to know it by then.
        GUI::WidgetFactory::RegisterWidgetType("LevelTestDialogWindow", GUI::WidgetFactory::creatorOf<GUI::Widget>());
        filetest::writeFile("dialog_window.xml", "<Layers><Layer name='LevelTestDialog'><Controls>"
                                                 "<LevelTestDialogWindow name='DialogWindow'/></Controls></Layer></Layers>");
        Core::GUIManager::LoadLayers("dialog_window.xml");
        filetest::writeFile("DialogWindowBeforeISpy.xml",
                            "<DialogWindows><Dialogs Name='Hello'><Phrase nameWindow='LevelTestDialog' textId='Hi'/>"
                            "</Dialogs><Dialogs Name='Before' skip_by_click='true'>"
                            "<Phrase nameWindow='LevelTestDialog' textId='Hi'/></Dialogs></DialogWindows>");
    }
    // The item belongs to the screen's field; the returned pointer lets a test see which clicks
    // reached it.
    ClickableItem* add(const std::string& id, const IRect& area)
    {
        auto item = std::make_unique<ClickableItem>(id, area);
        ClickableItem* raw = item.get();
        screen->getField().getItems().push_back(std::move(item));
        return raw;
    }
    ClickModerator& moderator() { return *screen->getField().getModerator(); }

    std::unique_ptr<ISpyWidget> screen;
};

} // namespace

TEST_F(LevelScreen, TheFactoryMakesItAndTheSettingsAreRead)
{
    EXPECT_EQ(wideScreenMargin, -112) << "(800 - 1024) / 2";
    EXPECT_EQ(defaultLevelCount, 7);
    EXPECT_EQ(itemScaleSpline.getKeys().size(), 3u);
    EXPECT_EQ(hintFlyScaleSpline.getKeys().size(), 2u);
    EXPECT_EQ(moderator().getMaxClicks(), 2);
    EXPECT_EQ(log.count("Level settings read: ISpySettings.xml"), 1u);

    // The screen of the fixture has to go before the factory makes another, because
    // ISpyWidget::instance is a single pointer that the check below expects to name the new one.
    // Clearing the factory first shows that RegisterGameTypes alone makes the type known.
    screen.reset();
    GUI::WidgetFactory::clear();
    RegisterGameTypes();
    Xml::TiXmlDocument element;
    element.Parse("<ISpyWidget name='ISpyField'/>");
    std::unique_ptr<GUI::Widget> made(GUI::WidgetFactory::Create(element.RootElement()));
    EXPECT_NE(dynamic_cast<ISpyWidget*>(made.get()), nullptr);
    EXPECT_EQ(ISpyWidget::instance, made.get());
    made.reset();
    GUI::WidgetFactory::clear();
}

TEST_F(LevelScreen, AMissingSettingsFileIsReportedAndTheOldSettingsStay)
{
    // SetUp has already read this file once, so the count of 7 and the limit of 2 checked below
    // are values left from that reading.
    std::filesystem::remove("ISpySettings.xml");
    screen->AcceptMessage(Message("FirstStartLayer"));
    EXPECT_NE(log.text().find("File ISpySettings.xml not found"), std::string::npos);
    EXPECT_EQ(defaultLevelCount, 7);
    EXPECT_EQ(moderator().getMaxClicks(), 2);
    // Reading again makes new statistics objects; the old ones are freed (the sanitizer checks).
    ASSERT_NE(screen->getStatPanel(), nullptr);
    writeSettings();
    screen->AcceptMessage(Message("FirstStartLayer"));
    EXPECT_NE(screen->getStatPanel(), nullptr);
}

// The dip falls from 1 to 0.3 in the first half second, stays there and rises again from 3.5 s,
// both ways along a quarter of a sine. At 0.25 s that gives 1 - 0.7 * 0.7071 = 0.505 and at 3.75 s
// 0.3 + 0.495 = 0.795. At 4.5 s the sine is back at zero, so the formula holds up to four seconds;
// from there Update sets the full volume once and stops.
TEST_F(LevelScreen, StartLevelPlaysTheJingleAndTheMusicDipsUnderIt)
{
    screen->AcceptMessage(Message("start level"));
    EXPECT_EQ(levelState, LevelStarted);
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"ISpyLevelBegin"}));
    const struct
    {
        float t;
        float volume;
    } table[] = {{0.0f, 1.0f}, {0.25f, 1.0f - 0.7f * 0.70710678f}, {0.5f, 0.3f}, {2.0f, 0.3f},
                 {3.75f, 0.3f + 0.7f * 0.70710678f}, {4.5f, 0.3f + 0.7f * 0.0f}};
    for (const auto& row : table)
        EXPECT_NEAR(ISpyWidget::duckVolume(row.t), row.volume, 1e-5f) << "t = " << row.t;
    screen->Update(0.25f);
    screen->Update(0.25f);
    ASSERT_EQ(sounds.trackVolumes.size(), 2u);
    EXPECT_NEAR(sounds.trackVolumes[1], 0.3f, 1e-5f);
    // Together with the two quarter seconds above this makes 4.5 s, past the end of the dip.
    for (int i = 0; i < 40; ++i)
        screen->Update(0.1f);
    EXPECT_EQ(sounds.trackVolumes.back(), 1.0f) << "back to full after four seconds";
    const std::size_t set = sounds.trackVolumes.size();
    screen->Update(0.1f);
    EXPECT_EQ(sounds.trackVolumes.size(), set) << "no volume is set once the dip is over";
}

TEST_F(LevelScreen, InStateZeroAnUpdateOnlyDucksAndRunsTheQueue)
{
    screen->AcceptMessage(Message("start level"));
    // The message moved the state on, so it is put back by hand. The dip was started by the
    // message and goes on in this state, which the single volume set by the update shows.
    levelState = LevelIdle;
    screen->getDialogs().StartDialog("Hello", "", 20);
    screen->getField().setPhotoFlash(1.0f);
    screen->Update(0.5f);
    EXPECT_EQ(sounds.trackVolumes.size(), 1u);
    EXPECT_EQ(screen->getField().getPhotoFlash(), 1.0f) << "the field is not updated";
    EXPECT_EQ(screen->getDialogTime(), 0.0f) << "the dialogues are not updated";
    EXPECT_EQ(fieldTime, 0.0f);

    // A locked field freezes the same steps; the help overlay only the level contents.
    levelState = LevelPlaying;
    // The lock stops the field time although the level is being played. Unlocking comes before the
    // help overlay is tested, so that the second zero is due to the overlay alone.
    screen->AcceptMessage(Message("LockField"));
    screen->Update(0.5f);
    EXPECT_EQ(fieldTime, 0.0f);
    screen->AcceptMessage(Message("UnlockField"));
    screen->AcceptMessage(Message("HelpMode"));
    screen->Update(0.2f);
    EXPECT_EQ(fieldTime, 0.0f);
    // The shade changes by 3 a second: 0.2 s of help gives 0.6, and 0.1 s after its end takes it
    // back to 0.3. The dialogues keep running under the overlay.
    EXPECT_NEAR(screen->getHelpShade(), 0.6f, 1e-5f);
    EXPECT_GT(screen->getDialogTime(), 0.0f);
    screen->AcceptMessage(Message("EndHelpMode"));
    screen->Update(0.1f);
    EXPECT_NEAR(fieldTime, 0.1f, 1e-6f);
    EXPECT_NEAR(screen->getHelpShade(), 0.3f, 1e-5f);
}

// Started, playing and complete pass a click to the field; the other states in the table swallow
// nothing and leave no miss. In edit mode a hit selects the object without asking it or consuming
// the click, while a click on nothing still ends as a miss in the field.
TEST_F(LevelScreen, ClicksGoWhereTheLevelStateAndEditModeSay)
{
    ClickableItem* cup = add("cup", IRect(100, 100, 100, 100));
    const IPoint onCup(300, 150);
    const IPoint inScene(600, 400);
    struct Case
    {
        const char* what;
        int state;
        bool edit;
        IPoint at;
        bool consumed;
        bool cupAsked;
        std::size_t misses;
    };
    const Case cases[] = {
        {"idle", LevelIdle, false, onCup, false, false, 0},
        {"started", LevelStarted, false, onCup, true, true, 0},
        {"playing, a find", LevelPlaying, false, onCup, true, true, 0},
        {"playing, a miss", LevelPlaying, false, inScene, false, true, 1},
        {"ending", LevelEnding, false, onCup, false, false, 0},
        {"statistics", LevelStatistics, false, onCup, false, false, 0},
        {"complete", LevelComplete, false, onCup, true, true, 0},
        {"dialogue before", LevelDialogBefore, false, onCup, false, false, 0},
        {"dialogue after", LevelDialogAfter, false, onCup, false, false, 0},
        {"edit mode: a hit selects", LevelPlaying, true, onCup, false, false, 0},
        {"edit mode: nothing hit", LevelPlaying, true, inScene, false, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // One screen serves all rows, so the misses and the cup's list of clicks are cleared.
        // Otherwise the misses would add up across rows and could block the mouse.
        moderator().Reset();
        cup->asked.clear();
        levelState = c.state;
        editMode = c.edit;
        EXPECT_EQ(screen->MouseDown(c.at), c.consumed);
        EXPECT_EQ(!cup->asked.empty(), c.cupAsked);
        EXPECT_EQ(moderator().recordedMisses(), c.misses);
    }
    // The index 0 is the cup, selected by the edit row that hit it. The row after it hit nothing
    // and left the selection alone.
    EXPECT_EQ(screen->getField().getSelected(), 0);
    // A global, and the last row left it on.
    editMode = false;
}

TEST_F(LevelScreen, AFindResetsTheMissesAndADialogueClickCountsOnlyAfterItsFirstSecond)
{
    add("cup", IRect(100, 100, 100, 100));
    levelState = LevelPlaying;
    screen->MouseDown(IPoint(600, 400));
    ASSERT_EQ(moderator().recordedMisses(), 1u);
    EXPECT_TRUE(screen->MouseDown(IPoint(300, 150)));
    EXPECT_EQ(moderator().recordedMisses(), 0u) << "OnFindISpyItem reached the field";

    // With a dialogue named, hiding the cross leads to the dialogue state; without one it goes
    // straight to play.
    screen->getLevelInfos()["Kitchen"].dialog = "Before";
    screen->AcceptMessage(Message("OnHideCrossISpy"));
    EXPECT_EQ(levelState, LevelDialogBefore);
    screen->Update(0.5f);
    screen->MouseDown(IPoint(400, 300));
    screen->Update(0.1f);
    EXPECT_TRUE(screen->getDialogs().IsActive()) << "a click within the first second is ignored";
    screen->Update(0.5f);
    // The dialogue is now 1.1 s old, so this click counts and starts the one-second fade. Had the
    // click at 0.5 s counted, its fade would be over 1.2 s later, at the next check, which expects
    // the dialogue to be active still.
    screen->MouseDown(IPoint(400, 300));
    screen->Update(0.6f);
    EXPECT_TRUE(screen->getDialogs().IsActive()) << "the shade fades out for a second";
    screen->Update(0.6f);
    EXPECT_FALSE(screen->getDialogs().IsActive());
    EXPECT_EQ(levelState, LevelPlaying) << "OnKillDialog starts play";
}

// An update permits one drawing of the bars and the draw uses it up. Two updates in a row permit
// no more than one, so this is a flag and not a count.
TEST_F(LevelScreen, TheSideBarsAreDrawnOnceAfterEachUpdate)
{
    widgettest::declareTexture("LeftBarISpy", 140, 600);
    widgettest::declareTexture("RightBar", 140, 600);
    // The bars need a display wider than the 800 by 600 scene, so this device stands in for the
    // fixture's.
    Render::RecordingDevice wide(800, 600, 1920, 1080, false);
    Render::device = &wide;
    // Counts the switches to the wide projection, which stands for drawing the bars: 600 * 1920 /
    // 1080 is 1066 in whole units. The calls are cleared afterwards, so each result covers the
    // draws since the last one.
    const auto barDraws = [&] {
        const std::vector<std::string> calls = wide.callTexts();
        wide.clearCalls();
        return std::count(calls.begin(), calls.end(), "SetOrthoProjection(1066, 600, -1000, 1000)");
    };
    screen->Update(0.01f);
    screen->Draw();
    EXPECT_EQ(barDraws(), 1);
    screen->Draw();
    EXPECT_EQ(barDraws(), 0) << "two draws without an update between them draw the bars once";
    screen->Update(0.01f);
    screen->Update(0.01f);
    screen->Draw();
    EXPECT_EQ(barDraws(), 1);
    // The wide device is a local object, so the global pointer must be turned back before the test
    // ends.
    Render::device = &device;
}

TEST_F(LevelScreen, DrawsSceneFlashDeskTextsFoundObjectsAndDialogueInItsOrder)
{
    // Every font under the names the screen uses, so that each text leaves quads.
    filetest::writeFile("fonts.xml", std::string("<Resources><Fonts>")
                                         + "<font name='arial' path='" + QD_TEST_DATA_DIR + "/fonts/demo'/>"
                                         + "<font name='HintNumber' path='" + QD_TEST_DATA_DIR + "/fonts/demo'/>"
                                         + "</Fonts></Resources>");
    Core::ResourceManagerImpl::instance().LoadResource("fonts.xml");
    gameInfo.setGlobalBool("DevMode", true);
    // At 0.9 the flash is at its peak, so its quad has the full white colour looked up below.
    screen->getField().setPhotoFlash(0.9f);
    screen->getDialogs().StartDialog("Hello", "", 20);
    screen->getDialogs().Update(1.5f); // the shade at its full alpha
    device.clearCalls();
    screen->Draw();

    // Where each piece leaves its first mark on the device: texts are placed by a translation.
    const std::vector<std::string> calls = device.callTexts();
    // Gives the place of the first call with exactly this text, or -1. The result is signed so
    // that a missing call can be told from the first one.
    const auto at = [&](const std::string& text) {
        const auto found = std::find(calls.begin(), calls.end(), text);
        return found == calls.end() ? -1L : static_cast<long>(found - calls.begin());
    };
    const long scene = at("Translate(157, 0, 0)");
    const long flash = at("DrawQuad(0 0 0, 800 0 0, 0 600 0, 800 600 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "
                          "0xFFFFFFFF, 0, 1, 0, 1)");
    const long customersTinted = at("SetColor(0xFFCCCCCC)");
    const long hints = at("Translate(769, 9, 0)");
    const long count = at("Translate(36, 725, 0)");
    const long levelText = at("Translate(20, 125, 0)");
    const long track = at("Translate(742, 100, 0)");
    // The shade is black with alpha 0x14, which is the 20 passed to StartDialog, and it is reached
    // because the dialogues were updated for 1.5 s.
    const long shade = at("DrawQuad(0 0 0, 800 0 0, 0 600 0, 800 600 0, 0x14000000, 0x14000000, 0x14000000, "
                          "0x14000000, 0, 1, 0, 1)");
    const std::vector<long> order = {scene, flash, customersTinted, hints, count, levelText, track, shade};
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        // Checked apart from the order, because a missing piece has the place -1 and would pass as
        // coming before its successor.
        EXPECT_GE(order[i], 0) << "piece " << i << " was not drawn";
        if (i > 0)
        {
            EXPECT_LT(order[i - 1], order[i]) << "piece " << i << " came too early";
        }
    }
    EXPECT_EQ(calls[count + 1], "Scale(2, 2, 1)") << "the count is drawn at scale 2";
}
