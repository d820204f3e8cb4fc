/*
 * Drives version-2 particle systems from XML attributes and checks what they compute and what they
 * draw. A typical test builds a system, calls Reset to create its particles, steps it with Update
 * and reads the particles, or calls Draw and looks through the calls kept by the recording device.
 * Because curves can be pinned to constants and births spread evenly, frames, ages and corners can
 * be compared with numbers worked out by hand. Saving and loading go through XML and binary,
 * including records cut short.
 */
#include "Effects/ParticleSystemVer2.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/TextureTestSupport.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// π / 180, to turn the radians a system keeps back into the degrees of its attributes.
constexpr float kVer2Degree = 0.017453292f;

// Systems read from XML in a folder with a 64 × 32 particle texture, drawn on a recording device.
class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        math::srand(1234);
        saved = Render::device;
        Render::device = &recorder;
        // The texture must exist before a system uses it, and its size counts: the frame numbers
        // below follow from 64 × 32.
        texturetest::writeSolidPicture("Textures/Particles/spark.png", 64, 32, 0xFFFFFF);
    }
    void TearDown() override { Render::device = saved; }

    // The group is in place before LoadXml runs. The document ends with this function, so the
    // system may keep no pointer into it.
    std::unique_ptr<ParticleSystemVer2> fromXml(const std::string& attributes, const std::string& children = "")
    {
        TiXmlDocument document;
        document.Parse(("<ParticleSystem texture=\"spark.png\" " + attributes + ">" + children + "</ParticleSystem>").c_str());
        auto system = std::make_unique<ParticleSystemVer2>();
        system->group = "Common";
        EXPECT_TRUE(system->LoadXml(document.RootElement()));
        return system;
    }

    std::size_t callsNamed(const std::string& name) const
    {
        std::size_t count = 0;
        for (const auto& call : recorder.calls())
            count += call.name == name;
        return count;
    }

    filetest::TempWorkingFolder folder;
    Render::RecordingDevice recorder{800, 600, 800, 600, true};
    Render::RenderDeviceInterface* saved = nullptr;
};

TEST_F(ParticleSystemTest, DefaultsAndTheParticleLimit)
{
    auto system = fromXml("numOfParticles=\"500\"");
    EXPECT_TRUE(system->additive); // absent means additive
    EXPECT_EQ(system->texture, "spark.png");
    system->Reset();
    EXPECT_EQ(system->particles().size(), 300u);
    // After Reset the record holds 300, so saving does not bring the 500 back.
    TiXmlElement saved("ParticleSystem");
    system->SaveXml(&saved);
    EXPECT_STREQ(saved.Attribute("numOfParticles"), "300");

    // Damaged counts never make a negative list.
    auto negative = fromXml("numOfParticles=\"-7\"");
    negative->Reset();
    EXPECT_TRUE(negative->particles().empty());

    // An animation frame of 0 pixels is taken as 1.
    auto flat = fromXml("isAnimation=\"true\" frameWidth=\"0\" frameHeight=\"16\"");
    EXPECT_EQ(flat->getFrameWidth(), 1);
    flat->Reset();
    // 64 / 1 columns × 32 / 16 rows = 128 frames, numbered from 0, so 127 is the last. A width
    // left at 0 would make this a division by zero.
    EXPECT_EQ(flat->particles()[0].lastFrame, 64 * 2 - 1);
}

TEST_F(ParticleSystemTest, EvenBirthTimesAndDirections)
{
    auto system = fromXml("numOfParticles=\"4\" startTime=\"2\" isEqualCreateTime=\"true\" isEqual=\"1\" "
                          "emitterAngle=\"90\" emitterRange=\"180\"");
    system->Reset();
    // Births are 2 / 4 = 0.5 s apart, kept as negative ages. The range of 180 is centred on 90, so
    // directions start at 0 and go up by 180 / 4 = 45; the far end, 180, is not used.
    const std::vector<float> ages = {0.0f, -0.5f, -1.0f, -1.5f};
    const std::vector<float> directions = {0.0f, 45.0f, 90.0f, 135.0f};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(system->particles()[i].age, ages[i]) << i;
        EXPECT_NEAR(system->particles()[i].direction / kVer2Degree, directions[i], 1e-3) << i;
    }
}

