// The swinging, turning and mechanical scene objects: what the factory makes of each type, the
// objects that lack a required setting (logged once, drawn still), the push areas, the child
// transforms, the lamp on its parent, and what each draws.
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyCar.h"
#include "SceneObjects/ISpyCarChild.h"
#include "SceneObjects/ISpyCloud.h"
#include "SceneObjects/ISpyDef.h"
#include "SceneObjects/ISpyGlobus.h"
#include "SceneObjects/ISpyKompas.h"
#include "SceneObjects/ISpyLamp.h"
#include "SceneObjects/ISpyMovingPurchase.h"
#include "SceneObjects/ISpyMovingPurchase2.h"
#include "SceneObjects/ISpyMovingWithLight.h"
#include "SceneObjects/ISpyPhone.h"
#include "SceneObjects/ISpyPlopeller.h"
#include "SceneObjects/ISpyPump.h"
#include "SceneObjects/ISpyTree.h"
#include "SceneObjects/ISpyWashingMachine.h"
#include "SceneObjects/ISpyWind.h"
#include "SceneObjects/SceneObjectFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Fixture for objects made by the real factory from small XML nodes. The field owns what the tests
// add, so the raw pointers they hold are good until the field drops the item.
class MovingObjects : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        // 64 x 64, its top half clear.
        writePicture("pics/pic.png", 64, 64, [](int, int y) { return static_cast<std::uint8_t>(y >= 32 ? 0 : 255); });
        // The phone and the pump find their moving part when they use pic, which has this picture
        // beside it, and not when they use map, which has no map_part.
        writePicture("pics/pic_part.png", 16, 16);
        // The height of 32 matters to the globe, whose radius is half of it divided by the scale.
        writePicture("pics/map.png", 64, 32);
        writePicture("pics/small.png", 16, 8);
        loadTextures(R"(<Resources><texture2D id="pic" path="pics/pic.png"/><texture2D id="pic_part" path="pics/pic_part.png"/>)"
                     R"(<texture2D id="map" path="pics/map.png"/><texture2D id="small" path="pics/small.png"/></Resources>)");
    }
    // The factory's object of that id and "attributes" at (100, 100), kept by the field.
    ISpyItem* add(const std::string& id, const std::string& attributes, const std::string& texture = "pic")
    {
        // The attributes are pasted into the XML as they are, so their values must be quoted and
        // must not contain a single quote themselves.
        SceneObjectFactory::Made made = SceneObjectFactory::Create(
            node("<picture textureId='" + texture + "' x='100' y='100' objectId='" + id + "'><attributes " + attributes
                 + "/><text1 value='thing'/></picture>"),
            field.get());
        // Taken before the move, because made.item is empty once the field has the object.
        ISpyItem* raw = made.item.get();
        field->getItems().push_back(std::move(made.item));
        return raw;
    }
    // Adds an object and casts it to the class the test needs. A wrong class is reported with its
    // attributes and comes back as null. It cannot stop the test here, since a fatal check needs a
    // function that returns nothing.
    template <class T>
    T* addAs(const std::string& id, const std::string& attributes, const std::string& texture = "pic")
    {
        T* made = dynamic_cast<T*>(add(id, attributes, texture));
        EXPECT_NE(made, nullptr) << attributes;
        return made;
    }
    // At the default frame time 100 frames are one second.
    static void run(ISpyItem& item, int frames, float dt = 0.01f)
    {
        for (int i = 0; i < frames; ++i)
            item.Update(dt);
    }
};

} // namespace

