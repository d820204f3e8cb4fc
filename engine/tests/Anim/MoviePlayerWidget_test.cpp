/*
 * Plays small clips through a MoviePlayerWidget and checks what comes back. The fixture writes
 * scene and clip files, then a test sends messages such as "Play" or "SkipScene", moves time on
 * with Update, and compares the messages posted with the widget's state, clip time and current
 * scene. Messages gather in a shared queue that the helper run() empties after its updates, so a
 * check sees just what was posted since the last take. The order of the calls therefore matters:
 * one run() starts at the clip time where the previous one stopped.
 */
#include "Anim/MoviePlayerWidget.h"

#include "Anim/MoviePlayerScene.h"
#include "Support/MovieTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace movietest;

class MoviePlayerWidgetTest : public MovieFixture
{
protected:
    // The 1 s scene holds the object 'p', whose x runs from 0 to 100; the position test reads it
    // back. The second scene is empty and lasts 0.5 s.
    void SetUp() override
    {
        MovieFixture::SetUp();
        // Three scenes of 1, 0.5 and 0.5 s; the third at half speed.
        filetest::writeFile("scenes/one.xml", sceneFile(1.0f, object("picture", "id='p'", "",
            {{"x", "<x><key t='0' value='0' linear='true'/><key t='100' value='100' linear='true'/></x>"}})));
        filetest::writeFile("scenes/two.xml", sceneFile(0.5f));
        filetest::writeFile("clips/three.xml", "<scenes><scene path='scenes/one.xml'/><scene path='scenes/two.xml'/>"
                                               "<scene speed='0.5'/></scenes>");
        filetest::writeFile("clips/other.xml", "<scenes><scene path='scenes/two.xml'/><scene path='scenes/two.xml'/></scenes>");
    }

    // Updates in steps of dt for the given seconds of widget time; returns the messages posted.
    std::vector<std::string> run(float seconds, float dt = 0.05f)
    {
        // The small margin absorbs the rounding of the summed steps. Without it a sum just under
        // the limit would add one more update, and a scene could end a step too early for the
        // check.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            widget.Update(dt);
        return widgettest::takeMessages();
    }

    // gtest builds a new fixture for each test, so this widget starts without a clip every time.
    GUI::MoviePlayerWidget widget {"movie", nullptr};
};

TEST_F(MoviePlayerWidgetTest, PlaysEveryScenePostingTheirChangesThenTheEnd)
{
    // The short name "three" finds clips/three.xml, and the messages posted later repeat the name
    // as it was given.
    widget.AcceptMessage(Message("Play", "three"));
    ASSERT_EQ(widget.getState(), GUI::MoviePlayerWidget::Playing);
    EXPECT_EQ(widget.getSceneIndex(), 0);
    // 20 steps of 0.05 s reach the end of the 1 s scene. The number after # is the zero-based
    // index of the scene that begins, so the start of scene 0 posts nothing.
    EXPECT_EQ(run(1.0f), (std::vector<std::string> {"NextScene three #1"}));
    EXPECT_NEAR(widget.getClipTime(), 1.0f, 1e-4f);
    EXPECT_EQ(run(0.5f), (std::vector<std::string> {"NextScene three #2"}));
    // The third scene runs at half speed: 0.5 s of scene takes 1 s.
    EXPECT_NEAR(widget.getTimeScale(), 0.5f, 1e-6f);
    // 0.9 s of widget time is 0.45 s of this scene; the 0.1 s that follow bring it to 0.5 s and
    // end the clip.
    EXPECT_TRUE(run(0.9f).empty());
    EXPECT_EQ(run(0.1f), (std::vector<std::string> {"Finished three"}));
    EXPECT_EQ(widget.getState(), GUI::MoviePlayerWidget::Stopped);
    EXPECT_TRUE(widget.isPhotoShown());
    // The photo phase: "EndSkipMult" 6 s after the end at time scale 1.
    widget.AcceptMessage(Message("SetTimeScale", "1"));
    EXPECT_TRUE(run(5.9f).empty());
    // 5.9 s stay short of the 6 s mark and 0.2 s more cross it. The quiet 2 s afterwards show that
    // the message comes once.
    EXPECT_EQ(run(0.2f), (std::vector<std::string> {"EndSkipMult three"}));
    EXPECT_TRUE(run(2.0f).empty());
}

