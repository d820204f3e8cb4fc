// Cloths, ribbons and the wall clock: the cloth's grid and its clamps, which mouse moves push it,
// the rows held in place, the point a hung object follows, what a cloth at rest and a moving one
// draw, the ribbon's hit test; the clock's hand angles at a fixed local time and its line hands.
#include "SceneObjectTestSupport.h"
#include "Platform/LocalTime.h"
#include "SceneObjects/ISpyClock.h"
#include "SceneObjects/ISpyLenta.h"
#include "SceneObjects/ISpyPurchaseSetkaWithMoving.h"
#include "SceneObjects/SceneObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class ClothAndClock : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        // The cloth: 120 x 90. The ribbon's test picture: 64 x 64, its top half clear.
        writePicture("pics/cloth.png", 120, 90);
        writePicture("pics/pic.png", 64, 64, [](int, int y) { return static_cast<std::uint8_t>(y >= 32 ? 0 : 255); });
        writePicture("pics/tiny.png", 10, 8);
        writePicture("pics/hand.png", 6, 30);
        loadTextures(R"(<Resources><texture2D id="cloth" path="pics/cloth.png"/><texture2D id="pic" path="pics/pic.png"/>)"
                     R"(<texture2D id="tiny" path="pics/tiny.png"/><texture2D id="hand" path="pics/hand.png"/></Resources>)");
    }
    void TearDown() override
    {
        Platform::setLocalTimeSource(nullptr);
        scenetest::SceneTest::TearDown();
    }
    // The factory's object of that id and "attributes" at (100, 100), kept by the field.
    template <class T>
    T* addAs(const std::string& id, const std::string& attributes, const std::string& texture = "cloth")
    {
        SceneObjectFactory::Made made = SceneObjectFactory::Create(
            node("<picture textureId='" + texture + "' x='100' y='100' objectId='" + id + "'><attributes " + attributes
                 + "/></picture>"),
            field.get());
        T* raw = dynamic_cast<T*>(made.item.get());
        EXPECT_NE(raw, nullptr) << attributes;
        field->getItems().push_back(std::move(made.item));
        return raw;
    }
    // A horizontal sweep at field height y, one update per step, then the swing left to run down.
    static void sweep(ISpyItem& item, int y, int frames = 12)
    {
        for (int i = 0; i <= frames; ++i)
        {
            item.MouseMove(IPoint(100 + i * 10, y));
            item.Update(0.02f);
        }
    }
    static bool allStill(const ISpyPurchaseSetkaWithMoving& cloth)
    {
        for (int r = 0; r <= cloth.getRows(); ++r)
            for (int c = 0; c <= cloth.getColumns(); ++c)
                if (cloth.cell(r, c).angle != 0.0f || cloth.cell(r, c).velocity != 0.0f)
                    return false;
        return true;
    }
    // Recorded calls of that name since the last clear.
    std::size_t drawCalls(const std::string& name) const
    {
        const std::vector<std::string> names = device.callNames();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
};

Platform::LocalTime halfPastThreeAndFortyFive()
{
    Platform::LocalTime time;
    time.hour = 15;
    time.minute = 30;
    time.second = 45;
    return time;
}

} // namespace

// --- The grid -------------------------------------------------------------------------------------

