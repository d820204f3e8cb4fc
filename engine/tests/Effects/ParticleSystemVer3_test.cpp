// Version-3 particle systems: nested systems per particle, blocks taken by position, running
// ahead of a negative birth time, and how a system finishes.
#include "Effects/ParticleSystemVer3.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Effects/EffectsLibrary.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/FileTestSupport.h"
#include "Support/TextureTestSupport.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ParticleSystemVer3Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        math::srand(7);
        saved = Render::device;
        Render::device = &recorder;
        // A name of its own: the process's resource manager keeps a particle picture by its name,
        // and the other particle tests' "spark.png" is 64 x 32.
        texturetest::writeSolidPicture("Textures/Particles/spark16.png", 16, 16, 0xFFFFFF);
    }
    void TearDown() override { Render::device = saved; }

    std::unique_ptr<ParticleSystemVer3> fromXml(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto system = std::make_unique<ParticleSystemVer3>();
        system->group = "Common";
        EXPECT_TRUE(system->LoadXml(document.RootElement()));
        return system;
    }

    static std::size_t nestedCount(const ParticleSystemVer3& system)
    {
        std::size_t count = 0;
        for (const auto& particle : system.particles())
            count += particle.nested.size();
        return count;
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    Render::RecordingDevice recorder{800, 600, 800, 600, true};
    Render::RenderDeviceInterface* saved = nullptr;
};

const char* const kInner = "<ParticleSystem texture=\"spark16.png\" numOfParticles=\"3\" lifeInitial=\"0.5\"/>";

TEST_F(ParticleSystemVer3Test, EveryParticleCarriesItsOwnNestedSystems)
{
    auto system = fromXml(std::string("<ParticleSystem texture=\"spark16.png\" numOfParticles=\"300\" lifeInitial=\"2\">") +
                          kInner + kInner + "</ParticleSystem>");
    ASSERT_EQ(system->nested.size(), 2u);
    EXPECT_EQ(system->nested[0]->version, 3);
    system->Reset();
    system->Update(0.1f);
    EXPECT_EQ(system->getState(), ParticleSystemVer3::Emitting);
    EXPECT_EQ(nestedCount(*system), 600u);
    // The nested systems are drawn in place of the particles.
    recorder.clearCalls();
    system->Draw();
    std::size_t batches = 0;
    for (const auto& call : recorder.calls())
        batches += call.name == "DrawVertexBufferIndexed";
    EXPECT_EQ(batches, 600u);

    // A clone has the templates, no particles, and waits until reset.
    std::unique_ptr<AbstractParticleSystem> clone(system->Clone());
    auto* copy = static_cast<ParticleSystemVer3*>(clone.get());
    EXPECT_EQ(copy->nested.size(), 2u);
    EXPECT_TRUE(copy->particles().empty());
    EXPECT_EQ(copy->getState(), ParticleSystemVer3::Waiting);
}

