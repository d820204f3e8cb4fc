// The story movie: subtitle timing and placement, the skip delay, the name entry's rules and the
// single "FinishMovie" of each "Play", on the recording device with small films made here.
#include "Auvo/OggDecoder.h"
#include "Auvo/VideoStream.h"
#include "Bonus/MoviePlayerWidget.h"
#include "OggEncode.h"
#include "Platform/KeyCodes.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/Widgets/GameWidgetSupport.h"
#include "Support/RichTextSupport.h"

#include <cstdint>
#include <string>

namespace {

// A silent film of `frames` grey frames at ten a second (silent, so its end is the picture's end).
void writeFilm(const std::string& path, int frames)
{
    // Frame n has the grey level 40 + 40 * n, so three frames are 40, 80 and 120 and last 0.3 s.
    // From the seventh frame on the value passes 255 and wraps in the cast.
    oggencode::MovieContent movie;
    movie.frameWidth = movie.frameHeight = movie.pictureWidth = movie.pictureHeight = 16;
    movie.fpsNumerator = 10;
    movie.frameCount = frames;
    movie.picture = [](int n) { return oggencode::greyPicture(16, 16, static_cast<unsigned char>(40 + 40 * n)); };
    const std::vector<unsigned char> bytes = oggencode::encodeMovie(movie);
    filetest::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// The name attribute matters: it is also the element under which the widget looks for its lines in
// the subtitles file.
constexpr const char* kStoryElement = "<MoviePlayerWidget name='MoviePlayerWidget'><Video file='story.ogv'/></MoviePlayerWidget>";

class MoviePlayerWidgetTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        richtext::makeMonoFont(MoviePlayerWidget::kFont, 10, 5, 20);
        writeFilm("story.ogv", 3);
        // "Other" holds a line that belongs to no widget here; reading it too would make three
        // subtitles instead of two.
        filetest::writeFile(MoviePlayerWidget::kSubtitlesFile,
                            "<MovieSubtitles><MoviePlayerWidget>"
                            "<subText id='LineOne' startTime='2' endTime='5'/>"
                            "<subText id='LineTwo' startTime='6' endTime='8'/>"
                            "</MoviePlayerWidget><Other><subText id='x' startTime='0' endTime='1'/></Other></MovieSubtitles>");
        // Keys are ignored until this many seconds of the film have passed.
        state.setGlobalFloat("mult_skip", 3.0f);
        widget = gamewidgets::make<MoviePlayerWidget>(kStoryElement);
        ASSERT_NE(widget, nullptr);
    }

    // "Play", with the film's clock driven by hand: it moves with the updates.
    void play()
    {
        // The decoder exists only once "Play" has opened the film, so the clock can't be set
        // earlier. A film that fails to open leaves no video, hence the check.
        widget->AcceptMessage(Message("Play"));
        if (const Auvo::VideoStream* video = widget->getVideo())
            video->getDecoder()->SetClock([this] { return filmClock; });
    }

    // Fixed steps of 1/16 s (exact in binary, so the times below are exact).
    std::vector<std::string> run(float seconds)
    {
        // Adding a half before the cast rounds to the nearest step: 0.0625 s is one step and
        // 0.1875 s is three.
        for (int step = 0; step < int(seconds * 16.0f + 0.5f); ++step) {
            widget->Update(kStep);
            // The film clock holds whole milliseconds, so a step of 62.5 ms counts as 62. The film
            // runs slightly behind the movie time: after 16 steps it stands at 992.
            filmClock += 62;
        }
        // Taking the messages also empties the queue, so a second run reports just what was posted
        // since the first.
        return widgettest::takeMessages();
    }

    // The code travels as decimal text, which lets negative virtual keys pass the same way as
    // characters.
    void key(int code) { widget->AcceptMessage(Message("KeyPress", std::to_string(code))); }

    // "Skip" reaches the name screen at once, without waiting for the skip time. What the two
    // messages post is thrown away, so a test then sees just the results of its own keys.
    void toNameScreen()
    {
        play();
        widget->AcceptMessage(Message("Skip"));
        widgettest::takeMessages();
    }

    static constexpr float kStep = 1.0f / 16.0f;
    richtext::FontState fonts;
    filetest::LogCapture log {folder.path() / "log.htm"};
    GameInfo state;
    std::unique_ptr<MoviePlayerWidget> widget;
    // It is not set back by a new "Play", so a film started later in a test begins at a clock
    // value above zero.
    std::int64_t filmClock = 0;
};

} // namespace

