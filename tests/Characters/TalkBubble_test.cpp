// The talk bubble and the dream cloud: the bubble's timeline as the queue plays, where it opens
// beside the head, quiet time, a dialogue's early end, and where the bubble's frame and the cloud's
// pieces land on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Characters/PeopleParent.h"
#include "Estate/SceneTextures.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Texture.h"
#include "Support/QueueRows.h"
#include "Support/SpeechFixture.h"

namespace {

// A character with the real speech steps that records the messages it sends itself.
class SpeakingFigure : public PeopleParent
{
public:
    // Starting at (300, 200) gives the tests their fixed numbers: the head offset (15, 85) puts
    // the head at (315, 285), and the sound pan comes out as -100 / 400 * 0.7 = -0.175.
    SpeakingFigure() : PeopleParent("LittlePeople", 1, true) { x = 300.0f; y = 200.0f; }
    void AcceptMessage(const Message& message) override { received.push_back(message.getPublisher()); }
    // Deliberately empty: a request to finish the behaviour leaves the action queue as it is, so a
    // test can still look at the waiting action afterwards.
    void FastFinishCurrentBehaviour(bool) override {}
    std::vector<std::string> received;
};

// Pictures of fixed sizes by id.
class BubbleTextures : public SceneTextureSource
{
public:
    BubbleTextures()
    {
        // The sizes are what the placement tests compute with, so changing one moves expected
        // numbers: "CloudSmall" at 10 wide, for example, is the 11.0 expected at 1.1 times its
        // size.
        for (const auto& [id, size] : std::map<std::string, IPoint>{{"RamkaDialog", {48, 36}},
                                                                      {"InRamkaDialog", {48, 36}},
                                                                      {"RamkaDialog2", {38, 38}},
                                                                      {"CloudSmall", {10, 10}},
                                                                      {"CloudMiddle", {20, 20}},
                                                                      {"CloudBig", {80, 60}},
                                                                      {"Dream", {40, 30}}}) {
            auto texture = std::make_unique<Render::Texture>();
            texture->id = id;
            texture->width = texture->allocWidth = size.x;
            texture->height = texture->allocHeight = size.y;
            pictures[id] = std::move(texture);
        }
    }
    // An id outside the constructor's table gives null. The returned pointer stays owned by
    // `pictures` and is good for as long as this source lives.
    Render::Texture* getTexture(const std::string& id) override
    {
        const auto found = pictures.find(id);
        return found == pictures.end() ? nullptr : found->second.get();
    }
    std::map<std::string, std::unique_ptr<Render::Texture>> pictures;
};

// Every quad as the picture bound, its centre in scene units, its size and its alpha byte.
class PlacingDevice : public Render::RecordingDevice
{
public:
    struct Placed
    {
        std::string picture;
        float cx, cy, width, height;
        unsigned alpha;
    };
    // Remembers the id so that the following DrawQuad calls can be labelled with it. The stage is
    // not looked at: the latest bind names the quads, whichever stage it was for.
    void BindTexture(Render::Texture* texture, int stage, int mode) override
    {
        bound = texture ? texture->id : "none";
        RecordingDevice::BindTexture(texture, stage, mode);
    }
    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                  uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u1, float u2, float v1,
                  float v2) override
    {
        const math::Matrix4 world = GetWorldMatrix();
        // Takes a corner through the world matrix by hand, with the translation in m[12] and
        // m[13]. The z part is left out because the tests compare flat scene positions.
        auto place = [&world](const math::Vector3& p) {
            return std::make_pair(p.x * world.m[0] + p.y * world.m[4] + world.m[12],
                                  p.x * world.m[1] + p.y * world.m[5] + world.m[13]);
        };
        // p0 and p3 are taken as opposite corners, so their midpoint is the centre and their
        // differences are the size. The absolute value keeps a mirrored quad's size positive. The
        // size is true only for quads that are not rotated.
        const auto a = place(p0);
        const auto b = place(p3);
        // Alpha is the top byte of the first corner's colour alone; the other three corners are
        // not recorded.
        placed.push_back({bound, (a.first + b.first) / 2, (a.second + b.second) / 2, std::fabs(b.first - a.first),
                          std::fabs(b.second - a.second), c0 >> 24});
        RecordingDevice::DrawQuad(p0, p1, p2, p3, c0, c1, c2, c3, u1, u2, v1, v2);
    }
    // Gives the earliest quad drawn with that picture, or null. The pointer goes into `placed`, so
    // it must not be used after another draw or after `placed` is cleared.
    const Placed* first(const std::string& picture) const
    {
        for (const Placed& p : placed)
            if (p.picture == picture)
                return &p;
        return nullptr;
    }
    // Not drawn, or drawn transparent or of no size.
    bool invisible(const std::string& picture) const
    {
        // Judges by the first quad of the picture only, and a width of zero is enough to count as
        // no size.
        const Placed* p = first(picture);
        return !p || p->alpha == 0 || p->width == 0.0f;
    }
    int count(const std::string& picture) const
    {
        int n = 0;
        for (const Placed& p : placed)
            n += p.picture == picture;
        return n;
    }
    std::string bound = "none";
    std::vector<Placed> placed;
};

