// Opening boxes: the click that opens a box in 1/6 s, the swallowed second click, "OpenBox" for
// the field, linked boxes taking turns, the samples, the effect of the first opening and the
// object on the lid that can be found only while the lid is (nearly) closed.
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyBoxAnim.h"
#include "SceneObjects/ISpyBoxAnim2.h"
#include "SceneObjects/ISpyBoxAnimChild.h"
#include "SceneObjects/SceneObjectFactory.h"

#include "Core/App/EffectObserver.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A scene object that keeps the messages the field hands to every object.
class Listener : public ISpyItem
{
public:
    // Joins name and data with a space, so a box with the id chest is heard as "OpenBox chest".
    void AcceptMessage(const Message& message) override { heard.push_back(message.getPublisher() + " " + message.getData()); }
    std::vector<std::string> heard;
};

// Opens and closes boxes inside a real field and watches what they tell it. The field owns the
// boxes and the listener, so a message a box sends through the field reaches the listener's
// record, while the samples land in the recorded sounds. The tests set a box going with a click or
// a ChangeState message, then move it along with Update. State changes at once and progress
// follows, which is why most tests let time pass before they click the same box again.
class Boxes : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        // 40 x 40, the top quarter clear (a lid's edge that takes no click).
        writePicture("pics/box.png", 40, 40, [](int, int y) { return static_cast<std::uint8_t>(y >= 30 ? 0 : 255); });
        writePicture("pics/aura.png", 40, 40);
        writePicture("pics/key.png", 10, 10);
        loadTextures(R"(<Resources><texture2D id="box" path="pics/box.png"/><texture2D id="aura" path="pics/aura.png"/>)"
                     R"(<texture2D id="key" path="pics/key.png"/></Resources>)");
        auto owned = std::make_unique<Listener>();
        // The plain pointer is taken before ownership moves to the field. It stays good as long as
        // the field lives.
        listener = owned.get();
        field->getItems().push_back(std::move(owned));
    }
    template <class T = ISpyBoxAnim>
    T* add(const std::string& id, const std::string& attributes, const std::string& texture = "box")
    {
        // The text0 entry gives the object a name to be searched by, which the lid object tests
        // rely on.
        auto item = std::make_unique<T>(node("<picture textureId='" + texture + "' x='100' y='100' objectId='" + id
                                             + "'><attributes " + attributes + "/><text0 value='Key'/></picture>"),
                                        field.get());
        T* raw = item.get();
        // The field keeps pointers to the items, so the returned address holds while more objects
        // are added.
        field->getItems().push_back(std::move(item));
        return raw;
    }
    // A mouse move onto the point, then a click there.
    static bool clickAt(ISpyBoxAnim& box, const IPoint& p)
    {
        box.MouseMove(p);
        return box.OnClick(p);
    }
    static void run(ISpyItem& item, float seconds, float dt = 0.01f)
    {
        // The small margin keeps rounding in the summed time from adding a step: 0.2 s gives 20
        // steps of 0.01.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            item.Update(dt);
    }

    // For a picture placed at (100, 100) this is its point (10, 10), in the opaque part. The point
    // (110, 135) used elsewhere falls on row 35, in the clear part.
    const IPoint inside {110, 110};
    Listener* listener = nullptr;
};

} // namespace

TEST_F(Boxes, AClickOpensTheBoxInASixthOfASecondAndTellsTheField)
{
    ISpyBoxAnim& box = *add("chest", "type='BoxAnim' offset_x='30'");
    EXPECT_EQ(box.getState(), ISpyBoxAnim::Closed);
    box.MouseMove(IPoint(110, 135)); // the clear top: no hover, no click
    EXPECT_FALSE(box.isHovered());
    EXPECT_FALSE(box.OnClick(IPoint(110, 135)));

    EXPECT_TRUE(clickAt(box, inside));
    // The state, the sample and the message come with the click, before any Update has moved the
    // lid.
    EXPECT_EQ(box.getState(), ISpyBoxAnim::Open);
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"BoxOut"}));
    EXPECT_EQ(listener->heard, std::vector<std::string>({"OpenBox chest"}));

    box.Update(0.1f);
    // Progress grows by 6 a second, so 0.1 s gives 0.6.
    EXPECT_NEAR(box.getProgress(), 0.6f, 1e-5f);
    // Adds the rest of the sixth of a second and a little more. The surplus would carry progress
    // past 1, so this also shows that it stops there.
    box.Update(1.0f / 6.0f - 0.1f + 1e-4f);
    EXPECT_FLOAT_EQ(box.getProgress(), 1.0f);
    EXPECT_FLOAT_EQ(box.TransformChildPoint(FPoint(0, 0), true).z, 1.0f);
    // Open, it lets the mouse and the clicks through to what lies behind it.
    box.MouseMove(inside);
    EXPECT_FALSE(box.isHovered());
    EXPECT_FALSE(box.OnClick(inside));
}

