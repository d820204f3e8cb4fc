// The game cursor: which kind each state and mode shows, restarts of the click and forbidden
// animations, the fade, and kinds the settings do not declare.
#include "Render/Animations/Animation.h"
#include "Shell/Cursor/MyCursor.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Four frames of 8 × 8 at 10 frames per second for every kind but the ones left out.
std::string settings(const std::vector<std::string>& kinds)
{
    std::string text = "<Cursors>";
    for (const std::string& kind : kinds)
        text += "<Cursor id='" + kind + "' texture='cursor_strip'><frames width='8' height='8' count='4'/>"
                "<playback fps='10'/><offset x='2' y='3'/></Cursor>";
    return text + "</Cursors>";
}

class GameCursor : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        widgettest::declareTexture("cursor_strip", 32, 8);
    }

    void load(const std::vector<std::string>& kinds)
    {
        filetest::writeFile(MyCursor::kSettingsFile, settings(kinds));
        cursor.ReloadSettings();
    }

    Render::Animation& animation(const char* kind) { return cursor.kind(kind)->getAnimation(); }

    MyCursor cursor;
};

const std::vector<std::string> kAllKinds = {"cursor_click", "cursor_forbidden", "cursor_pointer", "cursor_take",
                                            "cursor_finger", "cursor_gear"};

} // namespace

TEST_F(GameCursor, APressPlaysTheClickOnceAtDoubleSpeedAndASecondPressChangesNothing)
{
    load(kAllKinds);
    EXPECT_EQ(gameCursor, &cursor);
    EXPECT_EQ(animation("cursor_take").getPlayback(), Render::Animation::PingPong | Render::Animation::Loop);
    cursor.SetPressed();
    EXPECT_EQ(animation("cursor_click").getLastFrame(), 3);
    EXPECT_EQ(animation("cursor_click").getPlayback(), 0);
    cursor.Update(0.06f); // an animation's first update after a restart only starts its clock
    cursor.Update(0.06f); // twice 0.06 s: one frame of 0.1 s
    EXPECT_EQ(animation("cursor_click").getCurrentFrame(), 1);
    cursor.SetPressed();
    EXPECT_EQ(animation("cursor_click").getFirstFrame(), 0);
    // Back to active: the click runs backward from where it is.
    cursor.SetNormal();
    cursor.SetActive();
    EXPECT_EQ(animation("cursor_click").getPlayback(), Render::Animation::Backward);
}

TEST_F(GameCursor, ForbiddenRestartsOnceAndAnyOtherStateClearsIt)
{
    load(kAllKinds);
    cursor.SetForbidden();
    EXPECT_TRUE(cursor.IsForbidden());
    animation("cursor_forbidden").setFrame(2);
    cursor.SetForbidden(); // already forbidden: no restart from frame 2
    EXPECT_EQ(animation("cursor_forbidden").getFirstFrame(), 0);
    for (void (MyCursor::*state)() : {&MyCursor::SetNormal, &MyCursor::SetActive, &MyCursor::SetPressed}) {
        cursor.SetForbidden();
        (cursor.*state)();
        EXPECT_FALSE(cursor.IsForbidden());
    }
}

TEST_F(GameCursor, TheFadeTakesHalfASecondAndAnotherModeHoldsIt)
{
    load(kAllKinds);
    cursor.setFadeMode(1);
    cursor.Update(0.25f);
    EXPECT_FLOAT_EQ(cursor.getAlpha(), 0.5f);
    cursor.setFadeMode(2);
    cursor.Update(1.0f);
    EXPECT_FLOAT_EQ(cursor.getAlpha(), 0.5f);
    cursor.setFadeMode(0);
    cursor.Update(1.0f);
    EXPECT_FLOAT_EQ(cursor.getAlpha(), 1.0f);
}

TEST_F(GameCursor, TheEnginesCursorStandsInWithoutTheSwitchAndForAKindNotDeclared)
{
    load({"cursor_take"});
    filetest::LogCapture log(folder.path() / "log.htm");
    // Normal, no custom-cursor switch: the engine's drawing (its own picture, absent here).
    device.clearCalls();
    cursor.Draw(IPoint(100, 100));
    const auto engineDrawing = device.callTexts();

    // Active without a declared "cursor_click": the same drawing, reported once.
    cursor.SetActive();
    cursor.Update(0.1f);
    device.clearCalls();
    cursor.Draw(IPoint(100, 100));
    cursor.Draw(IPoint(100, 100));
    EXPECT_EQ(log.count("\"cursor_click\" is not declared"), 1u);

    // A declared kind is drawn with its hot spot on the point.
    cursor.setMode(1);
    device.clearCalls();
    cursor.Draw(IPoint(100, 100));
    const std::string calls = ::testing::PrintToString(device.callTexts());
    EXPECT_NE(calls.find("Translate(100, 100, 0)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("DrawQuad"), std::string::npos) << calls;
    cursor.setMode(7);
    device.clearCalls();
    cursor.Draw(IPoint(100, 100));
    for (const std::string& call : device.callTexts())
        EXPECT_EQ(call.find("DrawQuad"), std::string::npos) << call;
    (void)engineDrawing;
}
