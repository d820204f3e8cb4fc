// Effect and sound objects: the rules that start, fade, freeze and forget an effect under the
// mouse, the repeating and the constant effect, the spray hand, and the humming object's swell.
#include "Core/App/EffectObserver.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyClickEffect.h"
#include "SceneObjects/ISpyConstEffect.h"
#include "SceneObjects/ISpySound.h"
#include "SceneObjects/ISpySpray.h"
#include "SceneObjects/ISpyTimeEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Over the picture (100, 100 to 140, 140) and away from it.
const IPoint over(120, 130);
const IPoint away(10, 10);

class EffectObjects : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        // The library is shared by the whole process, so effects loaded by an earlier test are
        // dropped before puff goes in. After that puff is the only name that can start an effect,
        // and the constant effect test relies on it.
        EffectsLibrary::Clear();
        filetest::writeFile("fx.xml", "<Effects version=\"2\"><Effect name=\"puff\"><ParticleSystem numOfParticles=\"2\"/>"
                                      "</Effect></Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("fx.xml", "Common"));
        // 40 x 40, opaque but for its left half's lower quarter.
        writePicture("pics/box.png", 40, 40, [](int x, int y) -> std::uint8_t { return x < 20 && y < 10 ? 0 : 255; });
        loadTextures(R"(<Resources><texture2D id="box" path="pics/box.png"/><texture2D id="hand" path="pics/box.png"/>)"
                     "</Resources>");
    }
    void TearDown() override
    {
        field.reset();
        Core::effectObserver.Update(0.0f);
        EffectsLibrary::Clear();
        scenetest::SceneTest::TearDown();
    }
    template <class T>
    std::unique_ptr<T> make(const std::string& type, const std::string& attributes)
    {
        // The object is built directly as T and owned by the test, not by the field, so it moves
        // on only through the test's own calls. Its id fx is the one the find messages name.
        return std::make_unique<T>(node("<picture textureId='box' x='100' y='100' objectId='fx'><attributes type='" + type
                                        + "' " + attributes + "/><text0 value='Box'/></picture>"),
                                   field.get());
    }
    static void run(ISpyPurchase& item, float seconds, float dt = 0.05f)
    {
        // The slack of 1e-4 absorbs the rounding of the summed steps, so 0.2 s at 0.05 is four
        // updates and not a fifth. A length that is no multiple of dt is rounded up to a whole
        // step.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            item.Update(dt);
    }
    // The effect ends by itself.
    static void endEffect(ParticleEffect* effect) { effect->finished = true; }
    long played(const std::string& id) const { return std::count(sounds.samples.begin(), sounds.samples.end(), id); }
};

TEST_F(EffectObjects, HoverStartsAtOnceButNeverWithinTheDelayNorOverALivingEffect)
{
    auto fx = make<ISpyClickEffect>("Effect", "eff_name='puff' x='5' y='6' sound='hum'");
    fx->MouseMove(over);
    EXPECT_EQ(fx->getCurrentEffect(), nullptr) << "not before 0.1 s of the level";
    run(*fx, 0.15f);
    fx->MouseMove(over);
    ParticleEffect* first = fx->getCurrentEffect();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->x, 5.0f);
    EXPECT_FLOAT_EQ(first->y, 6.0f);
    EXPECT_EQ(played("hum"), 1);
    run(*fx, 1.0f);
    fx->MouseMove(over);
    EXPECT_EQ(fx->getCurrentEffect(), first) << "the last effect still lives";
    endEffect(first);
    fx->MouseMove(over);
    EXPECT_NE(fx->getCurrentEffect(), first);
    ParticleEffect* second = fx->getCurrentEffect();
    endEffect(second);
    // Since the second start only 0.3 s pass here, and although the effect has ended the move is
    // refused. Another 0.3 s, 0.6 in all, is enough, so the default delay lies between the two.
    run(*fx, 0.3f);
    fx->MouseMove(over);
    EXPECT_EQ(fx->getCurrentEffect(), second) << "within the delay";
    run(*fx, 0.3f);
    fx->MouseMove(over);
    EXPECT_NE(fx->getCurrentEffect(), second);
    EXPECT_EQ(played("hum"), 3);
}

