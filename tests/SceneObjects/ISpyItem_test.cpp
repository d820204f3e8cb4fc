// The scene-object base: what it reads of its node, the pixel hit test (turn, zoom, rounding, a
// parent's turn), the description the editor saves and the names.
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyPurchase.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A parent that imposes a fixed offset and turn on its children.
class TurningParent : public ISpyItem
{
public:
    TurningParent(rapidxml::xml_node<char>* node, ISpyField* field, math::Vector3 transform)
        : ISpyItem(node, field), transform(transform)
    {
    }
    // Both arguments are ignored, so any point a child asks about gets the same answer: x and y
    // are the point to turn about, z is the turn in degrees.
    math::Vector3 TransformChildPoint(FPoint, bool) override { return transform; }
    math::Vector3 transform;
};

// Fixture whose picture gives a different hit result on each side of texture column 20, so a wrong
// turn, zoom or rounding shows up as a wrong hit. With the item at (100, 100) its centre is (120,
// 110).
class Item : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        // 40 x 20, transparent left half: field x 100..119 clear, 120..140 solid at (100, 100).
        writePicture("pics/half.png", 40, 20, [](int x, int) { return x < 20 ? 0 : 255; });
        // The file has to be written before this call, because the texture entry names it by path.
        loadTextures(R"(<Resources><texture2D id="half" path="pics/half.png"/></Resources>)");
    }
    // Builds an item from level text: "extra" goes into the opening tag after the fixed
    // attributes, "children" between the tags. Extra text should not repeat textureId, x, y or
    // objectId, which are already there.
    std::unique_ptr<ISpyItem> item(const std::string& extra, const std::string& children = "")
    {
        return std::make_unique<ISpyItem>(
            node("<picture textureId='half' x='100' y='100' objectId='a' " + extra + ">" + children + "</picture>"),
            field.get());
    }
};

// Flattens the attributes to "name=value " in document order, so one string comparison checks
// which are present, their values and their order. Each pair ends in a space, hence the trailing
// space in the expected strings; an element without attributes gives "". The element must not be
// null.
std::string attributesOf(const TiXmlElement* element)
{
    std::string text;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        text += std::string(a->Name()) + "=" + a->Value() + " ";
    return text;
}

} // namespace

// Field y grows upwards. For angle 90 the point (120, 115) lies (0, 5) from the centre; turned
// back that is (5, 0), texture column 25, which is solid. With xZoom 2 the point 118 lies -2 from
// the centre, halved to -1, so column 19 is clear; 119 gives -0.5, so 119.5, which rounds to 120
// and hits column 20.
TEST_F(Item, HitTestTable)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        IPoint at;
        bool hit;
    };
    const Case cases[] = {
        {"solid half", "", {130, 110}, true},
        {"clear half", "", {110, 110}, false},
        {"outside", "", {150, 110}, false},
        {"turned 90: above the centre is the solid right", "angle='90'", {120, 115}, true},
        {"turned 90: below the centre is the clear left", "angle='90'", {120, 105}, false},
        {"xZoom 2: offsets from the centre are halved", "xZoom='2'", {125, 110}, true},
        {"xZoom 2: 2 left of the centre is pixel 19", "xZoom='2'", {118, 110}, false},
        {"xZoom 2: 119.5 rounds away from zero to pixel 20", "xZoom='2'", {119, 110}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item(c.attributes)->HitTest(c.at), c.hit) << c.what;
}

TEST_F(Item, AFindableChildIsHitTestedTurnedBackAboutItsParentsPoint)
{
    // Declared before the child, so it is destroyed after it: the child is given only a plain
    // pointer to this object. Its own picture at (0, 0) plays no part, since the override alone
    // decides the turn.
    TurningParent parent(node("<picture textureId='half' x='0' y='0' objectId='p'/>"), field.get(),
                         math::Vector3(120.0f, 110.0f, 90.0f));
    ISpyPurchase child(node("<picture textureId='half' x='100' y='100' objectId='c'><attributes parentID='p'/>"
                            "<text0 value='cup'/></picture>"),
                       field.get());
    EXPECT_FALSE(child.HitTest(IPoint(115, 110))); // not linked yet: pixel 15 is clear
    child.setParent(&parent);
    EXPECT_TRUE(child.HitTest(IPoint(115, 110)));  // turned back by 90 degrees about (120, 110): pixel 20
    // The offset (0, -5) from the turning point becomes (-5, 0), which is field x 115. Without the
    // turn x would be 120, the first solid column, so this line and the one before fail if the
    // parent is ignored.
    EXPECT_FALSE(child.HitTest(IPoint(120, 105))); // turned back to pixel 15, where pixel 20 would hit
}