// Builds one object for each row with the settings its type needs, checks its class by a cast, and
// then moves, updates and draws it once so that a broken set-up shows here.
TEST_F(MovingObjects, TheFactoryMakesEachTypeOfItsClassAndHandsOutTheWholeObject)
{
    struct Row
    {
        const char* attributes;
        // A function and not a type, so that rows of different classes fit into one table.
        std::function<bool(ISpyItem*)> is;
    };
    const Row rows[] = {
        {"type='Moving' AddV='1' TranslationPointX='32' TranslationPointY='64'",
         [](ISpyItem* i) { return dynamic_cast<ISpyMovingPurchase*>(i) != nullptr; }},
        {"type='Moving2'", [](ISpyItem* i) { return dynamic_cast<ISpyMovingPurchase2*>(i) != nullptr; }},
        {"type='MovingWithLight'", [](ISpyItem* i) { return dynamic_cast<ISpyMovingWithLight*>(i) != nullptr; }},
        {"type='Lamp'", [](ISpyItem* i) { return dynamic_cast<ISpyLamp*>(i) != nullptr; }},
        {"type='Globus' mapTexture='map' angleX='0' angleZ='0' shift_x='32' shift_y='32' scale='1'",
         [](ISpyItem* i) { return dynamic_cast<ISpyGlobus*>(i) != nullptr; }},
        {"type='Wind'", [](ISpyItem* i) { return dynamic_cast<ISpyWind*>(i) != nullptr; }},
        {"type='Kompas' strelka='small'", [](ISpyItem* i) { return dynamic_cast<ISpyKompas*>(i) != nullptr; }},
        {"type='Plopeller' tex_lopasti='small' speed_0='1' speed_1='3'",
         [](ISpyItem* i) { return dynamic_cast<ISpyPlopeller*>(i) != nullptr; }},
        {"type='Cloud' angleBegin='0' angleEnd='10' heightBegin='100' heightEnd='200'",
         [](ISpyItem* i) { return dynamic_cast<ISpyCloud*>(i) != nullptr; }},
        {"type='Tree'", [](ISpyItem* i) { return dynamic_cast<ISpyTree*>(i) != nullptr; }},
        {"type='Car' ampMax='30' freq='20'", [](ISpyItem* i) { return dynamic_cast<ISpyCar*>(i) != nullptr; }},
        {"type='Phone' ampMax='30' freq='20' TranslationPointX='8' TranslationPointY='0' posX='10' posY='20'",
         [](ISpyItem* i) { return dynamic_cast<ISpyPhone*>(i) != nullptr; }},
        {"type='WashingMachine'", [](ISpyItem* i) { return dynamic_cast<ISpyWashingMachine*>(i) != nullptr; }},
        {"type='Pump' posX='10' posY='20' maxHeight='40'", [](ISpyItem* i) { return dynamic_cast<ISpyPump*>(i) != nullptr; }},
        {"type='Deformation'", [](ISpyItem* i) { return dynamic_cast<ISpyDef*>(i) != nullptr; }},
    };
    for (const Row& row : rows)
    {
        // The rows share one id, and their objects stay in the field together until the test ends.
        ISpyItem* item = add("thing", row.attributes);
        EXPECT_TRUE(row.is(item)) << row.attributes;
        // Each draws and updates within one frame's matrices.
        item->MouseMove(IPoint(130, 130));
        run(*item, 3);
        // The depth is compared around the draw: a matrix pushed and not popped would shift
        // whatever is drawn next.
        const int depth = device.GetMatrixStackDepth(1);
        item->Draw();
        EXPECT_EQ(device.GetMatrixStackDepth(1), depth) << row.attributes;
    }
    // Checked once after the loop, so it covers creation, updates and drawing of the rows above.
    // It also shows that rows with nothing but a type need no further setting.
    EXPECT_EQ(log.count("drawn without motion"), 0u);
    // The sign is handed out as its findable side; the field deletes it through that pointer.
    SceneObjectFactory::Made sign = SceneObjectFactory::Create(
        node("<picture textureId='pic' x='0' y='0' objectId='s'><attributes type='Moving' TranslationPointX='1' "
             "TranslationPointY='1'/><text1 value='sign'/></picture>"),
        field.get());
    // A dynamic cast, since the factory hands the object out as an ISpyItem and the findable side
    // has to be reached from there.
    ISpyPurchase* findable = dynamic_cast<ISpyPurchase*>(sign.item.get());
    ASSERT_NE(findable, nullptr);
    // Going back from the findable side must give the pointer the factory handed out. If the two
    // differed, the field would not recognise its own object.
    EXPECT_EQ(static_cast<ISpyItem*>(findable), sign.item.get());
    EXPECT_TRUE(sign.findable);
    // The release gives up the factory's ownership, so that the object has one owner and is
    // deleted once, through its ISpyPurchase side.
    std::unique_ptr<ISpyPurchase> owned(static_cast<ISpyPurchase*>(sign.item.release()));
    // Destroys the sign at this point, while the field and the device are still there.
    owned.reset();
    // A cloud cannot be found, so it is never ordered.
    EXPECT_FALSE(SceneObjectFactory::Create(node("<picture textureId='pic' x='0' y='0' objectId='c'><attributes "
                                                 "type='Cloud'/><text1 value='cloud'/></picture>"),
                                            field.get())
                     .findable);
}