// Adds a placing device and fixed pictures to the speech world. The base constructor has run by
// then, so the texts, the hall and the sounds are already in place when the device is swapped.
class TalkBubbleTest : public SpeechTest
{
protected:
    TalkBubbleTest()
    {
        previous = Render::device;
        Render::device = &device;
        setSceneTextureSource(&pictures);
    }
    ~TalkBubbleTest() override
    {
        // The globals are put back in the destructor body, before the members `device` and
        // `pictures` are destroyed; otherwise they would point at dead objects between tests.
        Render::device = previous;
        setSceneTextureSource(nullptr);
    }
    // Runs frames of 10 ms up to the time.
    void runTo(SpeakingFigure& figure, float& now, float until)
    {
        // The half-frame margin absorbs the rounding that builds up in `now`: from 0 to 0.24 it
        // runs 24 frames, not an accidental 25th. `now` is the caller's, so the next call carries
        // on from where this one stopped.
        while (now + 0.005f < until) {
            figure.Update(0.01f);
            now += 0.01f;
        }
    }

    Render::RenderDeviceInterface* previous = nullptr;
    PlacingDevice device;
    BubbleTextures pictures;
};

} // namespace

// The bubble states as these tests use them: 1 hidden, 2 opening, 0 fully shown, 3 closing. The
// times checked lie a frame or more to either side of each change (0.24 and 0.27 around 0.25), so
// a frame's rounding cannot decide the result.
TEST_F(TalkBubbleTest, ThreeSecondTextOpensStaysAndClosesThenTheNextStarts)
{
    SpeakingFigure figure;
    // A letter counts 0.2 s here, so 15 letters last 3 s, and closing takes the last quarter
    // second, from 2.75 s.
    figure.AddTalkText("L15");  // 15 letters: 3 s
    figure.AddTalkText("Next");
    float now = 0.0f;
    runTo(figure, now, 0.01f);
    EXPECT_EQ(figure.bubbleState, 2) << "appearing at once";
    EXPECT_EQ(sounds.calls, (std::vector<std::string>{"TalkPeople", "TalkPeople pan"}));
    EXPECT_NEAR(sounds.pans.at(0), (300.0f - 400.0f) / 400.0f * 0.7f, 1e-6f);
    runTo(figure, now, 0.24f);
    EXPECT_EQ(figure.bubbleState, 2);
    runTo(figure, now, 0.27f);
    EXPECT_EQ(figure.bubbleState, 0) << "fully shown after a quarter second";
    runTo(figure, now, 2.73f);
    EXPECT_EQ(figure.bubbleState, 0);
    runTo(figure, now, 2.77f);
    EXPECT_EQ(figure.bubbleState, 3) << "closing from 2.75 s";
    runTo(figure, now, 2.98f);
    EXPECT_EQ(figure.talkQueue.size(), 2u);
    runTo(figure, now, 3.03f);
    ASSERT_EQ(figure.talkQueue.size(), 1u) << "the item ends at 3 s";
    EXPECT_TRUE(figure.talkQueue.front().started) << "and the next starts";
    EXPECT_EQ(figure.bubbleState, 2);
    EXPECT_EQ(figure.bubbleText->getSource(), "Next");
}