TEST_F(Boxes, ASecondClickWithinTheClickPauseIsSwallowed)
{
    ISpyBoxAnim& box = *add("chest", "type='BoxAnim'");
    ASSERT_TRUE(clickAt(box, inside));
    box.Update(0.05f); // still below half open: hit
    // The box takes the click, so nothing behind it gets it, yet it neither flips back nor repeats
    // its sample or message. At 6 a second, 0.05 s has brought it to 0.3.
    EXPECT_TRUE(clickAt(box, inside));
    EXPECT_EQ(box.getState(), ISpyBoxAnim::Open);
    EXPECT_EQ(sounds.samples.size(), 1u);
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(Boxes, LinkedBoxesTakeTurnsWithoutSoundOrMessages)
{
    // A box marked first starts open with its progress at 1, without having been clicked.
    ISpyBoxAnim& lower = *add("lower", "type='BoxAnim' first='true' disable_sound='true'");
    ISpyBoxAnim& upper = *add("upper", "type='BoxAnim' parentID='lower' offset_y='20'");
    // The helper only builds the boxes, so the test makes the link itself. It runs from child to
    // parent.
    upper.setParent(&lower);
    EXPECT_EQ(lower.getState(), ISpyBoxAnim::Open);
    EXPECT_FLOAT_EQ(lower.getProgress(), 1.0f);

    ASSERT_TRUE(clickAt(upper, inside));
    EXPECT_EQ(upper.getState(), ISpyBoxAnim::Open);
    EXPECT_EQ(lower.getState(), ISpyBoxAnim::Closed); // its parent closes
    EXPECT_EQ(listener->heard, std::vector<std::string>({"OpenBox upper"}));
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"BoxOut"}));

    // Longer than the sixth of a second a full movement takes, so both lids reach their ends.
    run(lower, 0.2f);
    run(upper, 0.2f);
    EXPECT_FLOAT_EQ(lower.getProgress(), 0.0f);
    // The closed parent opens by a click ("first": the close sample, muted here); it has no parent
    // to flip.
    ASSERT_TRUE(clickAt(lower, inside));
    EXPECT_EQ(lower.getState(), ISpyBoxAnim::Open);
    // Opening the parent leaves the child as it was: a click flips the clicked box's parent and
    // does not reach down to its children.
    EXPECT_EQ(upper.getState(), ISpyBoxAnim::Open);
    EXPECT_EQ(sounds.samples.size(), 1u);

    // "BOX_IN" opens, "BOX_OUT" closes; anything else is ignored.
    upper.OnFindMessage(Message("ChangeState", "BOX_OUT"));
    EXPECT_EQ(upper.getState(), ISpyBoxAnim::Closed);
    // One message has the right name with unknown data, the other the right data under a different
    // name. Both must leave the box closed.
    upper.OnFindMessage(Message("ChangeState", "open"));
    upper.OnFindMessage(Message("FindPurchase", "BOX_IN"));
    EXPECT_EQ(upper.getState(), ISpyBoxAnim::Closed);
    upper.OnFindMessage(Message("ChangeState", "BOX_IN"));
    EXPECT_EQ(upper.getState(), ISpyBoxAnim::Open);
    // The two are the clicks on upper and on lower. The last opening came by message and told the
    // field nothing.
    EXPECT_EQ(listener->heard.size(), 2u);
}