TEST_F(EffectObjects, TheEffectRules)
{
    // Each rule is a script run on a fresh object. An ASSERT inside the lambda leaves only that
    // lambda, so the later cases still run, and the text in what names the failing case through
    // SCOPED_TRACE.
    struct Case
    {
        const char* what;
        const char* attributes;
        std::function<void(ISpyClickEffect&)> play;
    };
    const Case cases[] = {
        {"timeForStart 1.5: the mouse rests 1.5 s, leaving resets the clock", "eff_name='puff' timeForStart='1.5'",
         [](ISpyClickEffect& fx) {
             fx.MouseMove(over);
             run(fx, 1.0f);
             // Leaving sets the rest clock back to zero. The mouse is over the picture for 1 s
             // twice, 2 s in all, yet nothing starts; 0.55 s later the second stay reaches 1.55 s
             // and Update starts the effect without a further move.
             fx.MouseMove(away);
             fx.MouseMove(over);
             run(fx, 1.0f);
             EXPECT_FALSE(fx.isEffectAlive());
             run(fx, 0.55f);
             EXPECT_TRUE(fx.isEffectAlive());
         }},
        {"withEnd: the effect fades over finishTime when the mouse leaves, then finishes",
         "eff_name='puff' withEnd='true' finishTime='2'",
         [](ISpyClickEffect& fx) {
             run(fx, 0.2f);
             fx.MouseMove(over);
             ASSERT_TRUE(fx.isEffectAlive());
             fx.MouseMove(away);
             run(fx, 1.0f);
             // One second into a fade of 2 s leaves half the strength. The tolerance of 0.03
             // allows for one update of 0.05 s, which is worth 0.025.
             EXPECT_NEAR(fx.effectStrength(), 0.5f, 0.03f);
             run(fx, 1.05f);
             EXPECT_EQ(fx.getCurrentEffect(), nullptr);
         }},
        {"withEnd: the mouse back in time keeps the effect at full strength",
         "eff_name='puff' withEnd='true' finishTime='2'",
         [](ISpyClickEffect& fx) {
             run(fx, 0.2f);
             fx.MouseMove(over);
             ParticleEffect* effect = fx.getCurrentEffect();
             fx.MouseMove(away);
             run(fx, 1.9f);
             fx.MouseMove(over);
             // 1.9 s and 0.2 s make 2.1 s, past the end of a fade that had gone on. The same
             // effect at full strength shows that the fade was called off, not merely held up.
             run(fx, 0.2f);
             EXPECT_EQ(fx.getCurrentEffect(), effect);
             EXPECT_TRUE(fx.isEffectAlive());
             EXPECT_FLOAT_EQ(fx.effectStrength(), 1.0f);
         }},
        {"pause 3: frozen after 3 s under the mouse, running again once it leaves", "eff_name='puff' pause='3'",
         [](ISpyClickEffect& fx) {
             run(fx, 0.2f);
             fx.MouseMove(over);
             run(fx, 2.9f);
             EXPECT_FALSE(fx.getCurrentEffect()->paused);
             run(fx, 0.15f);
             EXPECT_TRUE(fx.getCurrentEffect()->paused);
             fx.MouseMove(away);
             run(fx, 0.05f);
             EXPECT_FALSE(fx.getCurrentEffect()->paused);
         }},
        {"invisibleTex: the picture is hidden while the effect lives", "eff_name='puff' invisibleTex='true'",
         [](ISpyClickEffect& fx) {
             EXPECT_TRUE(fx.isPictureShown());
             run(fx, 0.2f);
             fx.MouseMove(over);
             EXPECT_FALSE(fx.isPictureShown());
             endEffect(fx.getCurrentEffect());
             // No Update lies between the end of the effect and this check: whether the picture is
             // shown follows from the effect's state at the time of asking.
             EXPECT_TRUE(fx.isPictureShown());
         }},
        {"click mode: one start per level, the click never taken", "eff_name='puff' onClick='true'",
         [](ISpyClickEffect& fx) {
             run(fx, 0.6f);
             fx.MouseMove(over);
             EXPECT_EQ(fx.getCurrentEffect(), nullptr) << "the mouse alone starts nothing";
             EXPECT_FALSE(fx.OnClick(away));
             EXPECT_EQ(fx.getCurrentEffect(), nullptr);
             EXPECT_FALSE(fx.OnClick(over));
             ParticleEffect* effect = fx.getCurrentEffect();
             ASSERT_NE(effect, nullptr);
             endEffect(effect);
             // Two seconds are well past the delay that holds back a hover, so the refusal that
             // follows comes from the one start per level. The object still points at its ended
             // effect, which is why the pointer is unchanged while isEffectAlive is false.
             run(fx, 2.0f);
             EXPECT_FALSE(fx.OnClick(over));
             EXPECT_EQ(fx.getCurrentEffect(), effect);
             EXPECT_FALSE(fx.isEffectAlive());
         }},
        {"no eff_name: nothing starts", "",
         [](ISpyClickEffect& fx) {
             run(fx, 0.6f);
             fx.MouseMove(over);
             EXPECT_EQ(fx.getCurrentEffect(), nullptr);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto fx = make<ISpyClickEffect>("Effect", c.attributes);
        c.play(*fx);
    }
}

TEST_F(EffectObjects, AFindForgetsTheEffectAndAFoundObjectStartsNothing)
{
    auto fx = make<ISpyClickEffect>("Effect", "eff_name='puff'");
    run(*fx, 0.2f);
    fx->MouseMove(over);
    ASSERT_TRUE(fx->isEffectAlive());
    fx->AcceptMessage(Message("OnFindISpyItem", "fx"));
    EXPECT_EQ(fx->getCurrentEffect(), nullptr);
    Message found("FindPurchase");
    found.getVariables().setPoint("pos", IPoint(500, 500));
    fx->AcceptMessage(found);
    // One second rules out the start delay as the reason that nothing starts: the object counts as
    // found since FindPurchase.
    run(*fx, 1.0f);
    fx->MouseMove(over);
    EXPECT_EQ(fx->getCurrentEffect(), nullptr);
}

TEST_F(EffectObjects, TheTimeEffectRestartsAfterEachFullPause)
{
    auto fx = make<ISpyTimeEffect>("TimeEffect", "eff_name='puff' time='1' deltaTime='0' x='3' y='4'");
    std::vector<int> startedAt;
    ParticleEffect* last = nullptr;
    for (int update = 1; update <= 12; ++update)
    {
        fx->Update(0.25f);
        // A start is seen as a change of the pointer. The second comes five updates after the
        // first, at 11 and not 12, because the starting update already counts its own 0.25 s
        // towards the next pause: 0.75 is left after the sixth, 0 after the ninth, less than 0
        // after the tenth.
        if (fx->getCurrentEffect() != last)
        {
            startedAt.push_back(update);
            last = fx->getCurrentEffect();
        }
    }
    // The countdown falls to 0 after four updates and below it after five; the sixth starts.
    EXPECT_EQ(startedAt, std::vector<int>({6, 11}));
    EXPECT_FLOAT_EQ(last->x, 3.0f);
    fx->AcceptMessage(Message("OnFindISpyItem", "fx"));
    EXPECT_FALSE(fx->isAlive(last));

    auto unnamed = make<ISpyTimeEffect>("TimeEffect", "time='1'");
    run(*unnamed, 3.0f);
    EXPECT_EQ(unnamed->getCurrentEffect(), nullptr);
    EXPECT_LT(unnamed->getCountdown(), -1.5f) << "the countdown keeps falling";
}

TEST_F(EffectObjects, TheConstantEffectAdvancesOnlyWhileDrawn)
{
    auto fx = make<ISpyConstEffect>("ConstEffect", "eff_name='puff' x='7' back='true'");
    ASSERT_NE(fx->getEffect(), nullptr);
    EXPECT_FLOAT_EQ(fx->getEffect()->x, 7.0f);
    EXPECT_TRUE(fx->isBehind());
    Core::effectObserver.Update(0.0f);
    fx->Draw();
    Core::effectObserver.Update(0.5f);
    EXPECT_FLOAT_EQ(fx->getEffect()->time, 0.5f);
    Core::effectObserver.Update(0.5f); // not drawn since: frozen
    EXPECT_FLOAT_EQ(fx->getEffect()->time, 0.5f);

    EXPECT_FALSE(make<ISpyConstEffect>("ConstEffect", "eff_name='puff' back='yes'")->isBehind())
        << "only \"true\" sets a flag";
    EXPECT_EQ(make<ISpyConstEffect>("ConstEffect", "")->getEffect(), nullptr);
    // A name the library does not hold gives the same null as no name at all, so a user of
    // getEffect has to check for it.
    EXPECT_EQ(make<ISpyConstEffect>("ConstEffect", "eff_name='nothing'")->getEffect(), nullptr);
}

TEST_F(EffectObjects, TheSprayHandPressesOverTheDelay)
{
    const float delay = 0.8f;
    // The angle rises evenly to 40 at half the delay and falls back to 0 at its end: at 0.2 s it
    // is 40 * 0.2 / 0.4 = 20, at 0.6 s it is 20 again, and from 0.8 s on it stays 0.
    const std::pair<float, float> angles[] = {{0.0f, 0.0f}, {0.2f, 20.0f}, {0.4f, 40.0f}, {0.6f, 20.0f},
                                              {0.8f, 0.0f}, {2.0f, 0.0f}};
    for (const auto& [since, angle] : angles)
        EXPECT_NEAR(ISpySpray::handAngle(since, delay), angle, 1e-4f) << since;
    auto spray = make<ISpySpray>("Spray", "eff_name='puff' SprayHand='hand' delay='0.8'");
    EXPECT_TRUE(spray->hasHand());
    run(*spray, 0.2f);
    spray->MouseMove(over);
    ASSERT_TRUE(spray->isEffectAlive());
    run(*spray, 0.4f);
    EXPECT_NEAR(ISpySpray::handAngle(spray->getSinceStart(), spray->getDelay()), 40.0f, 0.5f);
    EXPECT_FALSE(make<ISpySpray>("Spray", "")->hasHand());
}

TEST_F(EffectObjects, TheHummingObjectSwellsAndFadesAndIsNeverCutShort)
{
    auto hum = make<ISpySound>("SoundMove", "sample0='a' sample2='c'");
    EXPECT_EQ(hum->getSamples(), std::vector<std::string>({"a", "c"}));
    // This point is 5 across and 2 up in the picture, inside the clear part where x is below 20
    // and y below 10, so being within the object's rectangle does not start the sound.
    hum->MouseMove(IPoint(105, 102)); // the picture's transparent corner
    run(*hum, 1.0f);
    EXPECT_TRUE(sounds.samples.empty());

    hum->MouseMove(over);
    hum->Update(0.01f);
    ASSERT_EQ(sounds.samples.size(), 1u);
    // The fade speed is the share of the whole swell passed in a second, so 1 / speed is its
    // length, allowed between 2 and 5 s. The test measures against the object's own value and not
    // a fixed one.
    const float seconds = 1.0f / hum->getFadeSpeed();
    EXPECT_GE(seconds, 2.0f);
    EXPECT_LE(seconds, 5.0f);
    hum->MouseMove(away); // leaving does not stop it
    float loudest = 0.0f;
    float t = 0.0f;
    // The 6 s limit lies above the longest length allowed, 5 s, so a sound that did not end would
    // fail the check below instead of looping for ever.
    while (hum->getHandle() > 0 && t < 6.0f)
    {
        hum->Update(0.01f);
        t += 0.01f;
        if (!sounds.sampleVolumes.empty())
            loudest = std::max(loudest, sounds.sampleVolumes.back().second);
    }
    EXPECT_NEAR(t, seconds, 0.03f);
    EXPECT_NEAR(loudest, 1.0f, 0.01f);
    EXPECT_LT(sounds.sampleVolumes.front().second, 0.05f) << "it starts silent";
    EXPECT_LT(sounds.sampleVolumes.back().second, 0.05f);
    EXPECT_EQ(sounds.fadedSamples.size(), 1u);
    hum->Update(0.01f);
    EXPECT_EQ(sounds.samples.size(), 1u) << "the mouse has left";

    auto silent = make<ISpySound>("SoundMove", "");
    silent->MouseMove(over);
    run(*silent, 1.0f);
    EXPECT_EQ(sounds.samples.size(), 1u) << "no samples: never plays";
}

} // namespace