// Each row leaves out or spoils a setting. The object must still be made in its own class, survive
// moves, updates and a draw, stay still, and log one line.
TEST_F(MovingObjects, AnObjectWithoutItsRequiredSettingsIsLoggedOnceAndStaysStill)
{
    struct Row
    {
        // Different in each row, because the log is searched for it and must hold it once.
        const char* id;
        const char* type;
        const char* attributes;
        const char* texture;
        std::function<bool(ISpyItem*)> still;
    };
    // The static casts rely on the factory making the usual class even when a setting is missing.
    // A setting can be absent, name an unknown texture, or be useless, such as the globe's scale
    // of 0. The pump lacks maxHeight and also has no part picture, and still gets a single line.
    const Row rows[] = {
        {"sign", "Moving", "type='Moving' AddV='3'", "pic",
         [](ISpyItem* i) { return !static_cast<ISpyMovingPurchase*>(i)->getSwing().swings(); }},
        {"globe", "Globus", "type='Globus' angleX='0' angleZ='0' shift_x='32' shift_y='32' scale='1'", "pic",
         [](ISpyItem* i) { return !static_cast<ISpyGlobus*>(i)->hasSphere(); }},
        {"globe2", "Globus", "type='Globus' mapTexture='nomap' angleX='0' angleZ='0' shift_x='32' shift_y='32' scale='1'", "pic",
         [](ISpyItem* i) { return !static_cast<ISpyGlobus*>(i)->hasSphere(); }},
        {"globe3", "Globus", "type='Globus' mapTexture='map' angleX='0' angleZ='0' shift_x='32' shift_y='32' scale='0'", "pic",
         [](ISpyItem* i) { return !static_cast<ISpyGlobus*>(i)->hasSphere(); }},
        {"compass", "Kompas", "type='Kompas'", "pic", [](ISpyItem* i) { return !static_cast<ISpyKompas*>(i)->hasNeedle(); }},
        {"compass2", "Kompas", "type='Kompas' strelka='nothing'", "pic",
         [](ISpyItem* i) { return !static_cast<ISpyKompas*>(i)->hasNeedle(); }},
        {"fan", "Plopeller", "type='Plopeller' speed_0='1' speed_1='2'", "pic",
         [](ISpyItem* i) { return !static_cast<ISpyPlopeller*>(i)->hasBlades(); }},
        {"fan2", "Plopeller", "type='Plopeller' tex_lopasti='nothing' speed_0='1' speed_1='2'", "pic",
         [](ISpyItem* i) { return !static_cast<ISpyPlopeller*>(i)->hasBlades(); }},
        {"phone", "Phone", "type='Phone' ampMax='30' freq='20' TranslationPointX='8' TranslationPointY='0' posX='10' posY='20'",
         "map", [](ISpyItem* i) { return !static_cast<ISpyPhone*>(i)->hasHandset(); }},
        {"phone2", "Phone", "type='Phone' ampMax='30' freq='20'", "pic",
         [](ISpyItem* i) { return !static_cast<ISpyPhone*>(i)->hasHandset(); }},
        {"pump", "Pump", "type='Pump' posX='10' posY='20'", "map",
         [](ISpyItem* i) { return !static_cast<ISpyPump*>(i)->hasPiston(); }},
        {"part", "CarChild", "type='CarChild' TranslationPointX='4' TranslationPointY='4'", "pic",
         [](ISpyItem* i) { return static_cast<ISpyCarChild*>(i)->turn() == 0.0f; }},
        {"part2", "CarChild", "type='CarChild' parentID='nobody'", "pic",
         [](ISpyItem* i) { return static_cast<ISpyCarChild*>(i)->turn() == 0.0f; }},
        {"car", "Car", "type='Car' freq='20'", "pic",
         [](ISpyItem* i) { return static_cast<ISpyCar*>(i)->getTremble().amplitude == 0.0f; }},
        {"cloud", "Cloud", "type='Cloud' angleBegin='0' angleEnd='10'", "pic",
         [](ISpyItem* i) { return !static_cast<ISpyCloud*>(i)->drifts(); }},
    };
    for (const Row& row : rows)
    {
        // The log keeps growing through the rows, so the row's own lines are counted as a
        // difference.
        const std::size_t before = log.count("drawn without motion");
        ISpyItem* item = add(row.id, row.attributes, row.texture);
        for (int i = 0; i < 5; ++i)
        {
            // Five steps from (110, 110) to (150, 130) cross the picture, enough to set a complete
            // object moving.
            item->MouseMove(IPoint(110 + 10 * i, 110 + 5 * i));
            item->Update(0.05f);
        }
        item->Draw();
        EXPECT_TRUE(row.still(item)) << row.id;
        // One line after creation, five updates and a draw: the message must not return with each
        // frame.
        EXPECT_EQ(log.count("drawn without motion"), before + 1) << row.id;
        // The line has to name the object and its type, so that the faulty entry can be found from
        // the log.
        EXPECT_EQ(log.count("'" + std::string(row.id) + "' of type " + row.type + ": "), 1u) << row.id;
    }
}

// --- Swinging objects ---------------------------------------------------------------------------

