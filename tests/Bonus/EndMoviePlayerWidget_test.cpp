// The closing film: its own fade to black after 64 s with "CloseWindow", a click or key closing at
// once, and the music left alone by an early "StartFade".
#include "Auvo/Manager.h"
#include "Bonus/EndMoviePlayerWidget.h"
#include "Shell/Widgets/GameWidgetSupport.h"
#include "OggEncode.h"
#include "Support/SoundTestSupport.h"

namespace {

constexpr const char* kEndElement = "<EndMoviePlayerWidget name='EndMovie'/>";

class EndMoviePlayerWidgetTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        widget = gamewidgets::make<EndMoviePlayerWidget>(kEndElement);
        ASSERT_NE(widget, nullptr);
    }

    // Steps of 1/4 s (exact in binary) up to the widget time given; the messages posted.
    std::vector<std::string> runTo(float time)
    {
        // The loop follows the widget's own clock, so the argument is a time since the start, not
        // a length. If that time has already passed, no step is made and only waiting messages are
        // returned.
        while (widget->getTime() < time)
            widget->Update(0.25f);
        // Taking the messages also removes them, so each call reports only what was posted since
        // the one before.
        return widgettest::takeMessages();
    }

    filetest::LogCapture log {folder.path() / "log.htm"};
    std::unique_ptr<EndMoviePlayerWidget> widget;
};

} // namespace

TEST_F(EndMoviePlayerWidgetTest, FadesAfterSixtyFourSecondsAndClosesOnceAboutASecondLater)
{
    // No film has been started here: the clock and the 64 s rule run without one.
    EXPECT_TRUE(runTo(64.0f).empty());
    EXPECT_FALSE(widget->isFading()) << "exactly 64 s does not start the fade";
    EXPECT_TRUE(runTo(64.25f).empty());
    EXPECT_TRUE(widget->isFading());
    EXPECT_FLOAT_EQ(widget->getFade(), 0.25f) << "the first frame of the fade counts";
    EXPECT_TRUE(runTo(64.75f).empty());
    // The fade gains 0.25 a step from 64.25 s on, reaches 0.75 at 64.75 and 1 at 65, and the
    // message goes out in that same step.
    EXPECT_EQ(runTo(65.0f), (std::vector<std::string> {"CloseWindow "}));
    EXPECT_TRUE(runTo(70.0f).empty()) << "posted once; the black cover stays";
    EXPECT_FLOAT_EQ(widget->getFade(), 1.0f);
    widget->Draw();

    // "Play" starts the film and the count again with the cover gone.
    oggencode::MovieContent movie;
    movie.frameWidth = movie.frameHeight = movie.pictureWidth = movie.pictureHeight = 16;
    movie.frameCount = 2;
    // Frames 0 and 1 get the greys 60 and 120, well within an unsigned char.
    movie.picture = [](int n) { return oggencode::greyPicture(16, 16, static_cast<unsigned char>(60 + 60 * n)); };
    // The film must be in the test folder before "Play", which opens it at once.
    soundtest::writeBytes("Movie/movie_trial.ogg", oggencode::encodeMovie(movie));
    widget->AcceptMessage(Message("Play"));
    ASSERT_NE(widget->getVideo(), nullptr);
    EXPECT_FALSE(widget->isFading());
    EXPECT_EQ(widget->getTime(), 0.0f);
    widget->Update(0.25f);
    widget->Draw();
    EXPECT_FALSE(widget->isFading());
}

TEST_F(EndMoviePlayerWidgetTest, AClickOrAKeyClosesAtOnceEvenDuringTheFade)
{
    EXPECT_FALSE(widget->MouseDown(IPoint(10, 10))) << "the press is not taken";
    widget->AcceptMessage(Message("KeyPress", "27"));
    // The click and the key post one message each: closing by hand is not limited to once, unlike
    // the end of the fade.
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"CloseWindow ", "CloseWindow "}));
    widget->AcceptMessage(Message("StartFade"));
    // The fade stands at 0.25 here, far from its end, so the one message below is the click's.
    widget->Update(0.25f);
    widget->MouseDown(IPoint(400, 300));
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"CloseWindow "}));
}

TEST_F(EndMoviePlayerWidgetTest, AnEarlyStartFadeLeavesTheMusicOnlyTheSixtyFourSecondRuleFadesIt)
{
    Auvo::Manager& sound = Auvo::Manager::Instance();
    soundtest::writeBytes("music.ogg", soundtest::toneOgg(440.0, 3.0));
    ASSERT_TRUE(sound.AddSample("EndMusic", "music.ogg", Auvo::Manager::Stream, 2, 1.0f, "", Auvo::Manager::Automatic, 0.0f, true));
    ASSERT_TRUE(sound.PlayTrack("EndMusic", true, 1.0f));
    // The sound manager works in its own updates, so it gets one before the track's handle is
    // read.
    sound.Update(0.1f);
    const int track = sound.GetTrackHandle();
    ASSERT_GT(track, 0);

    widget->AcceptMessage(Message("StartFade"));
    // Started at time 0, the fade is full after four steps and closes the window as the late one
    // does.
    EXPECT_EQ(runTo(1.0f), (std::vector<std::string> {"CloseWindow "}));
    // The manager is stepped so that a volume fade, had one been asked for, would show by now.
    sound.Update(0.5f);
    EXPECT_FLOAT_EQ(sound.GetSampleVolume(track), 1.0f);

    // A second widget is needed because the first has already finished its fade. The loop's `<=`
    // takes it one step past the limit, to 64.25 s, where the rule sets in.
    auto later = gamewidgets::make<EndMoviePlayerWidget>(kEndElement);
    while (later->getTime() <= 64.0f)
        later->Update(0.25f);
    sound.Update(0.5f);
    EXPECT_LT(sound.GetSampleVolume(track), 1.0f);
    // The manager outlives this test, so the track is stopped and any waiting message is taken, to
    // leave nothing for the next one.
    sound.Stop();
    widgettest::takeMessages();
}

TEST_F(EndMoviePlayerWidgetTest, AFilmThatCannotBeOpenedFadesAndCloses)
{
    widget->AcceptMessage(Message("Play"));   // no "Movie\movie_trial.ogg" in the test folder
    EXPECT_EQ(widget->getVideo(), nullptr);
    // The failed "Play" shows its effect in the next update, which starts the fade. The steps add
    // up to 1.25 s, past the full second, and still give a single message.
    widget->Update(0.25f);
    EXPECT_TRUE(widget->isFading());
    widget->Update(0.5f);
    widget->Update(0.5f);
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"CloseWindow "}));
    EXPECT_EQ(log.count("cannot play"), 1u);
    // Messages for the film with none there are harmless.
    for (const char* command : {"Pause", "Unpause", "SkipScene", "Stop"})
        widget->AcceptMessage(Message(command));
    widget->Draw();
}