TEST_F(MoviePlayerWidgetTest, TheGameMakesItsOwnFilmWidgetUnderTheSharedName)
{
    EXPECT_EQ(widget->getVideoFile(), "story.ogv");
    ASSERT_EQ(widget->getSubtitles().size(), 2u) << "only the widget's own element is read";
    EXPECT_EQ(widget->getSubtitles()[0]->textId, "LineOne");
    EXPECT_EQ(widget->getVideo(), nullptr) << "the film opens on \"Play\", not before";
}

TEST_F(MoviePlayerWidgetTest, ALineIsFullyShownBetweenItsTimesAndTheLastVanishesAtItsEnd)
{
    play();
    const MovieSubtitle& one = *widget->getSubtitles()[0];
    // The fade lasts 0.25 s. At 2.125 the last step saw 2.0625, a quarter of the way in, so alpha
    // is 255 / 4 = 63.75. At 5.0625 it saw 5.0, where the fade-out begins at full alpha and the
    // current index already moves on.
    const MovieSubtitle& two = *widget->getSubtitles()[1];
    // Each row: run to that movie time (a step sees the time before its own dt), then look.
    const struct
    {
        float until;
        int state;
        float alpha;
        std::size_t current;
    } rows[] = {
        {2.0f, MovieSubtitle::Hidden, 0.0f, 0},
        {2.125f, MovieSubtitle::FadingIn, 63.75f, 0},
        {2.3125f, MovieSubtitle::Shown, 255.0f, 0},   // fully shown from 2.25
        {5.0f, MovieSubtitle::Shown, 255.0f, 0},
        {5.0625f, MovieSubtitle::FadingOut, 255.0f, 1},
        {5.3125f, MovieSubtitle::Hidden, 0.0f, 1},     // gone at 5.25
    };
    for (const auto& row : rows) {
        // The difference to the current movie time is run, so the rows must stay in rising order.
        run(row.until - widget->getMovieTime());
        EXPECT_EQ(one.state, row.state) << "at " << row.until;
        EXPECT_FLOAT_EQ(one.alpha, row.alpha) << "at " << row.until;
        EXPECT_EQ(widget->getCurrentSubtitle(), row.current) << "at " << row.until;
    }
    // The last step sees 8.0, the end of "LineTwo". The index becomes 2, equal to the list's size,
    // so Draw must not use it to fetch a line.
    run(8.0625f - widget->getMovieTime());
    EXPECT_EQ(two.state, MovieSubtitle::FadingOut);
    EXPECT_EQ(widget->getCurrentSubtitle(), 2u) << "past the last line nothing more is drawn";
    // Drawing past the last line draws the film and its button only, no text.
    widget->Draw();
}

TEST_F(MoviePlayerWidgetTest, SubtitlesSitInTheWindowTheLetterboxBandOrAboveItWithABacking)
{
    const struct
    {
        // In a window the baseline is 40 for either shape. Full screen on 4:3 moves it to 37.5,
        // and full screen on 16:10 raises it to 65, the one row with a backing.
        float aspect;
        bool fullScreen;
        float y;
        bool backing;
    } rows[] = {
        {4.0f / 3.0f, false, 40.0f, false},
        {16.0f / 10.0f, false, 40.0f, false},
        {4.0f / 3.0f, true, 37.5f, false},
        {16.0f / 10.0f, true, 65.0f, true},
    };
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(MoviePlayerWidget::SubtitleBaseline(row.aspect, row.fullScreen), row.y) << row.aspect;
        EXPECT_EQ(MoviePlayerWidget::SubtitleBacking(row.aspect, row.fullScreen), row.backing) << row.aspect;
    }
}

// The y of the first translation to x (the lines at 400, the backing at 156); -1 when none.
float translatedY(const Render::RecordingDevice& device, const std::string& x)
{
    // The device records its arguments as text, so x is compared as a string and y is parsed back.
    // The first match wins, so the caller must clear earlier calls.
    for (const Render::RecordedCall& call : device.calls())
        if (call.name == "Translate" && call.args.size() >= 2 && call.args[0] == x)
            return std::stof(call.args[1]);
    return -1.0f;
}