TEST_F(ParticleSystemTest, BirthTimeDelaysEverything)
{
    auto system = fromXml("numOfParticles=\"1\" bornTime=\"1\" lifeInitial=\"10\"");
    system->Reset();
    system->Update(0.5f);
    EXPECT_TRUE(system->isWaiting());
    system->Draw();
    EXPECT_EQ(callsNamed("DrawQuadUV4"), 0u);

    auto late = fromXml("numOfParticles=\"1\" bornTime=\"1\" lifeInitial=\"10\"");
    late->Reset();
    late->Update(1.25f); // only the part after the birth time counts
    EXPECT_FALSE(late->isWaiting());
    EXPECT_FLOAT_EQ(late->particles()[0].age, 0.25f);
}

TEST_F(ParticleSystemTest, FinishWhileWaitingAndWhileEmitting)
{
    auto waiting = fromXml("numOfParticles=\"2\" bornTime=\"5\"");
    waiting->Reset();
    waiting->Finish();
    EXPECT_TRUE(waiting->IsFinished());
    // IsEndless tells of the settings, not of the state: without a dead counter it is true even
    // for a finished system.
    EXPECT_TRUE(waiting->IsEndless());

    // Lives of 1 s; one particle waits 0.5 s for its birth.
    auto running = fromXml("numOfParticles=\"2\" startTime=\"1\" isEqualCreateTime=\"true\" lifeInitial=\"1\"");
    // Births at 0 and 0.5 s with lives of 1 s end at 1 s and 1.5 s. The clock stands at 0.1, then
    // 1.05, then 1.55, so one particle ends in each of the last two steps.
    running->Reset();
    running->Update(0.1f);
    running->Finish();
    // Finish while emitting ends nothing at once: the particles still run out, the unborn one
    // included.
    EXPECT_FALSE(running->IsFinished());
    running->Update(0.95f); // the first particle reaches its end
    EXPECT_FALSE(running->IsFinished());
    running->Update(0.5f); // and the second, born at 0.5 s
    EXPECT_TRUE(running->IsFinished());
    EXPECT_TRUE(running->isWaiting());

    // The dead counter stops a system by itself.
    auto counted = fromXml("numOfParticles=\"3\" lifeInitial=\"0.5\" needStartDeadCounter=\"true\" deadCountTime=\"1\"");
    EXPECT_FALSE(counted->IsEndless());
    counted->Reset();
    // 40 steps of 0.1 s make 4 s, enough for the 1 s counter and the lives of 0.5 s, and keep the
    // loop finite.
    for (int i = 0; i < 40 && !counted->IsFinished(); ++i)
        counted->Update(0.1f);
    EXPECT_TRUE(counted->IsFinished());
}

TEST_F(ParticleSystemTest, NegativeFrameRateStepsFramesBackwards)
{
    // A 64 × 32 texture of 16 × 16 frames: 8 frames. The fps curve is -10 throughout.
    auto system = fromXml("numOfParticles=\"1\" lifeInitial=\"100\" isAnimation=\"true\" frameWidth=\"16\" frameHeight=\"16\"",
                          "<Param name=\"fps\"><Key time=\"0\" valueLower=\"-10\" valueUpper=\"-10\"/>"
                          "<Key time=\"1\" valueLower=\"-10\" valueUpper=\"-10\"/></Param>");
    system->Reset();
    EXPECT_EQ(system->particles()[0].lastFrame, 7);
    system->Update(0.0f);
    // -10 frames a second for 0.1 s is one frame back, from 0 round to 7; 0.2 s more is two, to 5.
    system->Update(0.1f);
    EXPECT_EQ(system->particles()[0].frame, 7); // wrapped from 0
    system->Update(0.2f);
    EXPECT_EQ(system->particles()[0].frame, 5);
    system->Update(1000.0f); // a long step is bounded, not a long loop
    EXPECT_GE(system->particles()[0].frame, 0);
}