TEST_F(MovingObjects, TheSignSwingsOnlyWithAddVInsideItsPushAreaAndOnTheScreen)
{
    // Drags the mouse through seven points from x 100 to 160 at one height, with an update after
    // each, and tells whether the sign swings. The first point has no usable one before it, so the
    // pushes start with the second.
    auto sweep = [&](ISpyMovingPurchase& sign, int y) {
        for (int x = 100; x <= 160; x += 10)
        {
            sign.MouseMove(IPoint(x, y));
            sign.Update(0.01f);
        }
        return sign.getSwing().IsSwinging();
    };
    // CenterX, CenterY 0 and sizes below 1: the object's centre (132, 132) and its picture's size.
    auto* without = addAs<ISpyMovingPurchase>("a", "type='Moving' TranslationPointX='32' TranslationPointY='64'");
    // The sweep goes through the middle of the picture, so the missing AddV is what keeps the sign
    // still.
    EXPECT_FALSE(sweep(*without, 130));
    auto* with = addAs<ISpyMovingPurchase>("b", "type='Moving' AddV='2' CenterX='0' CenterY='0' RectWidth='0' "
                                                "RectHeight='0' TranslationPointX='32' TranslationPointY='64'");
    // 100 + 64 / 2 = 132 both ways.
    EXPECT_EQ(with->getSwing().getCenter(), IPoint(132, 132));
    EXPECT_FLOAT_EQ(with->getSwing().getRectWidth(), 64.0f);
    // The area reaches from 100 to 164 in y, and the sweep runs at 60.
    EXPECT_FALSE(sweep(*with, 60)); // below its push area
    // The same sign, so this also shows that the refused sweep left it able to swing.
    EXPECT_TRUE(sweep(*with, 130));
    // 132 + 32 = 164 is the first y beyond the area.
    EXPECT_FALSE(with->getSwing().IsInside(132, 164)); // the far edge is outside

    // Off the 1024 x 768 screen nothing pushes, even inside the push area.
    auto* high = addAs<ISpyMovingPurchase>("c", "type='Moving' AddV='2' CenterX='130' CenterY='800' RectWidth='100' "
                                                "RectHeight='100' TranslationPointX='32' TranslationPointY='64'");
    // The area reaches from 750 to 850, so 790 lies inside it but above the screen's 768. At 760
    // both conditions hold.
    EXPECT_FALSE(sweep(*high, 790));
    EXPECT_TRUE(sweep(*high, 760));
}

// Checks both answers of the child transform and the drawn turn against the swing's angle, with
// the sign that rev gives them.
TEST_F(MovingObjects, TheSignsChildTransformTurnsAboutThePivotTheOtherWayOnlyForExactlyTrue)
{
    struct Row
    {
        const char* rev;
        float sign;
    };
    // The comparison is exact: a different case, another word or an empty value leaves the
    // direction as it is.
    const Row rows[] = {{"true", -1.0f}, {"TRUE", 1.0f}, {"yes", 1.0f}, {"", 1.0f}};
    for (const Row& row : rows)
    {
        auto* sign = addAs<ISpyMovingPurchase>(
            "s", std::string("type='Moving' AddV='5' rev='") + row.rev + "' TranslationPointX='32' TranslationPointY='64'");
        // Pushes from the left to the right at a fixed height, inside the picture's rectangle.
        for (int x = 110; x <= 150; x += 10)
        {
            sign->MouseMove(IPoint(x, 120));
            sign->Update(0.05f);
        }
        const float a = sign->getSwing().getAngle();
        // With an angle of 0 both directions would look alike and the checks below would prove
        // nothing.
        ASSERT_NE(a, 0.0f) << row.rev;
        // With rotation: the pivot from the child at field (110, 120), and the drawn turn.
        const math::Vector3 turned = sign->TransformChildPoint(FPoint(110.0f, 120.0f), true);
        // The pivot lies at (132, 164) in the field. Seen from the child at (110, 120) that is
        // (22, 44), which is 32 − 10 and 64 − 20.
        EXPECT_FLOAT_EQ(turned.x, 32.0f - 10.0f);
        EXPECT_FLOAT_EQ(turned.y, 64.0f - 20.0f);
        EXPECT_FLOAT_EQ(turned.z, row.sign * a) << row.rev;
        // Without: the point's displacement by the swing about the pivot (132, 164).
        const math::Vector3 moved = sign->TransformChildPoint(FPoint(132.0f, 114.0f), false);
        const float radians = row.sign * a * 3.14159265f / 180.0f;
        // The point lies 50 below the pivot, at (0, −50) from it. Turned by r it comes to (50 sin
        // r, −50 cos r), and taking away the old place leaves the displacement.
        EXPECT_NEAR(moved.x, 50.0f * std::sin(radians), 1e-3f) << row.rev;
        EXPECT_NEAR(moved.y, -50.0f * std::cos(radians) + 50.0f, 1e-3f) << row.rev;
        // Forgets the earlier calls, so that the turns read below come from this one draw.
        device.clearCalls();
        sign->Draw();
        const std::vector<float> turns = zTurns();
        ASSERT_FALSE(turns.empty());
        EXPECT_NEAR(turns.back(), row.sign * a, 1e-4f) << row.rev;
        // Destroys this row's sign, which is the last item in the field. The pointer must not be
        // used after this line.
        field->getItems().pop_back();
    }
}

