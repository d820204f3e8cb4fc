// The garden's message protocol: the phone rows that address a phone the garden lacks, the dog's
// meal by the kennel's look, the swing by its purchase, the quest mode before the garden is built,
// unknown messages and the keys with the editor on and off.
#include "GardenTestSupport.h"

#include "Platform/KeyCodes.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"

#include <gtest/gtest.h>

namespace {

using gardentest::GardenTest;
using halltest::heardBy;
using halltest::object;
using halltest::ShopRecorder;
using Heard = std::vector<std::string>;

// Fixture for the message tests: each test sends messages to a garden of six listening objects and
// reads what they heard, while the shop recorder keeps what goes to the shop.
class GardenMessagesTest : public GardenTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it registers "Listener" as a garden kind that builds a Keeper,
        // which keeper() relies on for its cast.
        GardenTest::SetUp();
        halltest::installShopRecorder();
        // "Phone0" has no "Phone1" beside it, while both swings exist. "Tree" is the bystander
        // that shows whether a message was spread to other objects.
        writeGarden(object("Dog", "Listener", 0, 0) + object("LittlePeople", "Listener", 0, 0) +
                    object("Phone0", "Listener", 0, 0) + object("RotSwing", "Listener", 0, 0) +
                    object("RotSwing2", "Listener", 0, 0) + object("Tree", "Listener", 0, 0));
    }
    void TearDown() override
    {
        // The garden goes before the state cleared below. The base resets the same pointer again,
        // which does nothing once it is empty.
        garden.reset();
        Core::GUIManager::clear();
        // Repeated here so that a test which stops early at a failed ASSERT does not leave the
        // mode on.
        gameInfo.setBool("DevMode", false);
        ScriptCharacters::reset();
        GardenTest::TearDown();
    }
};

TEST_F(GardenMessagesTest, PhoneRowsAddressTheUnboughtPhoneAndStillEndTheStoryMode)
{
    Garden& scene = makeGarden(std::string(15, '0'));
    // makeGarden has already sent "FirstTimeLoad", so whatever the objects heard from it is
    // dropped first.
    halltest::heard().clear();
    scene.AcceptMessage(Message("PhoneCall"));
    scene.AcceptMessage(Message("TakePhone"));
    scene.AcceptMessage(Message("DropPhone"));
    EXPECT_EQ(heardBy("Phone0"), (Heard {"StartDzin/", "StartDisappear/", "StartAppear/"}));
    // Only the last message is kept whole, so this pause belongs to "StartAppear".
    EXPECT_EQ(keeper("Phone0").last.getVariables().getFloat("pause"), 0.5f);
    EXPECT_EQ(ShopRecorder::received(), (Heard {"Shop EndHistoryMode/"}));
    EXPECT_TRUE(heardBy("Tree").empty());   // known rows reach no other object

    // With the phone bought "Phone1" is looked for; the garden has none and logs it.
    gameInfo.setLocalString("GardenGardenProgress", "000000000000100");
    // The digit at index 12, the phone's, is now 1. "LoadGarden" makes the running garden take up
    // the changed progress.
    scene.AcceptMessage(Message("LoadGarden"));
    ShopRecorder::received().clear();
    scene.AcceptMessage(Message("DropPhone"));
    EXPECT_EQ(log.count("no object \"Phone1\" for \"StartAppear\""), 1u);
    // The shop is told even though the phone itself was not found.
    EXPECT_EQ(ShopRecorder::received(), (Heard {"Shop EndHistoryMode/"}));
}

TEST_F(GardenMessagesTest, DogEatsByTheKennelsLook)
{
    // The kennel is purchase 3, so its digit is the fourth. Look 2 puts the dog four units higher
    // than looks 1 and 3, and look 0 gives the zero point.
    const std::pair<char, IPoint> cases[] = {{'0', IPoint(0, 0)}, {'1', IPoint(650, 512)}, {'2', IPoint(650, 508)},
                                             {'3', IPoint(650, 512)}};
    Garden& scene = makeGarden();
    for (const auto& [digit, place] : cases) {
        // For '2' this gives "0002", with the kennel's digit at index 3.
        gameInfo.setLocalString("GardenGardenProgress", std::string("000") + digit);
        scene.AcceptMessage(Message("LoadGarden"));
        scene.AcceptMessage(Message("ToDog_GoEat"));
        Message eat = keeper("Dog").last;
        EXPECT_EQ(eat.getPublisher(), "GoEat");
        EXPECT_EQ(eat.getVariables().getPoint("posDog"), place) << digit;
    }
}

TEST_F(GardenMessagesTest, SwingRowsFollowPurchaseThirteen)
{
    // With digit 0 at index 13 the rows go to "RotSwing"; with digit 3, set below, they go to
    // "RotSwing2".
    Garden& scene = makeGarden(std::string(15, '0'));
    Message angle("SetSwingAngle");
    angle.getVariables().setFloat("time", 2.5f);
    scene.AcceptMessage(angle);
    EXPECT_EQ(keeper("RotSwing").last.getPublisher(), "SetAngle");
    // The time travels on from the incoming message to the one the swing gets.
    EXPECT_EQ(keeper("RotSwing").last.getVariables().getFloat("time"), 2.5f);
    gameInfo.setLocalString("GardenGardenProgress", "0000000000000300");
    scene.AcceptMessage(Message("LoadGarden"));
    scene.AcceptMessage(Message("SwingSwing"));
    EXPECT_EQ(keeper("RotSwing2").last.getPublisher(), "Swing");
}

