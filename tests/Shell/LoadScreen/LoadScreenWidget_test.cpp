// The loading screen: the flask's level while loading and after, clicks and keys in the game and as
// a screensaver, the drawing order of the decorations, the glint's timing and the effect decoration.
#include "Core/App/Application.h"
#include "Core/App/EffectObserver.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/LoadScreen/LoadScreenObjects.h"
#include "Shell/LoadScreen/LoadScreenWidget.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tests rely on this layout. Index 2 of the built list is the SpriteWB, since the Unknown
// entry builds nothing. Bounds 5, 1 and 5 give the drawing order both a greater value and a tie to
// settle.
const char* const kObjects = "<LoadScreen><Bar x='300' y='100'><Liquid tex='ls_liquid' x='4' y='4'/>"
                             "<Colba tex='ls_flask'/></Bar><Objects>"
                             "<Object type='Sprite' bound='5' texID='ls_a' x='0' y='0'/>"
                             "<Object type='Sprite' bound='1' texID='ls_b' x='0' y='0'/>"
                             "<Object type='SpriteWB' bound='5' texID='ls_c' x='0' y='0' cycle='2' start='1.5'/>"
                             "<Object type='Unknown' bound='9'/>"
                             "</Objects></LoadScreen>";

// The tests change gameInfo, which outlives the fixture, so TearDown has to undo the mode, the
// developer flag and the step count. The widget is built in the test body, after SetUp has written
// the objects file and the test has chosen its mode.
class LoadScreen : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        for (const char* id : {"ls_liquid", "ls_flask", "ls_a", "ls_b", "ls_c"})
            widgettest::declareTexture(id, 40, 20);
        filetest::writeFile(LoadScreenWidget::kObjectsFile, kObjects);
        app.saveCaches = false;
        savedKey = gameInfo.GetLoadScreenKey();
    }
    void TearDown() override
    {
        gameInfo.SetScreenSaverMode(false);
        gameInfo.setGlobalBool("DevMode", false);
        gameInfo.setGlobalInt(savedKey, 0);
        // Runs after the count is cleared, in the same order as expectSteps, so the next test does
        // not start from this one's count.
        gameInfo.InitLoadProgress();
        WidgetFixture::TearDown();
    }

    // Runs whole steps only, so a span that is no multiple of dt is rounded up: 0.12 seconds at
    // 0.05 makes three updates, at 0, 0.05 and 0.1.
    static void advance(LoadScreenWidget& widget, float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds; t += dt)
            widget.Update(dt);
    }

    // The count an earlier start stored.
    static void expectSteps(int count)
    {
        gameInfo.setGlobalInt(gameInfo.GetLoadScreenKey(), count);
        gameInfo.InitLoadProgress();
    }

    Core::Application app {nullptr, 0, false, nullptr};
    std::string savedKey;
};

} // namespace

TEST_F(LoadScreen, TheFlaskCreepsTowardsItsShareWhileLoadingAndFillsAfterwards)
{
    LoadScreenWidget widget("LoadScreen", nullptr);
    expectSteps(200);
    app.loadingSteps = 100;
    advance(widget, 20.0f);
    // Half of the 200 expected steps are done, and 0.485 is half of 0.97, the part of the flask
    // that loading may fill. The second check forbids passing the target, which the tolerance
    // alone would let through up to 0.487.
    EXPECT_NEAR(widget.getProgress(), 0.485f, 0.002f);
    EXPECT_LE(widget.getProgress(), 0.485f);
    EXPECT_FLOAT_EQ(widget.getFadeIn(), 1.0f);

    widget.AcceptMessage(Message("LoadingFinished"));
    EXPECT_FALSE(app.loading);
    // The steps counted in this run replace the stored 200, so the next start measures itself
    // against 100.
    EXPECT_EQ(gameInfo.getGlobalInt(gameInfo.GetLoadScreenKey(), 0), 100);
    advance(widget, 0.2f);
    EXPECT_TRUE(widget.isCompleted());
    EXPECT_EQ(widget.getProgress(), 1.0f);
    EXPECT_TRUE(widget.isTextShown());
}