TEST_F(ClothAndClock, TheGridIsThePicturesSizeInQuadsHeldWithinOneToAHundred)
{
    struct Row
    {
        const char* id;
        const char* attributes;
        const char* texture;
        int rows, columns;
        bool logged;
    };
    const Row rows[] = {
        {"plain", "type='DeformationSetka'", "cloth", 10, 10, false},
        {"coarse", "type='DeformationSetka' WidthQuad='40' HeightQuad='30'", "cloth", 3, 3, false},
        {"smaller", "type='DeformationSetka'", "tiny", 1, 1, false},
        {"flat", "type='DeformationSetka' WidthQuad='0'", "cloth", 1, 1, true},
        {"negative", "type='DeformationSetka' HeightQuad='-9'", "cloth", 1, 1, true},
        {"nan", "type='DeformationSetka' HeightQuad='nan'", "cloth", 1, 1, true},
        {"fine", "type='DeformationSetka' WidthQuad='0.5' HeightQuad='0.01'", "cloth", 100, 100, true},
    };
    for (const Row& row : rows)
    {
        auto* cloth = addAs<ISpyPurchaseSetkaWithMoving>(row.id, row.attributes, row.texture);
        ASSERT_NE(cloth, nullptr);
        EXPECT_EQ(cloth->getRows(), row.rows) << row.id;
        EXPECT_EQ(cloth->getColumns(), row.columns) << row.id;
        EXPECT_EQ(log.count("'" + std::string(row.id) + "' of type DeformationSetka"), row.logged ? 1u : 0u) << row.id;
        // The far corner vertex lies on the picture's corner, the grid evenly over it.
        const float w = row.texture == std::string("tiny") ? 10.0f : 120.0f;
        const float h = row.texture == std::string("tiny") ? 8.0f : 90.0f;
        EXPECT_FLOAT_EQ(cloth->vertex(row.rows, row.columns).x, w) << row.id;
        EXPECT_FLOAT_EQ(cloth->vertex(row.rows, row.columns).y, h) << row.id;
        EXPECT_FLOAT_EQ(cloth->vertex(1, 1).x, w / static_cast<float>(row.columns)) << row.id;
        // Swept hard, a grid too small to move stays a plain picture.
        sweep(*cloth, 110);
        if (row.rows < 3) {
            EXPECT_TRUE(cloth->isAtRest()) << row.id;
        }
    }
}

// --- Pushes ---------------------------------------------------------------------------------------

TEST_F(ClothAndClock, OnlyHorizontalMovesOnTheScreenPushTheCloth)
{
    auto* cloth = addAs<ISpyPurchaseSetkaWithMoving>("curtain", "type='DeformationSetka'");
    for (int y = 100; y <= 190; y += 5)
    {
        cloth->MouseMove(IPoint(150, y));
        cloth->Update(0.02f);
    }
    EXPECT_TRUE(allStill(*cloth));
    EXPECT_TRUE(cloth->isAtRest());
    EXPECT_EQ(cloth->getSwing().velocity, 0.0f);

    // The same cloth far right, beyond the 1024 x 768 field bounds, is not pushed either.
    auto* far = addAs<ISpyPurchaseSetkaWithMoving>("far", "type='DeformationSetka'");
    far->setPosition(IPoint(1030, 100));
    for (int i = 0; i <= 12; ++i)
    {
        far->MouseMove(IPoint(1030 + i * 10, 120));
        far->Update(0.02f);
    }
    EXPECT_TRUE(allStill(*far));

    sweep(*cloth, 120);
    EXPECT_FALSE(allStill(*cloth));
    EXPECT_FALSE(cloth->isAtRest());
    EXPECT_NE(cloth->getSwing().velocity, 0.0f);
    // Left alone, friction and the spring bring it back to rest.
    for (int i = 0; i < 3000; ++i)
        cloth->Update(0.05f);
    EXPECT_TRUE(cloth->isAtRest());
}

TEST_F(ClothAndClock, AStopPointHoldsItsRowWhileTheRowsBelowHangFromIt)
{
    auto* cloth = addAs<ISpyPurchaseSetkaWithMoving>("curtain", "type='DeformationSetka' stopPoint='3'");
    auto* held = addAs<ISpyPurchaseSetkaWithMoving>("held", "type='DeformationSetka' blockUpper='5' blockLower='2'");
    // Rows 1 to 6 at field heights 109 to 154.
    for (int y : {109, 118, 127, 136, 145, 154})
    {
        sweep(*cloth, y, 6);
        sweep(*held, y, 6);
    }
    ASSERT_FALSE(cloth->isAtRest());
    for (int c = 0; c <= 10; ++c)
    {
        EXPECT_FLOAT_EQ(cloth->vertex(3, c).x, 12.0f * static_cast<float>(c));
        EXPECT_FLOAT_EQ(cloth->vertex(3, c).y, 27.0f);
        // Row 2 hangs from row 3 at one row's height.
        const FPoint a = cloth->vertex(3, c);
        const FPoint b = cloth->vertex(2, c);
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 9.0f, 1e-3f);
        // Rows 2 and below and 5 and above stay where they were laid.
        for (int r : {0, 1, 2, 5, 6, 7, 8})
        {
            EXPECT_FLOAT_EQ(held->vertex(r, c).x, 12.0f * static_cast<float>(c)) << r;
            EXPECT_FLOAT_EQ(held->vertex(r, c).y, 9.0f * static_cast<float>(r)) << r;
        }
    }
    bool lowerMoved = false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c <= 10; ++c)
            lowerMoved = lowerMoved || cloth->vertex(r, c).x != 12.0f * static_cast<float>(c);
    EXPECT_TRUE(lowerMoved);
}