TEST_F(MoviePlayerWidgetTest, PauseOnFinishHoldsTheLastPicture)
{
    widget.AcceptMessage(Message("SetToPauseOnFinish", 1));
    widget.AcceptMessage(Message("Play", "three"));
    // The clip needs 1 + 0.5 + 0.5 / 0.5 = 2.5 s, so 3 s run past its end. In this mode
    // "PlayedToFinish" takes the place of "Finished".
    EXPECT_EQ(run(3.0f), (std::vector<std::string> {"NextScene three #1", "NextScene three #2", "PlayedToFinish three"}));
    EXPECT_EQ(widget.getState(), GUI::MoviePlayerWidget::Paused);
    ASSERT_NE(widget.getCurrentScene(), nullptr);
    EXPECT_TRUE(widget.getCurrentScene()->isActive());
    // The comparison is exact on purpose: the scene must rest on its duration, not a step beyond
    // it.
    EXPECT_EQ(widget.getCurrentScene()->getTime(), widget.getCurrentScene()->getDuration());
    EXPECT_TRUE(run(1.0f).empty());
}

TEST_F(MoviePlayerWidgetTest, TimeScaleLastsUntilTheNextScene)
{
    widget.AcceptMessage(Message("Play", "three"));
    widget.AcceptMessage(Message("SetTimeScale", "2"));
    // At scale 2 the 1 s scene is over after 0.5 s. The next scene then sets its own speed, 1, and
    // the 2 is forgotten.
    EXPECT_EQ(run(0.5f), (std::vector<std::string> {"NextScene three #1"}));
    EXPECT_FLOAT_EQ(widget.getTimeScale(), 1.0f);
    // This leaves 0.05 s of the 0.5 s scene, which even one update at scale 1 would finish.
    EXPECT_TRUE(run(0.45f).empty());
    // Unreadable text reads as 0: the clip stands still.
    widget.AcceptMessage(Message("SetTimeScale", "fast"));
    EXPECT_TRUE(run(5.0f).empty());
}

TEST_F(MoviePlayerWidgetTest, PlayFromSceneLoopsThatSceneUntilToldOtherwise)
{
    widget.AcceptMessage(Message("Play", "three"));
    widget.AcceptMessage(Message("PlayFromScene", "looped", 2));
    EXPECT_EQ(widget.getSceneIndex(), 2);
    // Clip time counts the scenes that were jumped over: 1 + 0.5 = 1.5 s.
    EXPECT_FLOAT_EQ(widget.getClipTime(), 1.5f);
    // 4 s at half speed are 2 s of scene, four passes of 0.5 s, and a repeated pass posts nothing.
    EXPECT_TRUE(run(4.0f).empty());
    EXPECT_EQ(widget.getSceneIndex(), 2);
    // Told at the very end of a pass: the scene must not stop by itself and leave the clip hanging.
    MoviePlayerScene* scene = widget.getCurrentScene();
    // One update moves this scene by 0.025 s, so a pass takes about 20 updates. The limit of 100
    // ends the loop even if the time never equals the duration.
    for (int i = 0; i < 100 && scene->getTime() != scene->getDuration(); ++i)
        widget.Update(0.05f);
    widgettest::takeMessages();
    widget.AcceptMessage(Message("SetLooped", 0));
    // One update is enough, because the scene already stands at its end when the looping is turned
    // off.
    EXPECT_EQ(run(0.05f), (std::vector<std::string> {"Finished three"}));
}