TEST_F(Boxes, TheSampleIdsFollowTheOffsetAndFirstPlaysTheCloseSample)
{
    struct Case
    {
        const char* attributes;
        const char* open;
        const char* close;
    };
    // A positive offset in x or y selects the sliding pair of samples; a negative, missing or
    // unreadable one selects the rotating pair. The 0.5 row makes sure a fraction is not cut down
    // to zero.
    const Case cases[] = {
        {"offset_x='30'", "BoxOut", "BoxIn"},
        {"offset_y='0.5'", "BoxOut", "BoxIn"},
        {"offset_x='-5'", "BoxRotateOut", "BoxRotateIn"}, // slides, but not up or right
        {"", "BoxRotateOut", "BoxRotateIn"},
        {"offset_x='nonsense'", "BoxRotateOut", "BoxRotateIn"},
    };
    for (const Case& c : cases)
    {
        ISpyBoxAnim& box = *add("b", std::string("type='BoxAnim' ") + c.attributes);
        EXPECT_EQ(box.getOpenSample(), c.open) << c.attributes;
        EXPECT_EQ(box.getCloseSample(), c.close) << c.attributes;
    }

    ISpyBoxAnim& first = *add("first", "type='BoxAnim' first='true' offset_x='30'");
    // This box starts open and an open box lets clicks through, so it has to be closed, and given
    // time to finish, before it can be clicked.
    first.OnFindMessage(Message("ChangeState", "BOX_OUT"));
    run(first, 0.2f);
    ASSERT_TRUE(clickAt(first, inside));
    // The list holds the click's sample alone, so closing by message was silent.
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"BoxIn"}));

    ISpyBoxAnim& quiet = *add("quiet", "type='BoxAnim' disable_sound='true'");
    ASSERT_TRUE(clickAt(quiet, inside));
    // Still the one sample from the box before: the muted box opened without adding its own.
    EXPECT_EQ(sounds.samples.size(), 1u);
}

TEST_F(Boxes, TheAuraIsTheHitMaskWhenGiven)
{
    ISpyBoxAnim& plain = *add("plain", "type='BoxAnim'");
    ISpyBoxAnim& aura = *add("aura", "type='BoxAnim' aura='aura'");
    const IPoint top(110, 135); // clear in the picture, opaque in the aura
    EXPECT_FALSE(plain.HitTest(top));
    EXPECT_TRUE(aura.HitTest(top));
    EXPECT_FALSE(aura.HitTest(IPoint(150, 110))); // outside both
}

TEST_F(Boxes, TheLidObjectIsClickableOnlyAboveVisibilityPointEight)
{
    ISpyBoxAnim& box = *add("chest", "type='BoxAnim'");
    // The key is 10 x 10 at the box's own corner, so the point tested below is its middle.
    ISpyBoxAnimChild& key = *add<ISpyBoxAnimChild>("key", "type='BoxAnimChild' parentID='chest' offset_x='10'", "key");
    key.setParent(&box);
    EXPECT_TRUE(key.fadesWithLid());
    const IPoint onKey(105, 105);
    struct Step
    {
        float progress;
        bool clickable;
    };
    // cos(progress × π / 2) falls to 0.8 at a progress of about 0.41.
    for (const Step step : {Step {0.0f, true}, Step {0.3f, true}, Step {0.45f, false}, Step {1.0f, false}})
    {
        // Each round starts from a fully closed lid, so that one Update from zero lands on the
        // wanted progress.
        box.OnFindMessage(Message("ChangeState", "BOX_OUT"));
        run(box, 0.2f);
        box.OnFindMessage(Message("ChangeState", "BOX_IN"));
        // Turns progress into time: 0.3 at a speed of 6 a second takes 0.05 s.
        box.Update(step.progress / ISpyBoxAnim::kOpenSpeed);
        ASSERT_NEAR(box.getProgress(), step.progress, 1e-4f);
        // A frame's update and drawing come first, so that the key has taken over the lid's new
        // position before its visibility is read.
        key.Update(0.0f);
        key.Draw();
        // At 0.3 the cosine is about 0.89 and the key can be clicked; at 0.45 it is about 0.76 and
        // it cannot.
        EXPECT_NEAR(key.getVisibility(), std::cos(step.progress * 3.14159265f / 2.0f), 1e-4f);
        EXPECT_EQ(key.HitTest(onKey), step.clickable) << step.progress;
    }
    // Found, it shows whole wherever the lid is.
    Message found("FindPurchase");
    found.getVariables().setPoint("pos", IPoint(500, 300));
    // The last round left the lid fully open, where the key's visibility is about 0, so the 1
    // below can only come from its being found.
    key.AcceptMessage(found);
    key.DrawFlyingShadow();
    EXPECT_FLOAT_EQ(key.getVisibility(), 1.0f);

    ISpyBoxAnimChild& opaque = *add<ISpyBoxAnimChild>("k2", "type='BoxAnimChild' parentID='chest' invisible='no'", "key");
    EXPECT_FALSE(opaque.fadesWithLid());
}

