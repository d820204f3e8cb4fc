// The life of live effects: a container starts copies of library templates, the observer advances
// the ones drawn since its last update and deletes the finished ones (later, while loading).
#include "Core/App/EffectObserver.h"

#include "Core/App/Application.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "GUI/EffectsContainer.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// "Endless": one system that never stops by itself; "Finite": one that stops emitting at once and
// finishes when its half-second particles die; "Empty": no systems at all.
const char* const kEffects =
    "<Effects version=\"2\">"
    "<Effect name=\"Endless\"><ParticleSystem numOfParticles=\"4\"/></Effect>"
    "<Effect name=\"Finite\"><ParticleSystem numOfParticles=\"4\" lifeInitial=\"0.5\" needStartDeadCounter=\"1\""
    " deadCountTime=\"0\"/></Effect>"
    "<Effect name=\"Empty\"/>"
    "</Effects>";

class EffectObserverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Render::device;
        Render::device = &recorder;
        EffectsLibrary::Clear();
        filetest::writeFile("fx.xml", kEffects);
        ASSERT_TRUE(EffectsLibrary::Load("fx.xml", "Common"));
        // Effects whose containers are gone leave at an update; these tests count from none.
        observer().Update(0.0f);
        ASSERT_EQ(observer().liveCount(), 0u);
    }
    void TearDown() override
    {
        // Nothing may outlive the test in the global observer.
        container.reset();
        observer().Update(0.0f);
        EXPECT_EQ(observer().liveCount(), 0u);
        EXPECT_EQ(observer().pendingCount(), 0u);
        EffectsLibrary::Clear();
        Render::device = saved;
    }

    static Core::EffectObserver& observer() { return Core::effectObserver; }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    Render::RecordingDevice recorder{800, 600, 800, 600, true};
    Render::RenderDeviceInterface* saved = nullptr;
    std::unique_ptr<EffectsContainer> container = std::make_unique<EffectsContainer>();
};

// One step of a frame: the observer's update (controllers come first), then drawing when shown.
struct Step
{
    bool shown;
    float dt;
    bool alive;  // EffectsContainer::IsAlive afterwards
    float time;  // the effect's accumulated time afterwards (when alive)
};

struct LifeCase
{
    const char* what;
    const char* effect;
    std::vector<Step> steps;
};

TEST_F(EffectObserverTest, LifeCycles)
{
    const std::vector<LifeCase> cases = {
        // Drawn and wasDrawn start true: advanced once, then gone after two updates without a draw.
        {"a finite effect never drawn",
         "Finite",
         {{false, 0.1f, true, 0.1f}, {false, 0.1f, false, 0.0f}}},
        // An endless effect waits, frozen, while hidden and goes on from where it was.
        {"an endless effect on a hidden widget",
         "Endless",
         {{true, 0.1f, true, 0.1f},
          {false, 0.1f, true, 0.2f},
          {false, 0.1f, true, 0.2f},
          {false, 0.1f, true, 0.2f},
          {true, 0.1f, true, 0.2f},
          {true, 0.1f, true, 0.3f}}},
        // A finite effect that is shown runs until its systems finish.
        {"a finite effect that is shown",
         "Finite",
         {{true, 0.2f, true, 0.2f}, {true, 0.2f, true, 0.4f}, {true, 0.2f, false, 0.0f}}},
    };
    for (const LifeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        container = std::make_unique<EffectsContainer>();
        ParticleEffect* effect = container->AddEffect(c.effect);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->name, c.effect);
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            observer().Update(step.dt);
            if (step.shown)
                container->Draw();
            ASSERT_EQ(container->IsAlive(effect), step.alive);
            if (step.alive) {
                EXPECT_NEAR(effect->time, step.time, 1e-5f);
            } else {
                EXPECT_EQ(container->size(), 0u);
            }
        }
        container.reset();
        observer().Update(0.0f);
        EXPECT_EQ(observer().liveCount(), 0u);
    }
}

TEST_F(EffectObserverTest, AnEmptyEffectGoesAtTheNextUpdateAndAnUnknownOneStartsNothing)
{
    ParticleEffect* empty = container->AddEffect("Empty");
    // An unknown name is logged and starts nothing.
    EXPECT_EQ(container->AddEffect("NoSuchEffect"), nullptr);
    EXPECT_EQ(log.count("Effect \"NoSuchEffect\" not found!"), 1u);
    EXPECT_TRUE(empty->finished);
    EXPECT_FALSE(container->IsAlive(empty));
    EXPECT_EQ(container->size(), 1u);
    observer().Update(0.1f);
    EXPECT_EQ(container->size(), 0u);
    EXPECT_EQ(observer().liveCount(), 0u);
}

TEST_F(EffectObserverTest, KillAllAndADestroyedContainerEndEffectsAtTheNextUpdate)
{
    ParticleEffect* first = container->AddEffect("Endless");
    container->AddEffect("Endless");
    auto other = std::make_unique<EffectsContainer>();
    other->AddEffect("Endless");
    other->AddEffect("Finite");
    ASSERT_EQ(observer().liveCount(), 4u);

    container->KillAll();
    EXPECT_FALSE(container->IsAlive(first)); // finished, still held until the update
    EXPECT_EQ(container->size(), 2u);
    other.reset(); // its proxies lose their container; the observer must not touch it
    EXPECT_EQ(observer().liveCount(), 4u);
    observer().Update(0.1f);
    EXPECT_EQ(observer().liveCount(), 0u);
    EXPECT_EQ(container->size(), 0u);
}

TEST_F(EffectObserverTest, DeletionsWaitWhileResourcesLoad)
{
    Core::Application app(nullptr, 0, false, nullptr);
    app.saveCaches = false;
    app.loading = true;
    ParticleEffect* effect = container->AddEffect("Endless");
    container->AddEffect("Empty");
    effect->finished = true;
    observer().Update(0.1f);
    // They leave the container at once, but their memory is kept until loading has ended.
    EXPECT_EQ(container->size(), 0u);
    EXPECT_EQ(observer().liveCount(), 0u);
    EXPECT_EQ(observer().pendingCount(), 2u);
    observer().Update(0.1f);
    EXPECT_EQ(observer().pendingCount(), 2u);
    app.loading = false;
    observer().Update(0.1f);
    EXPECT_EQ(observer().pendingCount(), 0u);
    Core::application = nullptr;
}

TEST_F(EffectObserverTest, PauseKeepsTimeAndParticlesAndDrawingGoesOn)
{
    ParticleEffect* effect = container->AddEffect("Endless");
    observer().Update(0.2f);
    container->Draw();
    observer().PauseAll();
    const float time = effect->time;
    for (int frame = 0; frame < 3; ++frame)
    {
        observer().Update(0.1f);
        container->Draw();
    }
    EXPECT_FLOAT_EQ(effect->time, time);
    EXPECT_TRUE(container->IsAlive(effect)); // still drawn, so still live
    // Reset on a paused effect restarts it without advancing it.
    effect->Reset();
    EXPECT_FLOAT_EQ(effect->time, 0.0f);
    observer().ResumeAll();
    observer().Update(0.1f);
    EXPECT_NEAR(effect->time, 0.1f, 1e-6f);
}

} // namespace
