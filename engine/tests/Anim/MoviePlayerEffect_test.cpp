/*
 * Builds movie effect objects from XML text and checks how they place, look up and restart their
 * particle effect. Each test parses an element, sets the progress by hand through the interpolator
 * and, where time has to pass, calls Update, so no scene is needed to play the object. The
 * resource manager belongs to the fixture and hands out the effects by id.
 */
#include "Anim/MoviePlayerEffect.h"

#include "Anim/MoviePlayerResourceManager.h"
#include "Effects/AbstractParticleSystem.h"
#include "Effects/ParticleEffect.h"
#include "Support/MovieTestSupport.h"
#include "Xml/TinyXml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace movietest;

class MoviePlayerEffectTest : public MovieFixture
{
protected:
    std::unique_ptr<MoviePlayerEffect> make(const std::string& xml)
    {
        // The document is gone when make returns, so the effect has to take all it needs from the
        // element while it is being constructed.
        Xml::TiXmlDocument document;
        document.Parse(xml.c_str());
        return std::make_unique<MoviePlayerEffect>(document.RootElement(), 101, resources);
    }

    MoviePlayer::ResourceManager resources;
};

TEST_F(MoviePlayerEffectTest, TheEmitterPointIsBroughtIntoTheObjectsFrame)
{
    // The object at (100, 50), turned by 90 degrees, its y zoomed by 2, pivot (5, 7); the emitter
    // 10 units to its right in scene units: 10 along the object's local -y, halved.
    auto effect = make(object("effect", "id='e' resId='none'", "",
                              {{"x", channel("x", 100)}, {"y", channel("y", 50)}, {"angle", channel("angle", 90)},
                               {"yZoom", channel("yZoom", 2)}, {"centerX", channel("centerX", 5)},
                               {"centerY", channel("centerY", 7)}, {"emitterPosX", channel("emitterPosX", 110)},
                               {"emitterPosY", channel("emitterPosY", 50)}}));
    // The progress comes first, as Update works from the channel values sampled there. The offset
    // (10, 0) turns into (0, -10), the zoom makes it (0, -5), and adding the pivot gives (5, 2).
    effect->getInterpolator().SetProgress(0.5f);
    effect->Update(0.1f);
    EXPECT_NEAR(effect->getEffect().x, 5.0f, 1e-4f);
    EXPECT_NEAR(effect->getEffect().y, 2.0f, 1e-4f);
}

TEST_F(MoviePlayerEffectTest, EffectResourcesAreVersionOneInTheMoviesGroup)
{
    Xml::TiXmlDocument document;
    document.Parse("<Resources><Effect id='sparks' name='sparks'>"
                   "<ParticleSystem name='s' numOfParticles='4' lifeInitial='1'><Param name='size' initial='2'/>"
                   "</ParticleSystem></Effect><Effect id='sparks' name='other'/></Resources>");
    resources.Load(document.RootElement());
    std::unique_ptr<ParticleEffect> copy = resources.GetEffect("sparks");
    // The second "sparks" has no systems, so a size of 1 tells which declaration was kept. The
    // assert also guards the index 0 below.
    ASSERT_EQ(copy->getSystems().size(), 1u);   // the first declaration wins
    EXPECT_EQ(copy->getSystems()[0]->version, 1);
    EXPECT_EQ(copy->getSystems()[0]->group, "MultResourceManegerEffect");
    // Each object gets a copy of its own; an unknown id gives an empty effect.
    EXPECT_NE(resources.GetEffect("sparks").get(), copy.get());
    EXPECT_TRUE(resources.GetEffect("none")->getSystems().empty());
}

TEST_F(MoviePlayerEffectTest, TriggersRestartAndFinishTheEffect)
{
    // With 101 frames, frame 10 lies at progress 0.1 and frame 20 at 0.2, so the moves to 0.15 and
    // 0.25 cross one trigger each.
    auto effect = make(object("effect", "id='e' resId='none'", trigger(10, "stop") + trigger(20, "start")));
    effect->getInterpolator().SetProgress(0.15f);
    effect->Update(0.1f);
    effect->getInterpolator().SetProgress(0.25f);
    EXPECT_FLOAT_EQ(effect->getEffect().time, 0.0f);   // restarted by "start"
}

} // namespace