TEST_F(LoadScreen, WithoutAnEarlierCountTheFlaskApproachesSlowlyAndNeverShowsFull)
{
    LoadScreenWidget widget("LoadScreen", nullptr);
    expectSteps(0);
    float previous = 0.0f;
    // With an expected count of 0, a plain steps / expected would divide by zero, hence the finite
    // check. The level may only rise from one step count to the next, and even 100000 steps must
    // stay under the share, though above 0.9.
    for (int steps : {0, 1, 50, 400, 100000}) {
        app.loadingSteps = steps;
        advance(widget, 10.0f);
        EXPECT_TRUE(std::isfinite(widget.getProgress())) << steps;
        EXPECT_GE(widget.getProgress(), previous) << steps;
        EXPECT_LT(widget.getProgress(), LoadScreenWidget::kShareWhileLoading) << steps;
        previous = widget.getProgress();
    }
    EXPECT_GT(previous, 0.9f);
}

TEST_F(LoadScreen, AClickStartsTheGameOnlyAfterLoadingEvenWhileTheFlaskFills)
{
    LoadScreenWidget widget("LoadScreen", nullptr);
    EXPECT_FALSE(widget.MouseDown(IPoint(10, 10)));
    EXPECT_TRUE(widgettest::takeMessages().empty());
    widget.AcceptMessage(Message("LoadingFinished"));
    // No Update runs between the message and the click, so the flask has had no time to fill; the
    // click is accepted all the same.
    EXPECT_TRUE(widget.MouseDown(IPoint(10, 10)));
    EXPECT_FALSE(widget.isCompleted());
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"StartCross "}));
}

TEST_F(LoadScreen, AsAScreensaverItReportsOnceWhenFullAndEveryClickOrKeyCloses)
{
    gameInfo.SetScreenSaverMode(true);
    LoadScreenWidget widget("LoadScreen", nullptr);
    widget.AcceptMessage(Message("LoadingFinished"));
    // About twenty updates pass, most of them with the flask full, yet LoadScreenSaver appears
    // once in the list below.
    advance(widget, 1.0f);
    EXPECT_FALSE(widget.isTextShown());
    EXPECT_FALSE(widget.MouseDown(IPoint(1, 1)));
    widget.AcceptMessage(Message("KeyPress", "65"));
    EXPECT_EQ(widgettest::takeMessages(),
              (std::vector<std::string> {"LoadScreenSaver ", "CloseWindow ", "CloseWindow "}));
}

TEST_F(LoadScreen, GreaterBoundsDrawFirstAndUnknownObjectsAreSkipped)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    LoadScreenWidget widget("LoadScreen", nullptr);
    ASSERT_EQ(widget.getObjects().size(), 3u);
    EXPECT_EQ(log.count("unknown type \"Unknown\""), 1u);
    std::vector<std::string> order;
    // The cast holds because the three built objects are all sprites. The order is a, c, b: bound
    // 5 comes before 1, and a and c, equal at 5, keep their order in the file.
    for (LSObject* object : widget.drawingOrder())
        order.push_back(static_cast<LSSprite*>(object)->texture->id);
    EXPECT_EQ(order, (std::vector<std::string> {"ls_a", "ls_c", "ls_b"}));

    // The developer key reloads the objects; another key or no developer mode does nothing.
    filetest::writeFile(LoadScreenWidget::kObjectsFile,
                        "<LoadScreen><Objects><Object type='Sprite' bound='1' texID='ls_a'/></Objects></LoadScreen>");
    // The file now holds one object, so a count still at 3 shows that nothing was reloaded. Key
    // 114 needs DevMode, and 115 does nothing even with it.
    widget.AcceptMessage(Message("KeyPress", "114"));
    EXPECT_EQ(widget.getObjects().size(), 3u);
    gameInfo.setGlobalBool("DevMode", true);
    widget.AcceptMessage(Message("KeyPress", "115"));
    EXPECT_EQ(widget.getObjects().size(), 3u);
    widget.AcceptMessage(Message("KeyPress", "114"));
    EXPECT_EQ(widget.getObjects().size(), 1u);
}