TEST_F(ParticleSystemTest, SmallSystemsDrawQuadsOneByOneLargerOnesAsABatch)
{
    // The limit lies between these two: ten particles are ten quads, eleven are one indexed batch.
    // The blend mode changes twice either way.
    for (int count : {10, 11})
    {
        // The recorder serves both rounds, so the first round's calls must go before the second is
        // counted.
        recorder.clearCalls();
        auto system = fromXml("numOfParticles=\"" + std::to_string(count) + "\" lifeInitial=\"5\"");
        system->Reset();
        system->Update(0.1f);
        system->Draw();
        EXPECT_EQ(callsNamed("DrawQuadUV4"), count == 10 ? 10u : 0u) << count;
        EXPECT_EQ(callsNamed("DrawVertexBufferIndexed"), count == 10 ? 0u : 1u) << count;
        EXPECT_EQ(callsNamed("SetBlendMode"), 2u); // additive, then back to alpha
    }
}

TEST_F(ParticleSystemTest, HotPointMovesTheQuadOntoTheParticle)
{
    // Size 5 (half width), no rotation, a point emitter at (100, 100), the x and y curves at 0.
    const std::string still = "<Param name=\"x\"><Key time=\"0\"/><Key time=\"1\"/></Param>"
                              "<Param name=\"y\"><Key time=\"0\"/><Key time=\"1\"/></Param>";
    // Hot point (0, 0) gives the same corner as the middle, (0.5, 0.5): 100 - 5 = 95. With (0, 1)
    // the top-left corner sits on the particle, so the quad starts at x = 100 and reaches from y =
    // 100 down to 90.
    for (auto [hot, corner] : std::vector<std::pair<std::string, std::string>>{
             {"hotPointX=\"0\" hotPointY=\"0\"", "95 95 0"},
             {"hotPointX=\"0.5\" hotPointY=\"0.5\"", "95 95 0"},
             {"hotPointX=\"0\" hotPointY=\"1\"", "100 90 0"}})
    {
        recorder.clearCalls();
        auto system = fromXml("numOfParticles=\"1\" lifeInitial=\"5\" " + hot, still);
        system->SetPosition(100.0f, 100.0f);
        system->Reset();
        system->Update(0.0f);
        system->Draw();
        // Without this flag a Draw that recorded no quad would pass unnoticed.
        bool found = false;
        for (const auto& call : recorder.calls())
            if (call.name == "DrawQuadUV4")
            {
                EXPECT_EQ(call.args[0], corner) << hot; // the left-bottom corner
                found = true;
            }
        EXPECT_TRUE(found) << hot;
    }
}