TEST_F(ClothAndClock, AHungObjectFollowsTheNearestVertexAndNothingOutsideTheCloth)
{
    auto* cloth = addAs<ISpyPurchaseSetkaWithMoving>("curtain", "type='DeformationSetka'");
    sweep(*cloth, 120);
    ASSERT_FALSE(cloth->isAtRest());
    struct Row
    {
        float x, y;
        int row, column; // -1: outside
    };
    const Row rows[] = {
        {130.0f, 145.0f, 5, 2},    // q (30, 45): column ⌊30 / 120 × 11⌋, row ⌊45 / 90 × 11⌋
        {220.0f, 130.0f, 3, 10},   // on the right edge: the last column
        {150.0f, 190.0f, 10, 4},   // on the top edge: the last row
        {220.4f, 190.4f, 10, 10},  // rounds onto the far corner
        {99.0f, 120.0f, -1, -1},   // left of it
        {150.0f, 190.6f, -1, -1},  // rounds above it
        {150.0f, 99.4f, -1, -1},   // rounds below it
    };
    for (const Row& row : rows)
    {
        const math::Vector3 t = cloth->TransformChildPoint(FPoint(row.x, row.y), true);
        if (row.row < 0)
        {
            EXPECT_EQ(t.x, 0.0f) << row.x << "," << row.y;
            EXPECT_EQ(t.y, 0.0f) << row.x << "," << row.y;
            EXPECT_EQ(t.z, 0.0f) << row.x << "," << row.y;
            continue;
        }
        const FPoint v = cloth->vertex(row.row, row.column);
        EXPECT_FLOAT_EQ(t.x, v.x - (row.x - 100.0f)) << row.x << "," << row.y;
        EXPECT_FLOAT_EQ(t.y, v.y - (row.y - 100.0f)) << row.x << "," << row.y;
        EXPECT_EQ(t.z, 0.0f);
    }
}

// --- Drawing and hits -----------------------------------------------------------------------------

TEST_F(ClothAndClock, AClothAtRestIsOnePlainPictureAndAMovingOneOneLattice)
{
    auto* cloth = addAs<ISpyPurchaseSetkaWithMoving>("curtain", "type='DeformationSetka'");
    device.clearCalls();
    cloth->Draw();
    EXPECT_EQ(drawCalls("DrawQuad"), 1u);
    EXPECT_EQ(drawCalls("DrawVertexBufferIndexed"), 0u);

    sweep(*cloth, 120);
    ASSERT_FALSE(cloth->isAtRest());
    device.clearCalls();
    cloth->Draw();
    EXPECT_EQ(drawCalls("DrawQuad"), 0u);
    EXPECT_EQ(drawCalls("DrawVertexBufferIndexed"), 1u);

    // "showSetka" adds a 1 x 1 square per vertex, untextured.
    auto* shown = addAs<ISpyPurchaseSetkaWithMoving>("shown", "type='DeformationSetka' showSetka='true'");
    device.clearCalls();
    shown->Draw();
    EXPECT_EQ(drawCalls("DrawQuad"), 1u + 11u * 11u);
    EXPECT_EQ(drawCalls("EnableTexturing"), 2u);
}