TEST_F(LoadScreen, TheGlintCrossesInTheFirstPartOfItsCycleAndRestartsAfterIt)
{
    // Band width 10: the edge at t is lit while 10 × phase − 5 t lies inside (0, 1).
    EXPECT_EQ(glintEdgeAlpha(10.0f, 0.0f, 0.5f, 150), 0);
    // 3 − 2.5 = 0.5 is inside the band, so the edge gets the full 150. At t 0.1 the value is 2.5
    // and at phase 1 it is 5.5, both past the band; phase 0 gave −2.5, before it.
    EXPECT_EQ(glintEdgeAlpha(10.0f, 0.3f, 0.5f, 150), 150);
    EXPECT_EQ(glintEdgeAlpha(10.0f, 0.3f, 0.1f, 150), 0);
    EXPECT_EQ(glintEdgeAlpha(10.0f, 1.0f, 0.9f, 150), 0);

    LoadScreenWidget widget("LoadScreen", nullptr);
    auto* glinting = static_cast<LSSpriteWithBlic*>(widget.getObjects()[2].get());
    EXPECT_FLOAT_EQ(glinting->time, 1.5f); // phase 1: no glint yet
    widget.AcceptMessage(Message("LoadingFinished"));
    advance(widget, 0.2f); // full: the objects start moving
    ASSERT_TRUE(widget.isCompleted());
    const float before = glinting->time;
    // Time starts at 1.5 in a cycle of 2 and has grown by about 0.2 at most, so 0.55 more passes
    // the cycle's end. A smaller value than before can only come from the restart.
    advance(widget, 0.55f);
    EXPECT_LT(glinting->time, before);
}

TEST_F(LoadScreen, AnEffectDecorationStartsAtItsPlaceOnceTheFlaskIsFull)
{
    filetest::writeFile("ls_fx.xml", "<Effects version='2'><Effect name='ls_fx'><ParticleSystem numOfParticles='4'/>"
                                     "</Effect></Effects>");
    // The library is shared by the whole process; it is emptied before and after so that ls_fx is
    // there only for this test.
    EffectsLibrary::Clear();
    ASSERT_TRUE(EffectsLibrary::Load("ls_fx.xml", "Common"));
    filetest::writeFile(LoadScreenWidget::kObjectsFile,
                        "<LoadScreen><Bar x='300' y='100'><Liquid tex='ls_liquid' x='4' y='4'/><Colba tex='ls_flask'/>"
                        "</Bar><Objects><Object type='Sprite' bound='1' texID='ls_a' x='0' y='0'/>"
                        "<Object type='Effect' bound='3' name='ls_fx' x='50' y='60'/>"
                        "<Object type='Effect' bound='0' name='NoSuchEffect' x='1' y='1'/></Objects></LoadScreen>");
    {
        filetest::LogCapture log(folder.path() / "log.htm");
        LoadScreenWidget widget("LoadScreen", nullptr);
        ASSERT_EQ(widget.getObjects().size(), 3u);
        auto* decoration = static_cast<LSSimpleEffect*>(widget.getObjects()[1].get());
        EXPECT_FLOAT_EQ(decoration->bound, 3.0f);
        EXPECT_EQ(widget.drawingOrder().front(), decoration); // the greatest bound lies behind

        // While loading, and while the flask still fills, the decoration waits.
        advance(widget, 1.0f);
        widget.AcceptMessage(Message("LoadingFinished"));
        // One update of 0.05 is too short to fill the flask, which keeps the decoration waiting.
        widget.Update(0.05f);
        EXPECT_FALSE(decoration->started);
        EXPECT_EQ(decoration->effects->size(), 0u);

        advance(widget, 0.3f);
        ASSERT_TRUE(widget.isCompleted());
        ASSERT_TRUE(decoration->started);
        ASSERT_NE(decoration->effect, nullptr);
        EXPECT_TRUE(decoration->effects->IsAlive(decoration->effect));
        EXPECT_EQ(decoration->effect->name, "ls_fx");
        EXPECT_FLOAT_EQ(decoration->effect->x, 50.0f);
        EXPECT_FLOAT_EQ(decoration->effect->y, 60.0f);
        EXPECT_EQ(decoration->effects->size(), 1u);
        widget.Draw();

        // An unknown effect is reported and draws nothing; the screen goes on.
        auto* unknown = static_cast<LSSimpleEffect*>(widget.getObjects()[2].get());
        // Started is set although no effect came of it, so the later updates do not try again and
        // the log has the name once.
        EXPECT_TRUE(unknown->started);
        EXPECT_FALSE(unknown->effects->IsAlive(unknown->effect));
        EXPECT_EQ(log.count("NoSuchEffect"), 1u);
    }
    // The widget's effects go with it: the observer deletes them at its next update.
    Core::effectObserver.Update(0.0f);
    EXPECT_EQ(Core::effectObserver.liveCount(), 0u);
    EffectsLibrary::Clear();
}
