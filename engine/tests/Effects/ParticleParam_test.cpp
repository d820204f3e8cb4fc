/*
 * Checks the building blocks beneath a particle system: texture names, the mask that picks start
 * points, and the parameter bands from which curves are drawn. The mask and the bands draw random
 * numbers, so those tests seed the generator and mostly assert ranges rather than exact values. A
 * parameter block also goes through XML and binary form and back, and damaged binary records must
 * be refused.
 */
#include "Effects/AbstractParticleSystem.h"
#include "Effects/EmitterMask.h"
#include "Effects/ParticleParam.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Returns a copy of the root, since the document dies with this function. The text must parse, as
// a missing root would be dereferenced.
TiXmlElement parseElement(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    return *document.RootElement();
}

TEST(ParticleTextureName, PrefixAndSlashesAreNormalised)
{
    // Only a leading Textures/Particles/ is dropped, whatever its letter case and slashes; doubled
    // slashes shrink to one, and another folder is kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Textures\\Particles\\spark.png", "spark.png"},
        {"textures/particles/spark.png", "spark.png"},
        {"spark.png", "spark.png"},
        {"TEXTURES/PARTICLES/", ""},
        {"textures//particles//fx\\\\glow.png", "fx/glow.png"},
        {"other/spark.png", "other/spark.png"},
    };
    for (const auto& [given, stored] : cases)
        EXPECT_EQ(NormalizeParticleTextureName(given), stored) << given;
    EXPECT_EQ(ParticleTexturePath("spark.png"), "Textures/Particles/spark.png");
    EXPECT_EQ(AcquireParticleTexture("", "Common"), nullptr);
}

// A w × h picture, bottom row first, with the given alpha at (x, y) and 0 elsewhere.
std::vector<std::uint8_t> maskPixels(int w, int h, std::vector<std::tuple<int, int, int>> opaque)
{
    std::vector<std::uint8_t> pixels(std::size_t(w * h * 4), 0);
    for (auto [x, y, alpha] : opaque)
        pixels[std::size_t((y * w + x) * 4 + 3)] = std::uint8_t(alpha);
    return pixels;
}

TEST(EmitterMask, PointsAreCentredAndWeightedByAlphaLevel)
{
    math::srand(7);
    EmitterMask mask;
    const auto empty = maskPixels(4, 4, {});
    // A picture without opaque pixels yields no buckets, and Pick falls back to the centre (0, 0).
    mask.Build(empty.data(), 4, 4, 4, 4);
    EXPECT_TRUE(mask.buckets.empty());
    EXPECT_EQ(mask.Pick(1.0f).x, 0.0f);
    EXPECT_EQ(mask.Pick(1.0f).y, 0.0f);

    const auto bottomLeft = maskPixels(4, 4, {{0, 0, 255}});
    mask.Build(bottomLeft.data(), 4, 4, 4, 4);
    const auto topLeft = maskPixels(4, 4, {{0, 3, 255}});
    EmitterMask upper;
    upper.Build(topLeft.data(), 4, 4, 4, 4);
    for (int i = 0; i < 50; ++i)
    {
        // Pixel 0 of 4 spans 0 to 1, less half the width of 4: -2 to -1. Row 3 is the top, as rows
        // come bottom first: 3 - 2 = 1, up to 2.
        const FPoint low = mask.Pick(1.0f);
        EXPECT_GE(low.x, -2.0f);
        EXPECT_LT(low.x, -1.0f);
        EXPECT_GE(low.y, -2.0f);
        EXPECT_LT(low.y, -1.0f);
        const FPoint high = upper.Pick(1.0f);
        EXPECT_GE(high.y, 1.0f);
        EXPECT_LT(high.y, 2.0f);
    }

    // Two levels: weights are level × points, buckets ascending; the alpha window filters.
    const auto two = maskPixels(4, 4, {{0, 0, 26}, {1, 0, 25}, {2, 0, 255}, {3, 3, 0}});
    EmitterMask levels;
    levels.Build(two.data(), 4, 4, 4, 4);
    // Alpha 25 lands in level 25 and 26 already in 51, while 0 makes no bucket. The total is 331,
    // so the opaque pixel has a weight of 255 / 331, about 77 %.
    ASSERT_EQ(levels.buckets.size(), 3u);
    EXPECT_EQ(levels.buckets[0].level, 25);
    EXPECT_EQ(levels.buckets[1].level, 51);
    EXPECT_EQ(levels.buckets[2].level, 255);
    EXPECT_FLOAT_EQ(levels.total, 25.0f + 51.0f + 255.0f);
    // The window is applied by Build, so it must be set first. Both 25 and 26 lie below 30, and
    // the rebuild replaces the old buckets.
    levels.alphaMin = 30;
    levels.Build(two.data(), 4, 4, 4, 4);
    EXPECT_EQ(levels.buckets.size(), 1u);
    levels.setScale(-1.0f, 2.0f);
    EXPECT_EQ(levels.scaleX, 0.0f);
}