TEST_F(GardenMessagesTest, QuestModeBeforeAndAfterTheGardenIsBuilt)
{
    // Made directly, because makeGarden would send "FirstTimeLoad" at once and the state before it
    // could not be tested.
    garden = std::make_unique<Garden>("Garden");
    garden->questMode = 1;
    garden->AcceptMessage(Message("EndQuestMode"));
    EXPECT_EQ(garden->questMode, 0);
    garden->AcceptMessage(Message("FirstTimeLoad"));
    // The "EndQuestMode" sent before loading only reset the flag; it was not saved up for the
    // objects made later.
    EXPECT_TRUE(heardBy("Dog").empty());
    garden->AcceptMessage(Message("QuestMode"));
    garden->AcceptMessage(Message("QuestMode"));
    garden->AcceptMessage(Message("EndQuestMode"));
    // Two "QuestMode" messages in a row reach the characters once: the second finds the mode
    // already on.
    EXPECT_EQ(heardBy("Dog"), (Heard {"QuestMode/", "EndQuestMode/"}));
    EXPECT_EQ(heardBy("LittlePeople"), (Heard {"QuestMode/", "EndQuestMode/"}));
    EXPECT_TRUE(heardBy("Tree").empty());
}

TEST_F(GardenMessagesTest, UnknownMessagesAndKeysWithTheEditorOnAndOff)
{
    Garden& scene = makeGarden();
    gameInfo.setBool("DevMode", true);
    scene.AcceptMessage(Message("Whatever"));
    // With the editor off, a message the garden has no row for is passed on to its objects. With
    // the editor on, below, "Tree" hears nothing.
    EXPECT_EQ(heardBy("Tree"), (Heard {"Whatever/"}));
    // The up arrow raises the selected object's yBound only with the editor on.
    const std::string up = std::to_string(-Platform::VirtualKey::Up);
    scene.editorSelection = {in("Tree")};
    // Arrow keys travel as negated key codes and characters such as 'e' as positive ones, which
    // keeps the two ranges apart.
    scene.AcceptMessage(Message("KeyPress", up));
    EXPECT_EQ(in("Tree")->yBound, 0.0f);

    halltest::heard().clear();
    scene.editorMode = 2;
    scene.AcceptMessage(Message("Whatever"));
    scene.AcceptMessage(Message("KeyPress", up));
    EXPECT_TRUE(heardBy("Tree").empty());
    // One press adds exactly 1; the earlier press with the editor off added nothing.
    EXPECT_EQ(in("Tree")->yBound, 1.0f);
    scene.AcceptMessage(Message("KeyPress", std::to_string('e')));
    EXPECT_EQ(scene.editorMode, 0);

    // "k" sends the dog to its kennel; "u" reloads the objects and keeps the characters.
    GardenObject* dog = in("Dog");
    scene.AcceptMessage(Message("KeyPress", std::to_string('k')));
    EXPECT_EQ(heardBy("Dog").back(), "GoToKennel/");
    scene.AcceptMessage(Message("KeyPress", std::to_string('u')));
    // The same address shows that the dog was carried over the reload and not built anew.
    EXPECT_EQ(in("Dog"), dog);
    gameInfo.setBool("DevMode", false);
}

TEST_F(GardenMessagesTest, ButterfliesAreCalledAndLetGo)
{
    Garden& scene = makeGarden();
    // Must hold before going on, since indexes 5 and 6 are used directly below.
    ASSERT_EQ(scene.butterflies.size(), 8u);
    for (std::size_t i = 0; i < scene.butterflies.size(); ++i) {
        // 1,900 units from the call on both axes, which is out of its reach.
        scene.butterflies[i].x = 2000.0f;
        scene.butterflies[i].y = 2000.0f;
    }
    Message call("PeopleCallButterfly");
    call.getVariables().setPoint("pos", IPoint(100, 100));
    scene.AcceptMessage(call);   // none is near: nothing is called
    for (const Butterfly& butterfly : scene.butterflies)
        EXPECT_FALSE(butterfly.held);
    scene.butterflies[5].x = 150.0f;
    scene.butterflies[6].x = 150.0f;
    // Both now sit at (150, 100), 50 units from the call, so distance alone cannot choose between
    // them.
    scene.butterflies[5].y = scene.butterflies[6].y = 100.0f;
    EXPECT_EQ(scene.FindNearestButterfly(100, 100), 5);   // ties keep the lower index
    scene.AcceptMessage(call);
    EXPECT_TRUE(scene.butterflies[5].held);
    // A held butterfly is passed over in the search, so the answer moves from 5 to 6 although both
    // are equally near.
    EXPECT_EQ(scene.FindNearestButterfly(100, 100), 6);
    scene.AcceptMessage(Message("PeopleScareButterfly"));
    EXPECT_FALSE(scene.butterflies[5].held);
}

} // namespace