TEST_F(Item, ReadsItsNodeWithDefaultsAndSelfLinksCleared)
{
    auto plain = item("");
    EXPECT_EQ(plain->GetRect(), IRect(100, 100, 40, 20));
    EXPECT_EQ(plain->GetCenter(), IPoint(120, 110));
    EXPECT_FLOAT_EQ(plain->getAlpha(), 1.0f);
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(plain->getPointsInTexture().size(), 1u);
    // Without a PointInTex child the one sparkle point is the picture's middle, in texture pixels:
    // 40 / 2 and 20 / 2.
    EXPECT_EQ(plain->getPointsInTexture()[0], IPoint(20, 10));

    // Both links name the object's own id "a" and must come back empty, or the object would be its
    // own parent and its own shadow. Alpha is read from 0..255: 51 / 255 = 0.2.
    auto selfLinked = item("alpha='51'", "<attributes parentID='a' shade='a'/>");
    EXPECT_EQ(selfLinked->getParentId(), "");
    EXPECT_EQ(selfLinked->getShadeLink(), "");
    EXPECT_FLOAT_EQ(selfLinked->getAlpha(), 0.2f);

    // An object of type Shade without a "shade" attribute shades its parent; the explicit
    // attribute wins when both are given, as the next case shows.
    auto shade = item("", "<attributes type='Shade' parentID='cup'/>");
    EXPECT_EQ(shade->getShadeLink(), "cup");
    EXPECT_EQ(shade->getParentId(), "cup");
    auto both = item("", "<attributes type='Shade' parentID='cup' shade='pot'/>");
    EXPECT_EQ(both->getShadeLink(), "pot");
}

TEST_F(Item, NamesComeFromText0Text1OrTheNameAttribute)
{
    auto byName = item("name='Cup'");
    EXPECT_EQ(byName->getNames(0), std::vector<std::string>({"Cup"}));
    // The name attribute is only a fallback: once text0 children exist, "Cup" is no longer in the
    // list. List 0 comes from text0 and list 1 from text1, each in document order.
    auto byText = item("name='Cup'", "<text0 value='Tasse'/><text0 value='Becher'/><text1 value='Mug'/>");
    EXPECT_EQ(byText->getNames(0), std::vector<std::string>({"Tasse", "Becher"}));
    EXPECT_EQ(byText->getName(1), "Mug");

    namesLanguage = 0;
    // The choice is random, so it is drawn 40 times; with two names only the second may come up.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(byText->getRandomName(), "Becher"); // with a variant the main name is never chosen
    namesLanguage = 1;
    // A list with a single name has no variant, so the main name itself is returned; with no names
    // at all the result is an empty string.
    EXPECT_EQ(byText->getRandomName(), "Mug");
    EXPECT_EQ(item("")->getRandomName(), "");
}

TEST_F(Item, TheDescriptionDropsDefaultsAndEmptyValues)
{
    // Must be set before the items are built: an item made with DevMode off has a bare
    // description, as the end of this test shows.
    gameInfo.setGlobalBool("DevMode", true);
    auto described = item("angle='0.0' xZoom='1' yZoom='2' alpha='128' enabled='1' color='red' visible='1' "
                          "name='' note='' extra='kept'",
                          "<attributes type='Moving'/>");
    // A fractional position is cut, not rounded: 12.7 is saved as 12. Alpha 255 is full opacity
    // and is dropped like the other defaults.
    auto fractional = std::make_unique<ISpyItem>(
        node("<picture textureId='half' x='12.7' y='5' objectId='b' alpha='255'/>"), field.get());
    EXPECT_EQ(attributesOf(described->getDescription()),
              "textureId=half x=100 y=100 objectId=a yZoom=2 alpha=128 extra=kept ");
    // Children survive the filtering of the picture's own attributes.
    EXPECT_NE(described->getDescription()->FirstChildElement("attributes"), nullptr);
    EXPECT_EQ(attributesOf(fractional->getDescription()), "textureId=half x=12 y=5 objectId=b ");

    gameInfo.setGlobalBool("DevMode", false);
    auto plain = item("angle='3'");
    // Outside DevMode the description is still a valid "picture" element, so callers need no null
    // check, but it carries neither attributes nor children.
    const TiXmlElement* empty = plain->getDescription();
    EXPECT_EQ(std::string(empty->Value()), "picture");
    EXPECT_EQ(empty->FirstAttribute(), nullptr);
    EXPECT_EQ(empty->FirstChildElement(), nullptr);
}

