// Version-1 particle systems: how parameters read and draw their values, the binary record, and
// a system's life on a recording device.
#include "Effects/ParticleSystemVer1.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/FileTestSupport.h"
#include "Support/TextureTestSupport.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// One degree in radians (π / 180); the files hold degrees, the systems radians.
constexpr float kDegree = 0.017453292f;

class ParticleSystemVer1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed seed makes the random draws the same on each run.
        math::srand(99);
        saved = Render::device;
        Render::device = &recorder;
        texturetest::writeSolidPicture("Textures/Particles/spark.png", 64, 32, 0xFFFFFF);
    }
    void TearDown() override { Render::device = saved; }

    // Builds a system that uses the 64 × 32 spark texture. The document dies on return, so the
    // system must keep nothing that points into it. A failed read is reported, but the system is
    // still returned.
    std::unique_ptr<ParticleSystemVer1> fromXml(const std::string& attributes, const std::string& children = "")
    {
        TiXmlDocument document;
        document.Parse(("<ParticleSystem texture=\"spark.png\" " + attributes + ">" + children + "</ParticleSystem>").c_str());
        auto system = std::make_unique<ParticleSystemVer1>();
        system->group = "Common";
        EXPECT_TRUE(system->LoadXml(document.RootElement()));
        return system;
    }

    // The log's path lies inside the folder, so the folder must be declared first.
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    Render::RecordingDevice recorder{800, 600, 800, 600, true};
    Render::RenderDeviceInterface* saved = nullptr;
};

TEST_F(ParticleSystemVer1Test, ParameterTable)
{
    using P = ParticleSystemVer1;
    // firstValue is compared as a number; NAN there switches to the low and high bounds, which are
    // otherwise not looked at. times is used only with spline set.
    struct Case
    {
        const char* what;
        const char* param; // the "Param" element(s)
        int which;
        bool spline;
        std::vector<float> times;          // spline key times (when spline)
        float firstValue;                  // value after reading (NAN: random, only range-checked)
        float low, high;                   // range of the value
    };
    // Worked numbers: 10 ± 2 gives 8 to 12; four untimed keys fall on i / 3, so 0, 1/3, 2/3 and 1;
    // in the timed row the last key has no time and takes 0.4 again from the one before.
    const std::vector<Case> cases = {
        {"a variation below 0.001 counts as none", "<Param name=\"size\" initial=\"7\" variation=\"0.0005\"/>",
         P::Size, false, {}, 7.0f, 7.0f, 7.0f},
        {"angles are degrees", "<Param name=\"angle\" initial=\"90\" variation=\"0\"/>", P::Angle, false, {},
         90.0f * kDegree, 0, 0},
        {"a variation draws within the band", "<Param name=\"size\" initial=\"10\" variation=\"2\"/>", P::Size, false,
         {}, NAN, 8.0f, 12.0f},
        {"untimed keys are spread evenly",
         "<Param name=\"alpha\"><spline><key initial=\"1\"/><key initial=\"2\"/><key initial=\"3\"/><key initial=\"4\"/>"
         "</spline></Param>",
         P::Alpha, true, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}, 1.0f, 0, 0},
        {"timed keys repeat the previous time when one is missing",
         "<Param name=\"alpha\"><spline><key time=\"0\" initial=\"5\"/><key time=\"0.4\"/><key initial=\"6\"/>"
         "</spline></Param>",
         P::Alpha, true, {0.0f, 0.4f, 0.4f}, 5.0f, 0, 0},
        {"a spline without keys is no spline", "<Param name=\"red\" initial=\"40\"><spline/></Param>", P::Red, false,
         {}, 40.0f, 0, 0},
        {"a later Param of one name overrides an earlier one",
         "<Param name=\"v\" initial=\"1\"/><Param name=\"v\" initial=\"2\"/>", P::V, false, {}, 2.0f, 0, 0},
        {"a parameter without a Param keeps its default", "", P::Size, false, {}, 5.0f, 0, 0},
        {"colours default to a 255 spline", "", P::Green, true, {0.0f, 1.0f}, 255.0f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh system for each row, so that a parameter absent from the XML shows its default
        // and not the value of an earlier row.
        auto system = fromXml("", c.param);
        const ParticleParamVer1& param = system->params[std::size_t(c.which)];
        EXPECT_EQ(param.isSpline, c.spline);
        if (c.spline)
        {
            ASSERT_EQ(param.keys.size(), c.times.size());
            for (std::size_t i = 0; i < c.times.size(); ++i)
                EXPECT_NEAR(param.keys[i].time, c.times[i], 1e-6f);
        }
        // NAN does not equal itself, so only isnan can recognise the marker.
        if (std::isnan(c.firstValue))
        {
            EXPECT_GE(param.value, c.low);
            EXPECT_LT(param.value, c.high);
        }
        else
            EXPECT_FLOAT_EQ(param.value, c.firstValue);
    }
}