// Covers the hit area, the swing, the child transform and a part that takes its turn from the
// pendulum.
TEST_F(MovingObjects, ThePendulumsPushAreaCountsForFindingAndItsChildrenTurnWithIt)
{
    // Without rect attributes the whole picture rectangle is hit, transparent top half included.
    auto* pendulum = addAs<ISpyMovingPurchase2>("p", "type='Moving2' angle_max='30' TranslationPointX='32' "
                                                     "TranslationPointY='64'");
    // The rectangle reaches from 100 to 164 both ways: (110, 160) is inside, and x 170 in the next
    // check is not.
    EXPECT_TRUE(pendulum->HitTest(IPoint(110, 160)));
    EXPECT_FALSE(pendulum->HitTest(IPoint(170, 160)));
    // The position it reports is its pivot, the picture's corner plus the translation point.
    EXPECT_EQ(pendulum->getCurrentPosition(), FPoint(132.0f, 164.0f));
    // The first contact gives no step; the next steps push once each.
    pendulum->MouseMove(IPoint(110, 120));
    pendulum->Update(0.01f);
    // Entering the area records a point without a step, however far the mouse came from.
    EXPECT_EQ(pendulum->getSwing().law.velocity, 0.0f);
    // Eight steps of 5 to the right, each followed by its update.
    for (int x = 115; x <= 150; x += 5)
    {
        pendulum->MouseMove(IPoint(x, 120));
        pendulum->Update(0.01f);
    }
    const float a = pendulum->getSwingAngle();
    EXPECT_GT(a, 0.0f);
    EXPECT_LE(a, 30.0f);
    const math::Vector3 t = pendulum->TransformChildPoint(FPoint(120.0f, 110.0f), true);
    // From the child at (120, 110) to the pivot at (132, 164) it is (12, 54), which is 32 − 20 and
    // 64 − 10.
    EXPECT_FLOAT_EQ(t.x, 32.0f - 20.0f);
    EXPECT_FLOAT_EQ(t.y, 64.0f - 10.0f);
    EXPECT_FLOAT_EQ(t.z, a);

    // A car part hung on it turns by its swing times the reaction.
    auto* part = addAs<ISpyCarChild>("part", "type='CarChild' parentID='p' reaction='0.5' TranslationPointX='4' "
                                             "TranslationPointY='12'");
    // The tests link parent and child by hand; the parentID attribute just names the parent.
    part->setParent(pendulum);
    EXPECT_FLOAT_EQ(part->turn(), 0.5f * a);
}

// Two moves and then a long run without another one: the last step must go on pushing until the
// mouse leaves.
TEST_F(MovingObjects, TheLampStaysPushedWhileTheMouseRestsOnIt)
{
    auto* lamp = addAs<ISpyMovingWithLight>("lamp", "type='MovingWithLight' angle_max='20' rect_x='100' rect_y='100' "
                                                    "rect_w='64' rect_h='64' light='small' tongue='small' "
                                                    "tongue_x='32' tongue_y='40'");
    // Both extra pictures have to be there before the swing is tested.
    ASSERT_NE(lamp->getLight(), nullptr);
    ASSERT_NE(lamp->getFlame(), nullptr);
    lamp->MouseMove(IPoint(120, 120));
    // The first move set the starting point, so this one gives the step of 5 that the following
    // updates repeat.
    lamp->MouseMove(IPoint(125, 120));
    // Two seconds without a mouse event. If the step were used up by the first update, the lamp
    // would swing back.
    run(*lamp, 200);
    EXPECT_GT(lamp->getSwing().law.angle, 5.0f);
    lamp->MouseMove(IPoint(300, 300)); // off the lamp: it swings back
    float least = lamp->getSwing().law.angle;
    for (int i = 0; i < 300; ++i)
    {
        lamp->Update(0.01f);
        // The minimum over three seconds is kept, because the lamp may be on either side when the
        // loop ends.
        least = std::min(least, lamp->getSwing().law.angle);
    }
    EXPECT_LT(least, 0.0f);
    // Samples 50 seconds at an uneven spacing. Just the upper bound of 1 is checked here.
    for (float t = 0.0f; t < 50.0f; t += 0.037f)
        ASSERT_LE(ISpyMovingWithLight::flicker(t, 20.0f), 1.0f);
}

// --- Turning and swaying decorations ------------------------------------------------------------