TEST_F(TalkBubbleTest, BubbleOpensAwayFromTheEdges)
{
    // Neighbouring cases pin each limit to one unit: x 610 against 611, y 390 against 391. For the
    // below cases the head's height decides: y -10 puts it at 75 and y 0 at exactly 85.
    struct Case
    {
        const char* what;
        float x, y;
        bool askAbove;
        bool right, above;
    };
    // "L10" is 100 x 20; the head is at (15, 85) without an anchor of the animation.
    const Case cases[] = {
        {"room on the right", 300, 200, true, true, true},
        {"x 760 opens left", 760, 200, true, false, true},
        {"x 610 still fits right", 610, 200, true, true, true},
        {"x 611 does not", 611, 200, true, false, true},
        {"below asked, head under 85: above", 300, -10, false, true, true},
        {"below asked, head at 85: below", 300, 0, false, true, false},
        {"above asked, top at 560: below", 300, 391, true, true, false},
        {"above asked, top under 560: above", 300, 390, true, true, true},
    };
    for (const Case& entry : cases) {
        // A new figure for each case, so no bubble or queue is carried over from the one before.
        SpeakingFigure figure;
        figure.x = entry.x;
        figure.y = entry.y;
        if (entry.askAbove)
            figure.AddTalkItem(texts.getText("L10"));
        else
            figure.AddTalkItemBelow(texts.getText("L10"));
        // One frame is enough: the side is chosen when the item starts, not when the bubble is
        // drawn.
        figure.Update(0.01f);
        EXPECT_EQ(figure.bubbleState, 2) << entry.what;
        EXPECT_EQ(figure.bubbleOnRight, entry.right) << entry.what;
        EXPECT_EQ(figure.bubbleAbove, entry.above) << entry.what;
    }
}

// A bubble is shown only where its speaker's head is on the scene: not for the butler in the house
// (placed above the scene at 512, 722, where a bubble once stood cut in the top-right corner), nor
// past an edge; and a speaker who leaves the scene while talking takes his bubble along. The head is
// 85 above the feet without an anchor of the animation.
TEST_F(TalkBubbleTest, BubbleShowsOnlyWhileTheSpeakersHeadIsOnTheScene)
{
    struct Case
    {
        const char* what;
        float x, y;
        bool shown;
    };
    // The vertical cases follow from the head's 85: y 515 puts it at 600, which still counts as on
    // the scene, and 516 at 601, which does not. At the bottom, -60 gives 25 and -86 gives -1.
    const Case cases[] = {
        {"in the house", 512, 722, false},   {"past the left edge", -30, 200, false},
        {"past the right edge", 830, 200, false}, {"head above the top", 300, 516, false},
        {"head at the top", 300, 515, true},  {"feet below, head on the scene", 300, -60, true},
        {"head below the bottom", 300, -86, false},
    };
    for (const Case& entry : cases) {
        SpeakingFigure figure;
        figure.x = entry.x;
        figure.y = entry.y;
        figure.AddTalkText("L10");
        float now = 0.0f;
        // Half a second is past the quarter second of opening and well before the end of a 2 s
        // text, so a shown bubble must be in state 0.
        runTo(figure, now, 0.5f);
        EXPECT_EQ(figure.bubbleState, entry.shown ? 0 : 1) << entry.what;
        // The device is shared by all the cases, so earlier quads are dropped and only the next
        // draw is counted.
        device.placed.clear();
        figure.DrawBubble();
        EXPECT_EQ(device.count("RamkaDialog") > 0, entry.shown) << entry.what;
        runTo(figure, now, 2.6f);
        EXPECT_TRUE(figure.talkQueue.empty()) << entry.what << ": the text's time runs out all the same";
    }

    SpeakingFigure leaving;
    leaving.AddTalkText("L10");
    float now = 0.0f;
    runTo(leaving, now, 0.5f);
    // The figure is moved with no Update before the draw, so this checks that drawing itself looks
    // at the head's position and does not rely on the state set in the last frame.
    leaving.x = 512.0f;
    leaving.y = 722.0f;
    device.placed.clear();
    leaving.DrawBubble();
    EXPECT_TRUE(device.placed.empty()) << "gone with him into the house";
}