TEST_F(MoviePlayerWidgetTest, StopPauseAndSkipAnswerOnlyWhenTheyMeanSomething)
{
    // With no clip playing, these three requests must post no reply and leave the state alone.
    widget.AcceptMessage(Message("Pause"));
    widget.AcceptMessage(Message("SkipScene"));
    widget.AcceptMessage(Message("Stop"));
    EXPECT_TRUE(widgettest::takeMessages().empty());
    EXPECT_EQ(widget.getState(), GUI::MoviePlayerWidget::Stopped);

    widget.AcceptMessage(Message("Play", "three"));
    widget.AcceptMessage(Message("Pause"));
    EXPECT_EQ(widget.getState(), GUI::MoviePlayerWidget::Paused);
    // Updates do not move a paused clip: after 2 s, longer than the first scene, nothing is posted
    // and the clip time is still 0.
    EXPECT_TRUE(run(2.0f).empty());
    EXPECT_FLOAT_EQ(widget.getClipTime(), 0.0f);
    widget.AcceptMessage(Message("Play", "three"));   // resumes
    EXPECT_EQ(widget.getState(), GUI::MoviePlayerWidget::Playing);
    widget.AcceptMessage(Message("Stop"));
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"Stopped three"}));
    EXPECT_FALSE(widget.isPhotoShown());

    widget.AcceptMessage(Message("Play", "three"));
    // Skipping from the first scene ends the whole clip, not just that scene. Unlike "Stop", it
    // posts "Finished" and brings up the photo.
    widget.AcceptMessage(Message("SkipScene"));
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"Finished three"}));
    EXPECT_TRUE(widget.isPhotoShown());
}

TEST_F(MoviePlayerWidgetTest, ANewClipReleasesTheScenesOfTheOldOne)
{
    widget.AcceptMessage(Message("Play", "three"));
    widget.AcceptMessage(Message("SkipScene"));
    widgettest::takeMessages();
    // The old clip's scenes are still held: the new clip still loads and plays.
    widget.AcceptMessage(Message("Play", "clips/other.xml"));
    ASSERT_EQ(widget.getState(), GUI::MoviePlayerWidget::Playing);
    // The old clip began with a 1 s scene, so 0.5 s proves that the scene now comes from the new
    // clip.
    EXPECT_FLOAT_EQ(widget.getCurrentScene()->getDuration(), 0.5f);
    EXPECT_EQ(run(1.0f), (std::vector<std::string> {"NextScene clips/other.xml #1", "Finished clips/other.xml"}));
}

TEST_F(MoviePlayerWidgetTest, BadClipsLeaveTheWidgetStopped)
{
    filetest::writeFile("clips/wrong.xml", "<film/>");
    for (const char* name : {"missing", "wrong", "a"}) {
        widget.AcceptMessage(Message("Play", name));
        EXPECT_EQ(widget.getState(), GUI::MoviePlayerWidget::Stopped) << name;
        EXPECT_TRUE(run(0.2f).empty()) << name;
    }
    // No clip has been loaded by now, so there is no scene to start from, whatever the index.
    widget.AcceptMessage(Message("PlayFromScene", 7));
    EXPECT_EQ(widget.getState(), GUI::MoviePlayerWidget::Stopped);
    EXPECT_EQ(widget.QueryState(Message("GetObjPosition", "p")).getPublisher(), "");
}