TEST_F(ClothAndClock, ARibbonIsHitAnywhereInsideItsRectangleAClothOnlyOnItsPicture)
{
    auto* ribbon = addAs<ISpyLenta>("ribbon", "type='Lenta'", "pic");
    auto* cloth = addAs<ISpyPurchaseSetkaWithMoving>("cloth", "type='DeformationSetka'", "pic");
    EXPECT_TRUE(ribbon->HitTest(IPoint(110, 160))); // a clear pixel
    EXPECT_FALSE(cloth->HitTest(IPoint(110, 160)));
    EXPECT_TRUE(ribbon->HitTest(IPoint(110, 110))); // an opaque one
    EXPECT_TRUE(cloth->HitTest(IPoint(110, 110)));
    EXPECT_FALSE(ribbon->HitTest(IPoint(110, 164))); // the top edge: the picture's own test
    EXPECT_FALSE(ribbon->HitTest(IPoint(170, 110)));
}

// --- The clock ------------------------------------------------------------------------------------

TEST_F(ClothAndClock, TheHandsStandAtTheLocalTimesAngles)
{
    struct Row
    {
        int hour, minute, second;
        int hourAngle, minuteAngle, secondAngle;
    };
    const Row rows[] = {
        {15, 30, 45, 105, 180, 270},
        {12, 30, 0, 375, 180, 0},
        {0, 0, 0, 0, 0, 0},
        {23, 59, 59, 359, 354, 354},
    };
    for (const Row& row : rows)
    {
        Platform::LocalTime time;
        time.hour = row.hour;
        time.minute = row.minute;
        time.second = row.second;
        EXPECT_EQ(ISpyClock::handAngle(ISpyClock::HourHand, time), row.hourAngle) << row.hour << ":" << row.minute;
        EXPECT_EQ(ISpyClock::handAngle(ISpyClock::MinuteHand, time), row.minuteAngle) << row.hour;
        EXPECT_EQ(ISpyClock::handAngle(ISpyClock::SecondHand, time), row.secondAngle) << row.hour;
    }

    // Drawn at an injected 15:30:45, each hand turns clockwise by its angle.
    Platform::setLocalTimeSource(&halfPastThreeAndFortyFive);
    auto* clock = addAs<ISpyClock>("clock", "type='Clock' tx='60' ty='45' addY='5' h='hand' m='hand' s='hand'");
    EXPECT_FALSE(clock->hasLineHands());
    device.clearCalls();
    clock->Draw();
    const std::vector<float> turns = zTurns();
    ASSERT_GE(turns.size(), 3u);
    const std::vector<float> hands(turns.end() - 3, turns.end());
    EXPECT_EQ(hands, std::vector<float>({-105.0f, -180.0f, -270.0f}));
    // The face and three hands; no cap without "center".
    EXPECT_EQ(drawCalls("DrawQuad"), 4u);
    EXPECT_EQ(log.count("of type Clock"), 0u);
    // A found clock would never fly: it is not ordered.
    EXPECT_FALSE(clock->CanBeOrdered());
}

TEST_F(ClothAndClock, WithoutHandPicturesTheHandsAreLinesAndMissingSettingsAreLoggedOnce)
{
    auto* clock = addAs<ISpyClock>("clock", "type='Clock' tx='60' ty='45' addY='0' Radius='40' h='hand'");
    EXPECT_TRUE(clock->hasLineHands());
    device.clearCalls();
    clock->Draw();
    // Each hand: three one-wide columns, the dark middle one the hand's full length.
    std::vector<float> middles;
    // Corners "x y z": p0 bottom-left, p2 top-left.
    const auto yOf = [](const std::string& corner) { return std::stof(corner.substr(corner.find(' ') + 1)); };
    for (const Render::RecordedCall& call : device.calls())
        if (call.name == "DrawQuad" && call.args[4] == "0x64000000")
            middles.push_back(yOf(call.args[2]) - yOf(call.args[0]));
    EXPECT_EQ(middles, std::vector<float>({37.0f, 39.0f, 40.0f}));
    EXPECT_EQ(log.count("of type Clock"), 0u);

    addAs<ISpyClock>("bare", "type='Clock' ty='3'");
    EXPECT_EQ(log.count("'bare' of type Clock: \"tx\", \"addY\", \"Radius\" missing"), 1u);
}