TEST_F(Item, StoreNamesWritesBothListsTheGroupAndTheMainName)
{
    gameInfo.setGlobalBool("DevMode", true);
    auto named = item("", "<text0 value='Tasse'/><text0 value='Becher'/><text1 value='Mug'/>");
    named->setGroupName("cups");
    named->storeNames();
    const TiXmlElement* d = named->getDescription();
    std::string children;
    for (const TiXmlElement* e = d->FirstChildElement(); e; e = e->NextSiblingElement())
        children += std::string(e->Value()) + "(" + attributesOf(e) + ")";
    // The shorter list is padded with an empty text1 so that both languages have the same number
    // of entries. Each name appears once, so storing does not add to what the node already held.
    EXPECT_EQ(children, "text0(value=Tasse )text0(value=Becher )text1(value=Mug )text1(value= )"
                        "attributes(gr0_name=cups )");
    // The main name is the first entry of list 0.
    EXPECT_STREQ(d->Attribute("name"), "Tasse");
}

TEST_F(Item, AShadeFadesWithItsObjectAndHidesAtOnce)
{
    auto fading = item("", "<attributes shade='cup'/>");
    // A message about another object leaves the shadow alone, so the fade stays at 1 even after an
    // update.
    fading->AcceptMessage(Message("OnFindISpyItem", "pot"));
    fading->Update(0.5f);
    EXPECT_FLOAT_EQ(fading->getFade(), 1.0f);
    fading->AcceptMessage(Message("OnFindISpyItem", "cup"));
    fading->Update(0.5f);
    EXPECT_FLOAT_EQ(fading->getFade(), 0.5f);
    // The fade takes one second: 0.5 is left after the first half second, and a further 0.75 would
    // give -0.25, but the value stops at 0.
    fading->Update(0.75f);
    EXPECT_FLOAT_EQ(fading->getFade(), 0.0f);

    auto hidden = item("", "<attributes shade='cup'/>");
    // Unlike the fade, this takes effect in the message itself; no Update runs before the check.
    hidden->AcceptMessage(Message("HideShadow", "cup"));
    EXPECT_FLOAT_EQ(hidden->getFade(), 0.0f);
}

TEST_F(Item, GlitterPointsBeyondAnyPictureAreRefused)
{
    auto made = item("");
    // One coordinate out of range refuses the whole point, and the log names the axis. The good
    // point is moved by the item's position: (100 + 3, 100 + 4). The default middle point is gone,
    // or (120, 110) would be listed too.
    made->readPointsInTexture(node("<picture><PointInTex x='2147483647' y='5'/><PointInTex x='3' y='-2147483648'/>"
                                   "<PointInTex x='3' y='4'/></picture>"));
    EXPECT_EQ(made->getGlitterPoints(), std::vector<IPoint>({IPoint(103, 104)}));
    EXPECT_EQ(log.count("glitter point x of a 2147483647 is out of range"), 1u);
    EXPECT_EQ(log.count("glitter point y of a -2147483648 is out of range"), 1u);
    EXPECT_TRUE(made->RunGlitter("Glitter"));
}

// The readers keep positions and sparkle points far from the int's ends, so only a subclass can put
// an object there: its sparkles' sums stop at the ends instead of wrapping round.
TEST_F(Item, GlitterSumsSaturateAtTheIntsEnds)
{
    class FarItem : public ISpyItem
    {
    public:
        using ISpyItem::ISpyItem;
        // Writes the position directly, past the limits that apply when it is read from a node.
        void placeAt(const IPoint& at) { position = at; }
    };
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    FarItem far(node("<picture textureId='half' x='100' y='100' objectId='far'/>"), field.get());
    far.readPointsInTexture(node("<picture><PointInTex x='1000' y='-1000'/><PointInTex x='-5' y='5'/></picture>"));
    far.placeAt(IPoint(kMost - 10, kLeast + 10));
    // The first point would pass both ends (kMost - 10 + 1000, kLeast + 10 - 1000) and stops at
    // them. The second moves back inwards by 5 and must stay exact, which shows that only
    // overflowing sums are changed.
    EXPECT_EQ(far.getGlitterPoints(), std::vector<IPoint>({IPoint(kMost, kLeast), IPoint(kMost - 15, kLeast + 15)}));
}