TEST_F(MoviePlayerWidgetTest, FadesDarkenOnlyBetweenScenes)
{
    widget.AcceptMessage(Message("Play", "three"));
    // Scene 0 has no fade in; its end fades out.
    EXPECT_FLOAT_EQ(widget.FadeAlpha(0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(widget.FadeAlpha(1.0f, 1.0f), 1.0f, 1e-6f);
    // The fade out takes the last 0.25 s. With 0.125 s left the angle is 45 degrees and the alpha
    // about 0.707; at the end the cosine reaches 1.
    EXPECT_NEAR(widget.FadeAlpha(0.875f, 1.0f), std::cos(6.2831855f * 0.125f), 1e-5f);
    widget.AcceptMessage(Message("PlayFromScene", 2));
    EXPECT_NEAR(widget.FadeAlpha(0.0f, 0.5f), 1.0f, 1e-6f);
    // The fade in mirrors this over the first 0.25 s: half-way the alpha is 1 - 0.707 = 0.293, and
    // at 0.25 s it is 0.
    EXPECT_NEAR(widget.FadeAlpha(0.125f, 0.5f), 1.0f - std::sin(6.2831855f * 0.125f), 1e-5f);
    EXPECT_FLOAT_EQ(widget.FadeAlpha(0.25f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(widget.FadeAlpha(0.45f, 0.5f), 0.0f);   // the last scene's end
    widget.AcceptMessage(Message("PlayFromScene", 1));
    widget.AcceptMessage(Message("SetFading", 0));
    // The start of a later scene would be black, as for scene 2 above; with fading off it is
    // clear.
    EXPECT_FLOAT_EQ(widget.FadeAlpha(0.0f, 0.5f), 0.0f);
    widget.AcceptMessage(Message("SetFading", 1));
    // After the end the last picture stays visible under the photo.
    widget.AcceptMessage(Message("SkipScene"));
    // Scene 1 is not the last one, so its end would normally be dark. The finished clip overrides
    // that.
    EXPECT_FLOAT_EQ(widget.FadeAlpha(0.5f, 0.5f), 0.0f);
}

TEST_F(MoviePlayerWidgetTest, SubtitlesFadeInAndOutOverTheirEnds)
{
    filetest::writeFile("clips/talk.xml", "<scenes><scene path='scenes/one.xml'/><scene path='scenes/one.xml'/>"
                                          "<scene/><scene/>"
                                          "<subtitle textId='line' start='1' end='3' x='10' y='20'/></scenes>");
    widget.AcceptMessage(Message("Play", "talk"));
    ASSERT_EQ(widget.getSubtitles().size(), 1u);
    const MoviePlayerSubtitle& line = widget.getSubtitles()[0];
    // The times must rise, since the widget is shared by the cases and its clip time only runs
    // forward here. At 0.15 s inside either end the line is half visible.
    const struct
    {
        float at;
        float alpha;
    } cases[] = {{0.9f, 0.0f}, {1.15f, 0.5f}, {2.0f, 1.0f}, {2.85f, 0.5f}, {3.1f, 0.0f}};
    for (const auto& c : cases) {
        // Half a step of margin keeps rounding from adding an update, and the limit of 10000
        // updates, 10 s, ends the loop if the clip time stops short of the case.
        for (int i = 0; i < 10000 && widget.getClipTime() < c.at - 0.0005f; ++i)
            widget.Update(0.001f);
        EXPECT_NEAR(widget.SubtitleAlpha(line), c.alpha, 0.01f) << "at " << c.at;
    }
}

TEST_F(MoviePlayerWidgetTest, ObjectPositionsAreInLayerUnits)
{
    GUI::MoviePlayerWidget placed("placed", nullptr);
    placed.setPosition(IPoint(30, 40));
    placed.AcceptMessage(Message("Play", "three"));
    for (int i = 0; i < 10; ++i)
        placed.Update(0.05f);
    const Message answer = placed.QueryState(Message("GetObjPosition", "p"));
    // A fatal check, because any other answer need not hold "pos", and boost::get throws when the
    // value is of another type.
    ASSERT_EQ(answer.getPublisher(), "Position");
    // The track's x runs 0 to 100 over the scene: 50 at half time, plus the widget's place.
    const FPoint pos = boost::get<FPoint>(answer.getVariables().values().at("pos"));
    EXPECT_NEAR(pos.x, 80.0f, 0.01f);
    EXPECT_NEAR(pos.y, 40.0f, 0.01f);
}

} // namespace