TEST_F(TalkBubbleTest, QuietTimeShowsNothingButTheItemsStillRunInOrder)
{
    SpeakingFigure figure;
    // The quiet 2 s cover exactly the cloud's 1 s and the 1 s of "L5"; "L10" is the first item to
    // start after them.
    figure.quietTime = 2.0f;
    figure.AddDreamCloudItem(1.0f, pictures.getTexture("Dream"), 0, 0);
    figure.AddTalkText("L5");  // 1 s
    figure.AddTalkText("L10"); // 2 s, starts after the quiet time
    float now = 0.0f;
    runTo(figure, now, 0.5f);
    EXPECT_EQ(figure.dreamState, 1) << "no cloud while quiet";
    runTo(figure, now, 1.5f);
    EXPECT_EQ(figure.talkQueue.size(), 2u) << "the cloud's second is over";
    EXPECT_EQ(figure.bubbleState, 1) << "no bubble while quiet";
    runTo(figure, now, 2.1f);
    EXPECT_EQ(figure.talkQueue.size(), 1u);
    EXPECT_EQ(figure.bubbleState, 2);
    EXPECT_EQ(figure.bubbleText->getSource(), "xxxxxxxxxx");
    // A single sound: "L5" ran its time during the quiet without one, and only "L10" was heard.
    EXPECT_EQ(sounds.samples, std::vector<std::string>{"TalkPeople"});
}

TEST_F(TalkBubbleTest, DialoguesLastBubbleClosingEndsTheStepAtOnce)
{
    SpeakingFigure figure;
    figure.dialogState = 2;
    // The waiting action would hold its end message for 10 s, so a message that arrives within the
    // first second can only come from the bubble closing.
    figure.Wait(10.0f);
    figure.AddEndMessageToLastAction(Message("FinishDialogAction"));
    figure.AddTalkText("L5");
    float now = 0.0f;
    runTo(figure, now, 0.5f);
    EXPECT_EQ(figure.actions.size(), 1u);
    EXPECT_TRUE(figure.received.empty());
    // "L5" lasts 1 s and begins to close at 0.75 s, so 0.5 s lies before the closing and 0.8 s
    // just after it.
    runTo(figure, now, 0.8f);
    EXPECT_EQ(figure.received, std::vector<std::string>{"FinishDialogAction"}) << "sent as the bubble closes";
    // The action is still at the front but its end messages are gone, so they cannot be sent a
    // second time when it ends.
    EXPECT_TRUE(figure.actions.front().endMessages.empty());
    EXPECT_EQ(hall.received, std::vector<std::string>{"UpdateDialogState"});

    // The same set-up with a second text queued: the first bubble is closing at 0.8 s here too,
    // but the step must go on until the last text.
    SpeakingFigure more;
    more.dialogState = 2;
    more.Wait(10.0f);
    more.AddEndMessageToLastAction(Message("FinishDialogAction"));
    more.AddTalkText("L5");
    more.AddTalkText("L5");
    float later = 0.0f;
    runTo(more, later, 0.8f);
    EXPECT_TRUE(more.received.empty()) << "not while another text waits";
}

TEST_F(TalkBubbleTest, BubbleFrameIsNineSlicesAroundTheText)
{
    SpeakingFigure figure;
    figure.AddTalkText("L10");
    float now = 0.0f;
    runTo(figure, now, 0.5f);
    figure.DrawBubble();
    EXPECT_EQ(device.count("RamkaDialog"), 9);
    EXPECT_EQ(device.count("InRamkaDialog"), 9);
    EXPECT_EQ(device.count("RamkaDialog2"), 1);
    // Corners keep 15 x 15, the middle stretches to the text less 10 by less 7: 90 x 13.
    const PlacingDevice::Placed* corner = device.first("RamkaDialog");
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->width, 15.0f);
    EXPECT_EQ(corner->height, 15.0f);
    // Right of the head at (315, 285): the frame's first corner from there.
    EXPECT_NEAR(corner->cx, 300.0f + 15.0f + 7.5f, 1e-3f);
    EXPECT_NEAR(corner->cy, 200.0f + 85.0f + 7.5f, 1e-3f);
    // Index 4 is the centre of the first nine quads, a 3 by 3 grid. This depends on the drawing
    // order, so drawing anything before the frame would break the check.
    const PlacingDevice::Placed& middle = device.placed.at(4);
    EXPECT_EQ(middle.width, 90.0f);
    EXPECT_EQ(middle.height, 13.0f);

    device.placed.clear();
    figure.bubbleState = 1;
    figure.DrawBubble();
    EXPECT_TRUE(device.placed.empty());
}