// A particle's colour reaches the inner systems as the unit of their colour blocks; set at every
// step, never multiplied in again (which would fade them towards black within a few frames).
TEST_F(ParticleSystemVer3Test, TheParticleColourReachesTheNestedSystemsOnce)
{
    const std::string flat = "<Param><Key time=\"0\"/><Key time=\"1\"/></Param>";
    std::string params;
    for (int i = 0; i < 6; ++i)
        params += flat;
    params += "<Param><Key time=\"0\" valueLower=\"128\" valueUpper=\"128\"/>"
              "<Key time=\"1\" valueLower=\"128\" valueUpper=\"128\"/></Param>";
    auto system = fromXml("<ParticleSystem numOfParticles=\"1\" lifeInitial=\"10\">" + params + kInner +
                          "<ParticleSystem linkedParticles=\"1\"/></ParticleSystem>");
    system->Reset();
    for (int i = 0; i < 20; ++i)
        system->Update(0.05f);
    const auto& nested = system->particles()[0].nested;
    ASSERT_EQ(nested.size(), 2u);
    auto* plain = static_cast<ParticleSystemVer3*>(nested[0].get());
    EXPECT_NEAR(plain->blocks[ParticleSystemVer3::Red].unit, 128.0f / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(plain->blocks[ParticleSystemVer3::Green].unit, 1.0f);
    // A linked inner system takes the colour as its colour factor instead; its blocks keep unit 1.
    auto* linked = static_cast<ParticleSystemVer3*>(nested[1].get());
    EXPECT_FLOAT_EQ(linked->blocks[ParticleSystemVer3::Red].unit, 1.0f);
}

TEST_F(ParticleSystemVer3Test, BlocksAreTakenByPositionAndDefaultsDiffer)
{
    auto system = fromXml("<ParticleSystem>"
                          "<Param name=\"size\"><Key time=\"0\" valueLower=\"7\" valueUpper=\"7\"/><Key time=\"1\"/></Param>"
                          "<Param name=\"x\"><Key time=\"0\" valueLower=\"9\" valueUpper=\"9\"/><Key time=\"1\"/></Param>"
                          "</ParticleSystem>");
    EXPECT_FLOAT_EQ(system->blocks[ParticleSystemVer3::X].keys[0].valueLower, 7.0f);
    EXPECT_FLOAT_EQ(system->blocks[ParticleSystemVer3::Y].keys[0].valueLower, 9.0f);
    // Untouched blocks keep their defaults: size is drawn with a removal of 1, fps of 5.
    EXPECT_FLOAT_EQ(system->blocks[ParticleSystemVer3::Size].removal, 1.0f);
    EXPECT_FLOAT_EQ(system->blocks[ParticleSystemVer3::Fps].removal, 5.0f);
    EXPECT_EQ(system->numOfParticles, 10);
    EXPECT_TRUE(system->additive);
}

TEST_F(ParticleSystemVer3Test, ANegativeBirthTimeRunsAhead)
{
    auto system = fromXml("<ParticleSystem numOfParticles=\"20\" lifeInitial=\"1\" startTime=\"1\" bornTime=\"-2\"/>");
    system->Reset();
    EXPECT_EQ(system->getState(), ParticleSystemVer3::Emitting);
    for (const auto& particle : system->particles())
    {
        EXPECT_TRUE(particle.alive);
        EXPECT_GE(particle.age, 0.0f);
        EXPECT_LT(particle.age, 1.0f);
    }
}

TEST_F(ParticleSystemVer3Test, FinishingWaitsForTheParticlesAndTheirNestedSystems)
{
    // Endless outer and inner systems: only Finish ends them.
    auto system = fromXml(std::string("<ParticleSystem texture=\"spark16.png\" numOfParticles=\"5\" lifeInitial=\"1\">") +
                          kInner + "</ParticleSystem>");
    EXPECT_TRUE(system->IsEndless());
    system->Reset();
    for (int i = 0; i < 30; ++i)
        system->Update(0.1f);
    EXPECT_EQ(system->getState(), ParticleSystemVer3::Emitting);
    system->Finish();
    EXPECT_EQ(system->getState(), ParticleSystemVer3::Dying);
    int updates = 0;
    while (!system->IsFinished() && updates < 100)
    {
        system->Update(0.1f);
        ++updates;
    }
    EXPECT_TRUE(system->IsFinished());
    // The outer particles live up to 1 s, then their nested ones up to 0.5 s more.
    EXPECT_LE(updates, 17);
    system->Draw();

    // Finish on a finished system makes it dying again; while waiting it finishes at once.
    system->Finish();
    EXPECT_EQ(system->getState(), ParticleSystemVer3::Dying);
    auto waiting = fromXml("<ParticleSystem bornTime=\"3\"/>");
    waiting->Reset();
    waiting->Finish();
    EXPECT_TRUE(waiting->IsFinished());

    // A dead count ends a system by itself.
    auto counted = fromXml("<ParticleSystem numOfParticles=\"4\" lifeInitial=\"0.3\" needStartDeadCounter=\"1\" "
                           "deadCountTime=\"0.5\"/>");
    counted->Reset();
    for (int i = 0; i < 10 && !counted->IsFinished(); ++i)
        counted->Update(0.1f);
    EXPECT_TRUE(counted->IsFinished());
}

TEST_F(ParticleSystemVer3Test, RecordsAndNestingLimits)
{
    auto system = fromXml(std::string("<ParticleSystem name=\"outer\" numOfParticles=\"12\" emitterType=\"rect\" "
                                      "rectWidth=\"30\" emitterAngle=\"45.9\">") +
                          "<ParticleSystem name=\"inner\"><ParticleSystem name=\"innermost\"/></ParticleSystem>"
                          "</ParticleSystem>");
    ASSERT_EQ(system->nested.size(), 1u);
    EXPECT_TRUE(static_cast<ParticleSystemVer3*>(system->nested[0].get())->nested.empty());
    EXPECT_EQ(log.count("nests systems more than"), 1u);

    // The XML writer appends an element with the nested systems inside it.
    TiXmlElement holder("Effect");
    system->SaveXml(&holder);
    const TiXmlElement* written = holder.FirstChildElement("ParticleSystem");
    ASSERT_NE(written, nullptr);
    EXPECT_STREQ(written->Attribute("name"), "outer");
    EXPECT_EQ(written->Attribute("hotPointX"), nullptr);
    ASSERT_NE(written->FirstChildElement("ParticleSystem"), nullptr);

    // The binary record has no hot point and no nested systems; angles keep whole degrees.
    BinaryWriter writer;
    system->SaveBinary(writer);
    BinaryReader reader;
    reader.setData(writer.getBuffer());
    std::unique_ptr<AbstractParticleSystem> made(CreateParticleSystem(3));
    auto* back = static_cast<ParticleSystemVer3*>(made.get());
    ASSERT_TRUE(back->LoadBinary(reader));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(back->numOfParticles, 12);
    EXPECT_EQ(back->emitterType, EmitterRect);
    EXPECT_FLOAT_EQ(back->shapeA, 30.0f);
    EXPECT_FLOAT_EQ(back->emitterAngle, 45.0f * 0.017453292f);
}

} // namespace
