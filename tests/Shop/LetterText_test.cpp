// The animated letter texts: their clock (the wait in plain seconds, then 1 / speed seconds), what
// a kind draws at its key times, the shadow pass, kind 15 from "LevelComplete.xml" (with and
// without the reader's cache the same draws), its fall-back to kind 1, and the list that drops
// finished texts.
#include "Core/Util/Log.h"
#include "Render/Recording/RecordingDevice.h"
#include "Shop/LetterText.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class LetterTextTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        widgettest::WidgetFixture::SetUp();
        LetterText::ForgetLevelComplete();
    }
    void TearDown() override
    {
        LetterText::SetLevelCompleteCache(true);
        widgettest::WidgetFixture::TearDown();
    }
    static LetterText make(int kind, float startTime = 0.0f, float speed = 1.0f)
    {
        LetterText text("Bravo", IPoint(400, 300), IPoint(0, 0), startTime, speed);
        text.SetAnimation(kind);
        return text;
    }
    static LetterText::Frame frameAt(LetterText& text, float time)
    {
        text.Update(time - text.getTime());
        LetterText::Frame frame;
        EXPECT_TRUE(text.getFrame(frame)) << "time " << time;
        return frame;
    }
    int count(const std::string& name) const
    {
        int n = 0;
        for (const Render::RecordedCall& call : device.calls())
            n += call.name == name;
        return n;
    }
    static void writeLevelComplete(const std::string& body)
    {
        std::ofstream(LetterText::kLevelCompleteFile) << "<LevelComplete>" << body << "</LevelComplete>";
    }

    filetest::LogCapture log {folder.path() / "log.htm"};
};

TEST_F(LetterTextTest, TheWaitRunsInSecondsAndTheAnimationAtItsSpeed)
{
    LetterText slow = make(1, -0.3f, 0.25f);
    LetterText::Frame frame;
    LetterText early = slow;
    early.Update(0.29f);
    EXPECT_FALSE(early.getFrame(frame)) << "still waiting";
    slow.Update(0.3f);
    EXPECT_TRUE(slow.getFrame(frame)) << "playing at 0.3 s";
    slow.Update(3.98f);
    EXPECT_FALSE(slow.IsFinished()) << "4.28 s";
    slow.Update(0.04f);
    EXPECT_TRUE(slow.IsFinished()) << "4.32 s";

    // The part of a frame beyond the wait is not sped up.
    LetterText fast = make(1, -0.2f, 2.0f);
    fast.Update(0.5f);
    EXPECT_FLOAT_EQ(fast.getTime(), 0.3f);
}

TEST_F(LetterTextTest, KindsAtTheirKeyTimes)
{
    LetterText pop = make(1);
    LetterText::Frame start = frameAt(pop, 0.0f);
    EXPECT_EQ(start.alpha, 0);
    EXPECT_FLOAT_EQ(start.size, 0.5f);
    LetterText::Frame middle = frameAt(pop, 0.5f);
    EXPECT_EQ(middle.alpha, 255);
    EXPECT_FLOAT_EQ(middle.size, 1.0f);
    EXPECT_FLOAT_EQ(middle.stretch, 1.0f);

    // Kind 8 ends five times larger, faded out; kind 10 ends 12 units higher.
    LetterText grow = make(8);
    LetterText::Frame end = frameAt(grow, 1.0f);
    EXPECT_FLOAT_EQ(end.size, 5.0f);
    EXPECT_EQ(end.alpha, 0);
    LetterText rise = make(10);
    EXPECT_FLOAT_EQ(frameAt(rise, 1.0f).dy, 12.0f);
    // Kind 3 ends stretched: Kx 1.5 widens by 1.25.
    LetterText stretch = make(3);
    EXPECT_FLOAT_EQ(frameAt(stretch, 1.0f).stretch, 1.25f);
}

TEST_F(LetterTextTest, TwoFlyingTextsTakeTheirOwnDirections)
{
    math::srand(11);
    LetterText first = make(9);
    LetterText second = make(9);
    const LetterText::Frame a = frameAt(first, 1.0f);
    const LetterText::Frame b = frameAt(second, 1.0f);
    EXPECT_NE(a.dx, b.dx);
    EXPECT_NE(a.dy, b.dy);
    EXPECT_GE(a.dx, -250.0f);
    EXPECT_LT(a.dx, 250.0f);
}

TEST_F(LetterTextTest, TheShadowIsASecondPassUnlessSwitchedOff)
{
    // Each pass pushes a matrix, and so does the string inside it once a suite before this one in
    // the process has loaded the text's font: the shadow doubles whatever one pass pushes.
    LetterText shadowed = make(1, 0.5f);
    shadowed.Draw();
    const int withShadow = count("PushMatrix");
    device.clearCalls();
    LetterText plain = make(1, 0.5f);
    plain.SetAlternateStyle();
    plain.Draw();
    const int onePass = count("PushMatrix");
    EXPECT_GE(onePass, 1);
    EXPECT_EQ(withShadow, 2 * onePass);
}