TEST_F(MovingObjects, AClickOnTheParentSwitchesTheGlowWhichFollowsTheParentsTurn)
{
    // The parent swings, so the glow's turn and pivot can be compared with real values.
    auto* sign = addAs<ISpyMovingPurchase>("sign", "type='Moving' AddV='5' TranslationPointX='32' TranslationPointY='64'");
    auto* glow = addAs<ISpyLamp>("glow", "type='Lamp' parentID='sign'", "small");
    glow->setParent(sign);
    // The click is used and still reported as not handled: the lamp switches, and the objects
    // beneath can react to the same click.
    EXPECT_FALSE(glow->OnClick(IPoint(120, 110))); // the click goes on to the other objects
    EXPECT_TRUE(glow->getGlow().lit);
    for (int x = 110; x <= 150; x += 10)
    {
        sign->MouseMove(IPoint(x, 120));
        sign->Update(0.05f);
    }
    // The glow is updated after the sign, so it picks up the angle the sign now has. The 25 frames
    // at 2 a second bring the brightness to 0.5.
    run(*glow, 25);
    EXPECT_NEAR(glow->getGlow().brightness, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(glow->getTurn(), sign->getSwing().getAngle());
    EXPECT_EQ(glow->getPivot(), FPoint(32.0f, 64.0f)); // the sign's pivot from the glow at the same place
    // The parent's picture decides, not the lamp's own, and (300, 300) is far from it. The lamp
    // stays lit.
    EXPECT_FALSE(glow->OnClick(IPoint(300, 300))); // off the parent: nothing
    EXPECT_TRUE(glow->getGlow().lit);
    // A second click on the parent switches it off again.
    EXPECT_FALSE(glow->OnClick(IPoint(120, 110)));
    EXPECT_FALSE(glow->getGlow().lit);

    auto* near = addAs<ISpyLamp>("near", "type='Lamp' method='onMove' parentID='sign'", "small");
    near->setParent(sign);
    // The offset (30, 40) has the length 50. The point has y 172, beyond the picture's edge at
    // 164, so nearness counts here and not being over the parent.
    near->MouseMove(IPoint(132 + 30, 132 + 40)); // 50 from the sign's centre
    // (100 − 50) / 101, the same rule as in the law's own test.
    EXPECT_FLOAT_EQ(near->getGlow().target, 50.0f / 101.0f);
    // Without a parent a click never lights it.
    auto* lone = addAs<ISpyLamp>("lone", "type='Lamp'", "small");
    // The click is inside the lamp's own picture, and without a parent that is not enough.
    EXPECT_FALSE(lone->OnClick(IPoint(105, 105)));
    EXPECT_FALSE(lone->getGlow().lit);
}

// Checks the globe's size and hit circle first, then a stroke across it, and last the calls of a
// single draw.
TEST_F(MovingObjects, TheGlobeSpinsUnderTheMouseAndDrawsItsSphereWithTheDepthTest)
{
    auto* globe = addAs<ISpyGlobus>("globe", "type='Globus' mapTexture='map' angleX='10' angleZ='5' shift_x='32' "
                                             "shift_y='32' scale='2' color='#FF8080' maska='small'");
    // The map is 32 high, so 32 / 2 / 2 = 8.
    EXPECT_FLOAT_EQ(globe->getRadius(), 8.0f); // half the map's height over the scale
    EXPECT_NEAR(globe->vertex(16, 16).x, 8.0f, 1e-4f);
    // The centre is at 100 + 32 = 132. A point exactly 8 away still counts and the next pixel does
    // not.
    EXPECT_TRUE(globe->isOverGlobe(IPoint(140, 132)));
    EXPECT_FALSE(globe->isOverGlobe(IPoint(141, 132)));
    globe->MouseMove(IPoint(126, 132));
    globe->Update(0.01f);
    // Both points are 6 from the centre, so the stroke of 12 to the right starts and ends on the
    // globe.
    globe->MouseMove(IPoint(138, 132));
    globe->Update(0.1f);
    EXPECT_GT(globe->getSpin().angle, 0.0f);
    device.clearCalls();
    globe->Draw();
    const std::vector<std::string> names = device.callNames();
    // The first EnableDepth of the draw, whose argument is checked below: it has to switch the
    // test on.
    const auto on = std::find(names.begin(), names.end(), "EnableDepth");
    ASSERT_NE(on, names.end());
    // One quad for each cell of the sphere's grid. The face and the mask must be drawn by another
    // call, or the count would be higher.
    EXPECT_EQ(std::count(names.begin(), names.end(), "DrawQuadUV4"), ISpyGlobus::kRings * ISpyGlobus::kColumns);
    EXPECT_EQ(device.calls()[static_cast<std::size_t>(on - names.begin())].args, std::vector<std::string>({"true"}));
}

// Compares the vertices after two seconds with a copy of their rest positions. The first column
// moves too; the first and last rows and the last column are held.
TEST_F(MovingObjects, ThePlantWavesOnlyItsInnerVerticesAndTurnsOnlyWithAnAmplitude)
{
    auto* plant = addAs<ISpyWind>("plant", "type='Wind' scale_x_1='2' scale_y_1='1'");
    // A copy and not a reference, because the updates change this buffer and there would be
    // nothing left to compare with.
    const std::vector<Vertex2D> rest = plant->getGrid().getBuffer().vertices;
    run(*plant, 40, 0.05f);
    EXPECT_EQ(plant->getTurn(), 0.0f);
    const std::vector<Vertex2D>& moved = plant->getGrid().getBuffer().vertices;
    const int side = ISpyWind::kSide;
    int changed = 0;
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col)
        {
            // The vertices are stored row by row, side to a row.
            const std::size_t i = static_cast<std::size_t>(col + row * side);
            const bool still = row == 0 || row == side - 1 || col == side - 1;
            if (still)
            {
                EXPECT_EQ(moved[i].x, rest[i].x) << col << "," << row;
                EXPECT_EQ(moved[i].y, rest[i].y) << col << "," << row;
            }
            else if (moved[i].x != rest[i].x || moved[i].y != rest[i].y)
                ++changed;
        }
    // The rows without the first and last, times the columns without the last. Each of these
    // vertices must have moved in x or y.
    EXPECT_EQ(changed, (side - 2) * (side - 1));
    auto* turning = addAs<ISpyWind>("turning", "type='Wind' amplitude_rotate='3' offset_rotate_x='32'");
    // The same kind of plant with an amplitude_rotate, to show that the turn of 0 above came from
    // leaving it out.
    run(*turning, 10, 0.05f);
    EXPECT_NE(turning->getTurn(), 0.0f);
    // Its whole texture rectangle is hit.
    EXPECT_TRUE(plant->HitTest(IPoint(110, 160)));
}