TEST(ParticleParam, CurvesDrawnFromTheBand)
{
    math::srand(11);
    KeyCurve curve;
    ParticleParam band;
    band.keys[0].valueUpper = band.keys[1].valueUpper = 10.0f;
    band.similar = true;
    band.removal = 1.0f;
    for (int i = 0; i < 20; ++i)
    {
        // The band from 0 to 10, shifted by the removal of 1, gives 1 to 11.
        const float start = band.MakeCurve(curve);
        EXPECT_GE(start, 1.0f);
        EXPECT_LT(start, 11.0f);
        EXPECT_FLOAT_EQ(curve.getValue(1.0f), start); // flat: one random number for both keys
    }
    band.similar = false;
    int ramps = 0;
    for (int i = 0; i < 20; ++i)
    {
        const float start = band.MakeCurve(curve);
        // Now the two keys draw their own numbers, so start and end should differ; the bound of 15
        // out of 20 leaves room for chance.
        ramps += curve.getValue(1.0f) != start;
    }
    EXPECT_GT(ramps, 15);

    // A constant band of two keys becomes one key; of three keys, three.
    ParticleParam constant;
    // The value 0 plus the removal 100, then times the unit, which turns degrees into radians:
    // about 1.745.
    constant.removal = 100.0f;
    constant.unit = 0.017453292f;
    EXPECT_FLOAT_EQ(constant.MakeCurve(curve), 100.0f * 0.017453292f);
    EXPECT_EQ(curve.size(), 1u);
    constant.keys.push_back(constant.keys[1]);
    constant.MakeCurve(curve);
    EXPECT_EQ(curve.size(), 3u);

    ParticleParam single;
    // A block with one key yields 0, not the 5 stored in it.
    single.keys.resize(1);
    single.keys[0].valueLower = single.keys[0].valueUpper = 5.0f;
    EXPECT_EQ(single.MakeCurve(curve), 0.0f);
}

TEST(ParticleParam, XmlKeysRepeatMissingValuesAndBinaryRoundTrips)
{
    ParticleParam block;
    const TiXmlElement element = parseElement("<Param name=\"size\" similar=\"1\" removal=\"2.5\">"
                                "<Key time=\"0\" valueLower=\"1\" valueUpper=\"3\"/>"
                                "<Key time=\"1\" valueLower=\"4\" fixedGrad=\"true\"/></Param>");
    block.LoadXml(&element);
    EXPECT_EQ(block.name, "size");
    EXPECT_TRUE(block.similar);
    EXPECT_FLOAT_EQ(block.removal, 2.5f);
    ASSERT_EQ(block.keys.size(), 2u);
    EXPECT_FLOAT_EQ(block.keys[1].valueUpper, 3.0f); // repeated from the key before
    EXPECT_TRUE(block.keys[1].fixedGrad);

    TiXmlElement saved("Param");
    block.SaveXml(&saved);
    ParticleParam reread;
    reread.LoadXml(&saved);
    EXPECT_EQ(reread.keys.size(), 2u);
    EXPECT_FLOAT_EQ(reread.keys[1].valueLower, 4.0f);

    BinaryWriter writer;
    block.SaveBinary(writer);
    // 4 + 4 for the length and text of the name, 1 for similar, 4 for removal, 4 for the key count
    // and 29 per key: 75 bytes.
    EXPECT_EQ(writer.size(), 4 + 4 + 1 + 4 + 4 + 29 * 2u);
    BinaryReader reader;
    reader.setData(writer.getBuffer());
    ParticleParam fromBinary;
    ASSERT_TRUE(fromBinary.LoadBinary(reader));
    EXPECT_EQ(fromBinary.name, "size");
    EXPECT_FLOAT_EQ(fromBinary.keys[0].valueUpper, 3.0f);

    // A record cut short, or claiming a billion keys, is refused with no keys.
    for (std::size_t cut : {std::size_t(10), writer.size() - 3})
    {
        BinaryReader shortReader;
        shortReader.setData(std::vector<std::uint8_t>(writer.getBuffer().begin(), writer.getBuffer().begin() + long(cut)));
        ParticleParam broken;
        EXPECT_FALSE(broken.LoadBinary(shortReader));
        EXPECT_TRUE(broken.keys.empty());
    }
    BinaryWriter huge;
    huge.writeString("x");
    huge.writeBool(false);
    huge.writeFloat(0.0f);
    huge.writeInt32(1000000000);
    BinaryReader hugeReader;
    hugeReader.setData(huge.getBuffer());
    ParticleParam refused;
    EXPECT_FALSE(refused.LoadBinary(hugeReader));
}

} // namespace