TEST_F(ParticleSystemTest, RecordsRoundTripThroughXmlAndBinary)
{
    auto system = fromXml("name=\"sparks\" numOfParticles=\"12\" emitterType=\"ellipse\" ellipseRHor=\"30\" "
                          "ellipseRVert=\"20\" ellipseThickness=\"4\" emitterAngle=\"45.9\" additive=\"false\"",
                          "<Param name=\"size\" similar=\"1\"><Key time=\"0\" valueLower=\"2\" valueUpper=\"6\"/>"
                          "<Key time=\"1\" valueLower=\"1\" valueUpper=\"1\"/></Param>");
    EXPECT_EQ(system->emitterType, EmitterEllipse);
    EXPECT_FALSE(system->additive);

    BinaryWriter writer;
    system->SaveBinary(writer);
    BinaryReader reader;
    reader.setData(writer.getBuffer());
    ParticleSystemVer2 fromBinary;
    fromBinary.group = "Common";
    ASSERT_TRUE(fromBinary.LoadBinary(reader));
    // 45.9 comes back as 45: the fraction is cut off, not rounded.
    EXPECT_NEAR(fromBinary.emitterAngle / kVer2Degree, 45.0f, 1e-3); // whole degrees in the binary form
    EXPECT_EQ(fromBinary.name, "sparks");
    EXPECT_FLOAT_EQ(fromBinary.shapeA, 30.0f);
    EXPECT_FLOAT_EQ(fromBinary.blocks[ParticleSystemVer2::Size].keys[0].valueUpper, 6.0f);

    // XML, then binary, then XML again: the same record (angles in whole degrees survive).
    system->emitterAngle = 45.0f * kVer2Degree;
    TiXmlElement first("ParticleSystem");
    system->SaveXml(&first);
    BinaryWriter again;
    system->SaveBinary(again);
    BinaryReader againReader;
    againReader.setData(again.getBuffer());
    ParticleSystemVer2 viaBinary;
    viaBinary.group = "Common";
    ASSERT_TRUE(viaBinary.LoadBinary(againReader));
    TiXmlElement second("ParticleSystem");
    viaBinary.SaveXml(&second);
    // The printed texts are compared, so attribute order and number format must match as well.
    TiXmlPrinter a, b;
    first.Accept(&a);
    second.Accept(&b);
    EXPECT_EQ(std::string(a.CStr()), std::string(b.CStr()));
    EXPECT_STREQ(first.Attribute("emitterType"), "ellipse");
    // The length of a shape not in use is written too, as 0.
    EXPECT_STREQ(first.Attribute("lineLength"), "0");

    // A record cut anywhere is refused, not read past its end.
    for (std::size_t cut = 0; cut < writer.size(); cut += 7)
    {
        BinaryReader shortReader;
        shortReader.setData(std::vector<std::uint8_t>(writer.getBuffer().begin(), writer.getBuffer().begin() + long(cut)));
        ParticleSystemVer2 broken;
        EXPECT_FALSE(broken.LoadBinary(shortReader)) << cut;
    }
}

TEST_F(ParticleSystemTest, MaskEmitterStartsParticlesOnOpaquePixels)
{
    // One opaque pixel at the bottom-left of a 4 × 4 mask, scaled by 2 horizontally.
    texturetest::writePicture("Textures/Particles/mask.png", 4, 4, [](int, int) { return 0xFFFFFFu; },
                              [](int x, int y) { return std::uint8_t(x == 0 && y == 0 ? 255 : 0); });
    auto system = fromXml("numOfParticles=\"20\" emitterType=\"mask\" emitterMask=\"Textures/Particles/mask.png\" "
                          "emitterScaleX=\"2\" emitterScaleY=\"1\"");
    // The folder prefix is dropped from the mask's name, as from a texture's.
    EXPECT_EQ(system->emitterMask, "mask.png");
    // Reset picks the starting points. Pixel 0 of 4 runs from -2 to -1 around the centre: times 2
    // that is -4 to -2 across, times 1 it stays -2 to -1 upwards.
    system->Reset();
    for (const auto& particle : system->particles())
    {
        EXPECT_GE(particle.offsetX, -4.0f);
        EXPECT_LT(particle.offsetX, -2.0f);
        EXPECT_GE(particle.offsetY, -2.0f);
        EXPECT_LT(particle.offsetY, -1.0f);
    }
}

TEST_F(ParticleSystemTest, ShiftKeyRangeAndCloneKeepTheSettings)
{
    auto system = fromXml("numOfParticles=\"3\"");
    // Both ends of key 1 move by 50, from -300 and 300 to -250 and 350, so the band stays 600
    // wide.
    system->ShiftKeyRange("x", 1, 50.0f);
    EXPECT_FLOAT_EQ(system->blocks[ParticleSystemVer2::X].keys[1].valueLower, -250.0f);
    EXPECT_FLOAT_EQ(system->blocks[ParticleSystemVer2::X].keys[1].valueUpper, 350.0f);
    // An unknown name and an index past the last key are ignored; the clone below still shows 350.
    system->ShiftKeyRange("nothing", 0, 1.0f);
    system->ShiftKeyRange("x", 9, 1.0f);
    // Clone hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<AbstractParticleSystem> clone(system->Clone());
    EXPECT_EQ(clone->version, 2);
    EXPECT_EQ(clone->group, "Common");
    EXPECT_FLOAT_EQ(static_cast<ParticleSystemVer2*>(clone.get())->blocks[ParticleSystemVer2::X].keys[1].valueUpper, 350.0f);
}

} // namespace