TEST_F(MoviePlayerWidgetTest, AShownLineIsDrawnAtItsBaselineOnTheDisplaysViewport)
{
    play();
    // At 2.5 s "LineOne" has finished fading in. The rows only draw and don't update, so the same
    // fully shown line serves them all.
    run(2.5f);
    const struct
    {
        int width, height;
        bool fullScreen;
        float line;
        float backing;   // -1: none drawn
    } rows[] = {
        {800, 600, false, 40.0f, -1.0f},
        {1280, 800, false, 40.0f, -1.0f},
        {1024, 768, true, 37.5f, -1.0f},
        {1280, 800, true, 65.0f, 16.0f},
    };
    for (const auto& row : rows) {
        state.setGlobalBool("FullScreen", row.fullScreen);
        device.SetViewport(0, 0, row.width, row.height);
        // Without this, the search would find the previous row's translation first.
        device.clearCalls();
        widget->Draw();
        EXPECT_NEAR(translatedY(device, "400"), row.line, 1e-3f) << row.width << "x" << row.height;
        EXPECT_NEAR(translatedY(device, "156"), row.backing, 1e-3f) << row.width << "x" << row.height;
    }
    state.setGlobalBool("FullScreen", false);
}

TEST_F(MoviePlayerWidgetTest, KeysDoNothingUntilTheSkipTimeThenTheFirstKeySkipsAndTypes)
{
    play();
    // The 0.3 s film ends within this run, and run takes its "FinishMovie" away. The empty queue
    // checked below therefore speaks for the two keys alone.
    run(1.0f);
    key('A');
    key(MoviePlayerWidget::kEnter);
    EXPECT_FALSE(widget->isNameMode());
    EXPECT_TRUE(widgettest::takeMessages().empty());
    // The total is 3.0625 s, one step beyond the limit, because a step sees the time before its
    // own length is added.
    run(2.0625f);   // past "mult_skip" (3 s)
    key('A');
    EXPECT_TRUE(widget->isNameMode());
    EXPECT_EQ(widget->getPlayerName(), "A");
    EXPECT_EQ(widget->getPromptTime(), -6.0f) << "typing hides the prompt";
}

TEST_F(MoviePlayerWidgetTest, NameEntryRefusesWhatCannotStandInAName)
{
    const struct
    {
        const char* what;
        // A space is refused only at the start, so the one in "a b" stays. The third backspace
        // meets an empty name and must do no harm before 'c' is typed.
        std::vector<int> keys;
        std::string name;
    } rows[] = {
        {"leading space", {' ', 'a', ' ', 'b'}, "a b"},
        {"eleventh character", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k'}, "abcdefghij"},
        {"glyph without width", {'a', 0xE9, 'b'}, "ab"},
        {"virtual keys", {-112, 'x', -37}, "x"},
        {"backspace", {'a', 'b', MoviePlayerWidget::kBackspace, MoviePlayerWidget::kBackspace,
                       MoviePlayerWidget::kBackspace, 'c'}, "c"},
    };
    for (const auto& row : rows) {
        // Each row plays and skips again on the same widget, which must also clear the name left
        // by the row before.
        toNameScreen();
        for (int code : row.keys)
            key(code);
        EXPECT_EQ(widget->getPlayerName(), row.name) << row.what;
        EXPECT_EQ(widget->QueryState(Message("Text")).getData(), row.name) << row.what;
    }
}

TEST_F(MoviePlayerWidgetTest, BackspaceOnAnEmptyNameOnlyHidesTheTakenNotice)
{
    toNameScreen();
    widget->AcceptMessage(Message("ExistPlayer"));
    EXPECT_TRUE(widget->isNameTakenShown());
    key(MoviePlayerWidget::kEnter);
    EXPECT_TRUE(widget->isNameTakenShown()) << "Enter leaves the notice";
    // Anything Enter posted is dropped here, so the last check covers the backspace alone.
    widgettest::takeMessages();
    key(MoviePlayerWidget::kBackspace);
    EXPECT_FALSE(widget->isNameTakenShown());
    EXPECT_EQ(widget->getPlayerName(), "");
    EXPECT_TRUE(widgettest::takeMessages().empty());
}

TEST_F(MoviePlayerWidgetTest, EnterPostsOkAndDropsTheFilmLeavingTheNameScreen)
{
    toNameScreen();
    // No update has run since "Skip", so the film is still held; its absence further down is the
    // work of Enter.
    ASSERT_NE(widget->getVideo(), nullptr);
    key('Q');
    key(MoviePlayerWidget::kEnter);
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"Ok press"}));
    EXPECT_EQ(widget->getVideo(), nullptr);
    EXPECT_TRUE(widget->isNameMode());
    EXPECT_EQ(widget->getPlayerName(), "Q");
    widget->Draw();   // the name screen still draws without the film
}