TEST_F(Boxes, ALidObjectWithoutABoxIsReportedAndStaysOutOfPlay)
{
    // The first has no parent at all and the second names its own id, so neither leads to a box.
    for (const char* attributes : {"type='BoxAnimChild'", "type='BoxAnimChild' parentID='loose'"})
    {
        SceneObjectFactory::Made made = SceneObjectFactory::Create(
            node(std::string("<picture textureId='key' x='100' y='100' objectId='loose'><attributes ") + attributes
                 + "/><text0 value='Key'/></picture>"),
            field.get());
        ASSERT_NE(dynamic_cast<ISpyBoxAnimChild*>(made.item.get()), nullptr);
        // The object is still made, and it has a text to be searched by, but it is kept out of the
        // things to find.
        EXPECT_FALSE(made.findable) << attributes;
        EXPECT_FALSE(made.item->HitTest(IPoint(105, 105)));
    }
    // One report for each of the two attempts.
    EXPECT_EQ(log.count("ISpyBox must have parentId!"), 2u);
}

TEST_F(Boxes, TheSecondKindBurstsItsEffectOnTheFirstOpeningOnly)
{
    // The library is shared by the whole program, so it is emptied before the test and again after
    // it.
    EffectsLibrary::Clear();
    filetest::writeFile("fx.xml", "<Effects version=\"2\"><Effect name=\"Burst\"><ParticleSystem numOfParticles=\"4\"/>"
                                  "</Effect></Effects>");
    ASSERT_TRUE(EffectsLibrary::Load("fx.xml", "Common"));

    ISpyBoxAnim2& box = *add<ISpyBoxAnim2>("chest", "type='BoxAnim2' eff_name='Burst' posX='300' posY='250'");
    // Building the box does not create the effect; it waits for the first opening.
    EXPECT_EQ(box.getEffect(), nullptr);
    ASSERT_TRUE(clickAt(box, inside));
    ParticleEffect* effect = box.getEffect();
    ASSERT_NE(effect, nullptr);
    // Where the level puts it in the field, not relative to the box.
    EXPECT_FLOAT_EQ(effect->x, 300.0f);
    EXPECT_FLOAT_EQ(effect->y, 250.0f);
    EXPECT_FALSE(box.isEffectPending());

    // Closes the box and lets the lid settle, so that the next click is a real second opening and
    // not one that passes through.
    box.OnFindMessage(Message("ChangeState", "BOX_OUT"));
    run(box, 0.3f);
    ASSERT_TRUE(clickAt(box, inside));
    // Comparing addresses shows that the first effect is kept and not replaced by a new one.
    EXPECT_EQ(box.getEffect(), effect); // no second one

    ISpyBoxAnim2& bare = *add<ISpyBoxAnim2>("bare", "type='BoxAnim2'");
    // Without an effect name the box still opens like a plain one and merely logs the lack.
    EXPECT_TRUE(clickAt(bare, inside));
    EXPECT_EQ(bare.getEffect(), nullptr);
    EXPECT_EQ(bare.getState(), ISpyBoxAnim::Open);
    EXPECT_EQ(log.count("has no eff_name"), 1u);

    // The order matters: the boxes go first with their field, then the observer gets a pass, and
    // the library is emptied last. From here on the box references and the listener pointer must
    // not be used.
    field.reset();
    Core::effectObserver.Update(0.0f);
    EffectsLibrary::Clear();
}