TEST_F(TalkBubbleTest, DreamCloudPiecesStayOnScreen)
{
    struct Case
    {
        const char* what;
        IPoint at;
        bool right, above;
        float bigX, bigY;
    };
    // At (0, 0) the cloud stands by the figure itself: 300 + 20 + 43 = 363 and 200 + 70 + 47 = 317
    // with both flags, 300 - 20 - 43 = 237 and 200 + 70 - 47 = 223 with neither. Other coordinates
    // replace the figure's position, and the last term in those rows is the shift that brings the
    // cloud back.
    const Case cases[] = {
        {"both flags", {0, 0}, true, true, 363.0f, 317.0f},
        {"neither flag", {0, 0}, false, false, 237.0f, 223.0f},
        {"x 950 on the right: pulled in by 40", {950, 300}, true, true, 950 + 20 + 43 - 40.0f, 300 + 70 + 47.0f},
        {"x 40 on the left, below: lifted by 490", {40, 300}, false, false, 40 - 20 - 43 + 70.0f, 300 + 70 - 47 + 490.0f},
    };
    for (const Case& entry : cases) {
        SpeakingFigure figure;
        figure.StartDreamCloud(pictures.getTexture("Dream"), 3.0f, entry.at.x, entry.at.y);
        // The flags and the state are set after the start so that they replace whatever it chose;
        // state 0 draws the cloud fully shown, with no scaling in the sizes or positions.
        figure.bubbleOnRight = entry.right;
        figure.bubbleAbove = entry.above;
        figure.dreamState = 0;
        device.placed.clear();
        figure.DrawDreamCloud();
        // Four quads: the small, middle and big cloud and the picture.
        ASSERT_EQ(device.placed.size(), 4u) << entry.what;
        const PlacingDevice::Placed* big = device.first("CloudBig");
        const PlacingDevice::Placed* dream = device.first("Dream");
        ASSERT_TRUE(big && dream) << entry.what;
        EXPECT_NEAR(big->cx, entry.bigX, 0.01f) << entry.what;
        EXPECT_NEAR(big->cy, entry.bigY, 0.01f) << entry.what;
        EXPECT_NEAR(dream->cx, entry.bigX, 0.01f) << "the picture sits in the big cloud: " << entry.what;
        EXPECT_NEAR(dream->cy, entry.bigY, 0.01f) << entry.what;
    }
}

TEST_F(TalkBubbleTest, DreamCloudPopsInPieceByPiece)
{
    SpeakingFigure figure;
    figure.StartDreamCloud(pictures.getTexture("Dream"), 3.0f, 0, 0);
    ASSERT_EQ(figure.dreamState, 2);
    // The time is set by hand and no Update runs, so the draw shows exactly this moment: the small
    // piece half in, with alpha near 255 / 2, and the others not begun.
    figure.dreamTime = 0.25f;
    figure.DrawDreamCloud();
    const PlacingDevice::Placed* small = device.first("CloudSmall");
    ASSERT_TRUE(small);
    EXPECT_NEAR(small->alpha, 127u, 1u);
    EXPECT_NEAR(small->width, 11.0f, 1e-3f) << "1.1 times its size halfway in";
    EXPECT_TRUE(device.invisible("CloudMiddle"));
    EXPECT_TRUE(device.invisible("CloudBig"));
    EXPECT_TRUE(device.invisible("Dream"));

    device.placed.clear();
    // While closing, the pieces go in the opposite order: the big cloud and the picture are
    // already gone, the middle one is halfway and the small one is still whole.
    figure.dreamState = 3;
    figure.dreamTime = 0.5f;
    figure.DrawDreamCloud();
    EXPECT_EQ(device.first("CloudSmall")->alpha, 255u);
    EXPECT_NEAR(device.first("CloudMiddle")->alpha, 127u, 1u);
    EXPECT_TRUE(device.invisible("CloudBig"));
    EXPECT_TRUE(device.invisible("Dream"));

    device.placed.clear();
    figure.dreamState = 1;
    // `placed` holds only quads, while the recorder's own call list is what shows that a hidden
    // cloud makes no other device calls either, so that list has to be emptied first.
    device.clearCalls();
    figure.DrawDreamCloud();
    EXPECT_TRUE(device.calls().empty()) << "hidden: the device is not touched";
}