TEST_F(MoviePlayerWidgetTest, EscapeInTheNameEntryPostsBackAndTypesNothing)
{
    play();
    run(1.0f);
    // Escape is held back by the skip time like the other keys: at 1 s it posts nothing.
    key(Platform::VirtualKey::Escape);
    EXPECT_TRUE(widgettest::takeMessages().empty()) << "the film runs on before the skip time";
    toNameScreen();
    key('Q');
    key(Platform::VirtualKey::Escape);
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"Back press"}));
    EXPECT_EQ(widget->getPlayerName(), "Q");
}

TEST_F(MoviePlayerWidgetTest, FinishMovieComesOncePerPlayAndOnlyAtTheFilmsOwnEnd)
{
    play();
    // The film lasts 0.3 s, so 2 s runs far past its end and would show a message posted on each
    // further update. The trailing space belongs to the expected text.
    EXPECT_EQ(run(2.0f), (std::vector<std::string> {"FinishMovie "}));
    EXPECT_TRUE(run(2.0f).empty());
    ASSERT_NE(widget->getVideo(), nullptr) << "the last picture stays";

    play();
    EXPECT_EQ(run(2.0f), (std::vector<std::string> {"FinishMovie "})) << "again after a new Play";

    for (const char* ending : {"Skip", "Stop"}) {
        play();
        // Two steps bring the film 124 ms on, well before its end, so a later "FinishMovie" could
        // come only from the skipped or stopped film.
        run(0.125f);
        widget->AcceptMessage(Message(ending));
        EXPECT_TRUE(run(2.0f).empty()) << ending;
    }
    // After "Skip" the film fades under the last picture in half a second and is dropped.
    play();
    widget->AcceptMessage(Message("Skip"));
    run(0.5f);
    EXPECT_NE(widget->getVideo(), nullptr);
    // The ninth step after "Skip" is the one that drops the film; after eight it must still be
    // there.
    run(0.0625f);
    EXPECT_EQ(widget->getVideo(), nullptr);
    EXPECT_EQ(widget->getLastFrameFade(), 1.0f);
}

TEST_F(MoviePlayerWidgetTest, AFilmThatCannotBeOpenedCountsAsEnded)
{
    // Both a file with wrong contents and an empty one must fail the same way.
    for (const char* bytes : {"not a film", ""}) {
        filetest::writeFile("story.ogv", bytes);
        play();
        EXPECT_EQ(widget->getVideo(), nullptr);
        // No update has run, so the message is posted while "Play" is handled. The run below shows
        // that it isn't repeated.
        EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"FinishMovie "}));
        EXPECT_TRUE(run(1.0f).empty());
        widget->Draw();
    }
    EXPECT_GE(log.count("cannot play \"story.ogv\""), 2u);
}

TEST_F(MoviePlayerWidgetTest, BrokenSubtitleLinesAreLeftOutAndTheRestRead)
{
    // The first text has one line without endTime, which is dropped, and one with an unreadable
    // startTime, which is kept. The second is cut off inside an attribute and yields nothing.
    const struct
    {
        const char* text;
        std::size_t lines;
    } rows[] = {
        {"<MovieSubtitles><MoviePlayerWidget><subText id='a' startTime='2'/>"
         "<subText id='b' startTime='x' endTime='3'/></MoviePlayerWidget></MovieSubtitles>", 1},
        {"<MovieSubtitles><MoviePlayerWidget><subText id='a' startT", 0},
        {"", 0},
        {"<MovieSubtitles/>", 0},
    };
    for (const auto& row : rows) {
        const MovieSubtitleList lines = parseMovieSubtitles(row.text, "MoviePlayerWidget");
        EXPECT_EQ(lines.size(), row.lines) << row.text;
    }
    const MovieSubtitleList kept = parseMovieSubtitles(rows[0].text, "MoviePlayerWidget");
    EXPECT_EQ(kept[0]->startTime, 0.0f) << "text that is no number reads as 0";
    // The first text was parsed twice, once in the loop and once for the kept list; the other
    // texts add no such log line.
    EXPECT_EQ(log.count("without id, startTime or endTime"), 2u) << "one line per read of the broken line";
}