TEST_F(MovingObjects, TheTreesLowestRowSwaysMoreThanItsSecond)
{
    auto* tree = addAs<ISpyTree>("tree", "type='Tree'");
    // Five seconds in all, which is the time given to swayAt below.
    run(*tree, 100, 0.05f);
    const float a = ISpyTree::swayAt(5.0f);
    // With no sway the rows would rest and the comparisons would be empty.
    ASSERT_NE(a, 0.0f);
    const std::vector<Vertex2D>& v = tree->getGrid().getBuffer().vertices;
    // Row r's left vertex is number 2 r; its rest is (0, 16 r).
    const float row0 = std::hypot(v[0].x - 0.0f, v[0].y - 0.0f);
    const float row1 = std::hypot(v[2].x - 0.0f, v[2].y - 16.0f);
    const float top = std::hypot(v[8].x - 0.0f, v[8].y - 64.0f);
    EXPECT_GT(row0, row1);
    // Exactly 0, as the second row has the weight 0 and stays in place while the rows around it
    // move.
    EXPECT_EQ(row1, 0.0f);
    EXPECT_GT(top, row0);
    // The offset is added to the rest position, so row 4's left vertex should lie at its x and at
    // 64 plus its y.
    const FPoint corner = tree->rowOffset(4, 0, a);
    EXPECT_NEAR(v[8].x, corner.x, 1e-3f);
    EXPECT_NEAR(v[8].y, 64.0f + corner.y, 1e-3f);
}

// The blades are a second hit area beside the picture, and hovering over them must speed the
// propeller up.
TEST_F(MovingObjects, ThePropellersBladesCountForHoveringAndSpinItUp)
{
    auto* fan = addAs<ISpyPlopeller>("fan", "type='Plopeller' tex_lopasti='small' x='32' y='48' speed_0='0.5' "
                                            "speed_1='2'");
    // The blades' 16 x 8 rectangle about (132, 148), over the picture's clear top half.
    EXPECT_TRUE(fan->HitTest(IPoint(130, 150)));
    // The blades cover x 124 to 140 and y 144 to 152. This point is outside them and on a clear
    // part of the picture.
    EXPECT_FALSE(fan->HitTest(IPoint(150, 160)));
    fan->MouseMove(IPoint(130, 150));
    run(*fan, 50);
    // The settings are turns a second: 0.5 × 360 = 180 and 2 × 360 = 720. Half a second of
    // hovering gives the middle, 450 degrees a second.
    EXPECT_NEAR(fan->getSpeed(), (180.0f + 720.0f) / 2.0f, 0.5f);
}

// --- Shaking, pumping and squashing objects -----------------------------------------------------

TEST_F(MovingObjects, TheCarTurnsByAtMostThreeDegreesAndItsPartsFollow)
{
    auto* car = addAs<ISpyCar>("car", "type='Car' ampMax='30' freq='20'");
    auto* part = addAs<ISpyCarChild>("wheel", "type='CarChild' parentID='car' TranslationPointX='4' TranslationPointY='4'");
    // The part reads its turn from this parent. No reaction is set, so it follows the car's swing
    // in full.
    part->setParent(car);
    car->MouseMove(IPoint(120, 110));
    float largest = 0.0f;
    // Five seconds: the amplitude needs about three to reach 30 and then stays at its limit.
    for (int i = 0; i < 500; ++i)
    {
        car->Update(0.01f);
        // Without this the turns of earlier frames would be read again with each draw.
        device.clearCalls();
        car->Draw();
        for (float turn : zTurns())
            largest = std::max(largest, std::fabs(turn));
        ASSERT_FLOAT_EQ(part->turn(), car->getSwingAngle());
    }
    // Makes sure that the car came near its limit, since the upper bound alone would also hold for
    // a car at rest.
    EXPECT_GT(largest, 2.5f);
    // The drawn turn is a tenth of the amplitude. The growth may overshoot 30 by one step of 0.1,
    // hence the margin of 0.01.
    EXPECT_LE(largest, 3.0f + 0.01f);
    car->MouseMove(IPoint(120, 150)); // the clear top half: not over it
    const float held = car->getTremble().amplitude;
    car->Update(0.01f);
    // One update off the car takes off two percent, so the shaking dies away and does not stop at
    // once.
    EXPECT_FLOAT_EQ(car->getTremble().amplitude, held * 0.98f);
}