TEST_F(LetterTextTest, NothingIsDrawnOutsideItsTimeOrWithAnUnknownKind)
{
    LetterText waiting = make(1, -0.1f);
    waiting.Draw();
    LetterText over = make(1, 1.01f);
    over.Draw();
    for (int kind : {0, 16, -3})
    {
        LetterText unknown = make(kind, 0.5f);
        LetterText::Frame frame;
        EXPECT_FALSE(unknown.getFrame(frame)) << kind;
        unknown.Draw();
    }
    EXPECT_EQ(count("PushMatrix"), 0);
}

TEST_F(LetterTextTest, KindFifteenDrawsItsRandomKeysInTheFilesOrder)
{
    writeLevelComplete("<SizeX key='3'/><SizeX key='1'/><Alpha key='0'/><Alpha key='1'/><Kx key='1.5'/>"
                       "<Angle key='60'/><Angle key='0'/><Dx keyMin='-300' keyMax='300'/><Dx keyMin='0' keyMax='0'/>"
                       "<Dy keyMin='10' keyMax='20'/><Dy keyMin='0' keyMax='40'/>");
    // The golden values: seed 5 gives rand() 54, 28693 (the two angles), 12255, 24449 (Dx), 27660,
    // 31430 (Dy): a key of 0 draws too.
    math::srand(5);
    const int draws[] = {math::rand(), math::rand(), math::rand(), math::rand(), math::rand(), math::rand()};
    EXPECT_EQ(draws[0], 54);
    EXPECT_EQ(draws[5], 31430);
    for (bool cached : {true, false})
    {
        LetterText::SetLevelCompleteCache(cached);
        math::srand(5);
        LetterText letter = make(15);
        EXPECT_EQ(letter.getKind(), 15);
        const LetterText::Frame start = frameAt(letter, 0.0f);
        EXPECT_FLOAT_EQ(start.size, 3.0f);
        EXPECT_FLOAT_EQ(start.stretch, 1.25f);
        EXPECT_FLOAT_EQ(start.angle, -60.0f + 54.0f / 32768.0f * 120.0f) << cached;
        EXPECT_FLOAT_EQ(start.dx, -300.0f + 12255.0f / 32768.0f * 600.0f) << cached;
        EXPECT_FLOAT_EQ(start.dy, 10.0f + 27660.0f / 32768.0f * 10.0f) << cached;
        EXPECT_FLOAT_EQ(frameAt(letter, 1.0f).dy, 31430.0f / 32768.0f * 40.0f) << cached;
        // The next letter goes on with the sequence.
        LetterText next = make(15);
        EXPECT_NE(frameAt(next, 0.0f).dx, start.dx);
    }
    EXPECT_EQ(log.count("LevelComplete.xml"), 0u);
}

TEST_F(LetterTextTest, KindFifteenWithoutAUsableFileIsKindOneLoggedOnce)
{
    // The first case is the missing file; the report comes once whatever follows.
    for (const char* body : {"", "<SizeX key='1'/><Alpha key='1'/><Kx key='1'/><Angle key='0'/><Dx keyMin='0'/>"})
    {
        if (*body)
            writeLevelComplete(body);
        LetterText::ForgetLevelComplete();
        LetterText letter = make(15);
        EXPECT_EQ(letter.getKind(), 1) << body;
        EXPECT_EQ(frameAt(letter, 0.0f).alpha, 0);
    }
    EXPECT_LE(log.count("LevelComplete.xml is missing"), 1u);
}

TEST_F(LetterTextTest, TheListDropsFinishedTextsAtItsNextUpdate)
{
    LetterTextList list;
    LetterText quick = make(1, 0.0f, 2.0f);
    quick.id = "Quick";
    list.Add(quick);
    list.Add(std::make_unique<LetterText>(make(1, -1.0f)));
    EXPECT_FALSE(list.IsAbsent("Quick"));
    list.Update(0.5f);
    EXPECT_EQ(list.size(), 2u) << "finished now, gone at the next update";
    list.Draw();
    list.Update(0.1f);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.IsAbsent("Quick"));
    list.Clear();
    EXPECT_EQ(list.size(), 0u);
}

} // namespace

TEST_F(LetterTextTest, AnAlphaKeyBeyondTheIntRangeOrNotANumberStaysAByte)
{
    const std::pair<const char*, int> cases[] = {{"1e30", 255}, {"-1e30", 0}, {"nan", 0}, {"0.5", 127}};
    for (const auto& [key, alpha] : cases)
    {
        writeLevelComplete(std::string("<SizeX key='1'/><Alpha key='") + key
                           + "'/><Kx key='1'/><Angle key='0'/><Dx keyMin='0' keyMax='0'/><Dy keyMin='0' keyMax='0'/>");
        LetterText::ForgetLevelComplete();
        LetterText letter = make(15);
        ASSERT_EQ(letter.getKind(), 15) << key;
        EXPECT_EQ(frameAt(letter, 0.0f).alpha, alpha) << key;
        letter.Draw();
    }
}