TEST_F(ParticleSystemVer1Test, RatesAndSplinesStepWithTheParticlesAge)
{
    ParticleParamVer1 plain;
    plain.initial = 10.0f;
    plain.d = 4.0f;
    plain.d2 = 2.0f;
    plain.DrawValues();
    // The value moves with the rate as it was before the step, and only then does the rate grow:
    // the other order would give 10 + 5 × 0.5 = 12.5. The second argument, the place on a spline,
    // does not touch a parameter without one.
    plain.Step(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(plain.value, 12.0f); // 10 + 4 × 0.5
    EXPECT_FLOAT_EQ(plain.rate, 5.0f);   // 4 + 0.5 × 2
    // Without a spline the gradient is the current rate.
    EXPECT_FLOAT_EQ(plain.Gradient(0.3f), 5.0f);

    ParticleParamVer1 spline;
    spline.SetSplineDefault(100.0f);
    spline.keys[1].initial = 0.0f;
    spline.DrawValues();
    // A place of 1 reads the last key, 0, and a place of 0 reads the first, 100. The value is read
    // afresh and not added up, so going backwards works.
    spline.Step(0.1f, 1.0f);
    EXPECT_NEAR(spline.value, 0.0f, 1e-4f);
    spline.Step(0.1f, 0.0f);
    EXPECT_NEAR(spline.value, 100.0f, 1e-4f);
}

// The record is a name, an integer 0 and six floats, of which the first is the initial value.
void writeBinaryParam(BinaryWriter& writer, const std::string& name, float initial)
{
    writer.writeString(name);
    writer.writeInt32(0);
    for (float v : {initial, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f})
        writer.writeFloat(v);
}

// A binary record; the parameters are named one place off, which must not matter.
std::vector<std::uint8_t> binaryRecord(int emitterType, bool truncated = false)
{
    // Fields have no tags, so the order and width of the writes are the format; one write too many
    // shifts everything behind it.
    BinaryWriter w;
    w.writeString("sys");
    w.writeInt32(12);                                           // numOfParticles
    for (float v : {2.0f, 0.0f, 0.0f, 0.0f, 0.0f}) w.writeFloat(v); // life, variation, start, deadCount, born
    for (int i = 0; i < 6; ++i) w.writeBool(i == 0);            // additive only
    w.writeString("Textures\\Particles\\spark.png");
    w.writeInt32(emitterType);
    w.writeInt32(45); w.writeInt32(90); w.writeInt32(0);       // angles, whole degrees
    // The shapes have their own slots, filled with distinct numbers to show which were read: a
    // rectangle must pick 21 and 22.
    for (float v : {11.0f, 21.0f, 22.0f, 31.0f, 32.0f, 33.0f}) w.writeFloat(v);
    w.writeBool(false); w.writeInt32(16); w.writeInt32(16); w.writeBool(false); w.writeBool(false);
    // The values 1 to 12 follow the position, not the name.
    const char* names[] = {"y", "x", "size", "angle", "v", "spin", "red", "green", "blue", "alpha", "fps", "ySize"};
    for (int i = 0; i < 12; ++i)
        writeBinaryParam(w, names[i], float(i + 1));
    std::vector<std::uint8_t> bytes = w.getBuffer();
    // Five bytes reach into the last two floats of the last parameter.
    if (truncated)
        bytes.resize(bytes.size() - 5);
    return bytes;
}

TEST_F(ParticleSystemVer1Test, BinaryRecords)
{
    BinaryReader reader;
    reader.setData(binaryRecord(EmitterRect));
    ParticleSystemVer1 system;
    system.group = "Common";
    ASSERT_TRUE(system.LoadBinary(reader));
    // Stopping exactly at the end matters, because in an effect file the next record starts where
    // this one stops.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(system.texture, "spark.png");
    EXPECT_EQ(system.emitterType, EmitterRect);
    EXPECT_FLOAT_EQ(system.shapeA, 21.0f);
    EXPECT_FLOAT_EQ(system.shapeB, 22.0f);
    EXPECT_FLOAT_EQ(system.emitterAngle, 45.0f * kDegree);
    // The position decides: the parameter named "y" in the first place is x.
    EXPECT_FLOAT_EQ(system.params[ParticleSystemVer1::X].value, 1.0f);
    EXPECT_FLOAT_EQ(system.params[ParticleSystemVer1::Y].value, 2.0f);

    // An unknown emitter type is logged and leaves the point.
    BinaryReader unknown;
    unknown.setData(binaryRecord(7));
    ParticleSystemVer1 point;
    // The type is replaced rather than refused, so the read still succeeds.
    ASSERT_TRUE(point.LoadBinary(unknown));
    EXPECT_EQ(point.emitterType, EmitterPoint);
    EXPECT_EQ(log.count("Unknown emitter type 7"), 1u);

    // A short record is refused, not read past its end.
    BinaryReader shortRecord;
    shortRecord.setData(binaryRecord(EmitterPoint, true));
    ParticleSystemVer1 refused;
    EXPECT_FALSE(refused.LoadBinary(shortRecord));
    EXPECT_EQ(log.count("ends early or is damaged"), 1u);
}

TEST_F(ParticleSystemVer1Test, LifeAndDrawing)
{
    // Four particles born evenly over 2 s after a birth time of 1 s, stopping at 3 s.
    auto system = fromXml("numOfParticles=\"4\" startTime=\"2\" isEqualCreateTime=\"1\" bornTime=\"1\" lifeInitial=\"1\""
                          " needStartDeadCounter=\"1\" deadCountTime=\"3\"",
                          "<Param name=\"x\"/><Param name=\"y\"/>");
    EXPECT_FALSE(system->IsEndless());
    system->SetPosition(100.0f, 50.0f);
    system->Reset();
    ASSERT_EQ(system->particles().size(), 4u);
    // Births are 2 / 4 = 0.5 s apart, and an unborn particle has a negative age: the fourth starts
    // at -3 × 0.5 = -1.5.
    EXPECT_FLOAT_EQ(system->particles()[3].age, -1.5f);
    system->Update(0.5f);
    EXPECT_TRUE(system->isWaiting());
    recorder.clearCalls(); // what loading the texture recorded
    system->Draw();
    EXPECT_TRUE(recorder.calls().empty()); // nothing while waiting
    // 0.5 + 0.75 = 1.25, and only the part beyond the birth time of 1 s reaches the particles.
    system->Update(0.75f); // 0.25 s after the birth time
    EXPECT_FALSE(system->isWaiting());
    EXPECT_FLOAT_EQ(system->particles()[0].age, 0.25f);
    system->Draw();
    int batches = 0, blends = 0;
    for (const auto& call : recorder.calls())
    {
        batches += call.name == "DrawVertexBufferIndexed";
        blends += call.name == "SetBlendMode";
    }
    // Even four particles go out as a single indexed batch.
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(blends, 2); // additive (absent means additive), then back to alpha
    // At most 40 × 0.25 = 10 s, well past the stop and a last life of 1 s; the bound keeps a
    // system that fails to end from hanging the test.
    for (int i = 0; i < 40 && !system->IsFinished(); ++i)
        system->Update(0.25f);
    EXPECT_TRUE(system->IsFinished());

    // Finish while still waiting finishes at once.
    auto waiting = fromXml("bornTime=\"5\"");
    // Five seconds of waiting lie ahead here, yet no Update is needed between Finish and
    // IsFinished.
    waiting->Reset();
    waiting->Finish();
    EXPECT_TRUE(waiting->IsFinished());
}

} // namespace