// The piston's rectangle serves for hitting and for pushing, and it has to move with the piston or
// a lifted piston could not be touched.
TEST_F(MovingObjects, ThePumpsPushRectangleRidesUpWithThePiston)
{
    auto* pump = addAs<ISpyPump>("pump", "type='Pump' posX='10' posY='20' maxHeight='40' AddV='2'");
    // 100 + 10 and 100 + 20, with the size of the part picture, 16 x 16.
    EXPECT_EQ(pump->getPushRect(), IRect(110, 120, 16, 16));
    EXPECT_TRUE(pump->HitTest(IPoint(105, 105)));  // the body's opaque half
    EXPECT_FALSE(pump->HitTest(IPoint(150, 150))); // clear, off the piston
    EXPECT_TRUE(pump->HitTest(IPoint(115, 135)));  // the piston at rest
    // Strokes of 2 upwards, from 122 to 134, start inside the resting rectangle, which reaches
    // from 120 to 136.
    for (int y = 122; y <= 134; y += 2)
    {
        pump->MouseMove(IPoint(115, y));
        pump->Update(0.01f);
    }
    const float h = pump->getLift().h;
    EXPECT_GT(h, 1.0f);
    EXPECT_LE(h, 39.9f);
    // The point that was hit at rest, raised by the lift. Dropping the fraction keeps it below the
    // rectangle's upper edge at 136 + h.
    EXPECT_TRUE(pump->HitTest(IPoint(115, 135 + static_cast<int>(h))));
}

// One object has no settings and the other has a rectangle and limits, so both the fallback and
// the normal case are covered.
TEST_F(MovingObjects, TheSoftObjectIsHitOnlyInItsRectangleAndWithoutLimitsIsDrawnRaised)
{
    auto* soft = addAs<ISpyDef>("soft", "type='Deformation'");
    EXPECT_TRUE(soft->HitTest(IPoint(110, 160))); // transparent, but inside
    // One pixel left of the picture, which serves as the rectangle when none is given.
    EXPECT_FALSE(soft->HitTest(IPoint(99, 110)));
    soft->Update(0.01f);
    // Without limits the scale is held at 0, and the rows below are drawn from that value.
    EXPECT_EQ(soft->getSquash().s, 0.0f);
    const std::vector<Vertex2D>& v = soft->getGrid().getBuffer().vertices;
    // Rows 0, 1, 2 of the 64-high picture rest at 0, 32 and 64 and are raised by 0, 64 / 3 and 128 / 3.
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    // A row has three vertices, so 3 and 6 are the left ones of rows 1 and 2. They end at about
    // 53.3 and 106.7.
    EXPECT_FLOAT_EQ(v[3].y, 32.0f + 64.0f / 3.0f);
    EXPECT_FLOAT_EQ(v[6].y, 64.0f + 128.0f / 3.0f);

    auto* limited = addAs<ISpyDef>("limited", "type='Deformation' rect_x='0' rect_y='0' rect_w='10' rect_h='10' "
                                              "minScale='0.8' maxScale='1.2'");
    // The rectangle is given in field coordinates and replaces the picture: (110, 110) is on the
    // picture but outside 0 to 10.
    EXPECT_FALSE(limited->HitTest(IPoint(110, 110)));
    limited->MouseMove(IPoint(5, 2));
    // The first move gives the starting point, so this one is a step of 6 upwards, and that
    // squashes the object.
    limited->MouseMove(IPoint(5, 8));
    run(*limited, 20);
    EXPECT_LT(limited->getSquash().s, 1.0f);
    // Squashed, but short of minScale.
    EXPECT_GT(limited->getSquash().s, 0.8f);
}

// Runs the whole cycle through the object: the mouse starts it, the draw shows its angle, and
// leaving stops it.
TEST_F(MovingObjects, TheWashingMachineStartsUnderTheMouseAndShakesAboutItsPivot)
{
    auto* machine = addAs<ISpyWashingMachine>("wash", "type='WashingMachine' ampMax='4' freqMax='20' timeBegin='0.5' "
                                                      "TranslationPointX='32' TranslationPointY='0'");
    machine->MouseMove(IPoint(120, 110));
    // 0.6 seconds, a little more than the timeBegin of 0.5, so the start is over.
    run(*machine, 60);
    EXPECT_EQ(machine->getCycle().state, motion::WashCycle::Running);
    device.clearCalls();
    machine->Draw();
    const std::vector<float> turns = zTurns();
    ASSERT_FALSE(turns.empty());
    // The last turn of the draw must be the cycle's own angle, without scaling.
    EXPECT_FLOAT_EQ(turns.back(), machine->getCycle().angle);
    machine->MouseMove(IPoint(400, 400));
    // timeEnd is left at its default, and these 1.2 seconds must be enough for the stop to finish.
    run(*machine, 120);
    EXPECT_EQ(machine->getCycle().state, motion::WashCycle::Still);
}
