// The base of every estate scene object: what it reads from XML, the appearance cycle, the story
// trigger, children (made through the factory, messages, collection) and its XML output.
#include "Estate/GardenObject.h"

#include "Garden/Support/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using scenetest::SceneObjectTest;

// Checks the behaviour that the estate's scene objects inherit. Objects are made from short XML
// elements, then driven by resets, time steps and messages, and their public state or written XML
// is compared. Timing, story triggers and children are tested apart first; a later test joins them
// by sending one message through a parent to its children. Tests with children need a factory in
// place before the parent is made, because the children are created while its element is read.
class GardenObjectTest : public SceneObjectTest
{
};

TEST_F(GardenObjectTest, XmlDefaultsAndTolerantNumbers)
{
    GardenObject& plain = make<GardenObject>("<Object name=\"a\" type=\"Bench\"/>", "a");
    EXPECT_EQ(plain.type, "Bench");
    EXPECT_EQ(plain.GetName(), "a");
    EXPECT_EQ(plain.x, 0.0f);
    EXPECT_EQ(plain.buyPause, 0.0f);
    EXPECT_EQ(plain.appearDelay, 0.0f);
    EXPECT_EQ(plain.tPause, 0.0f);
    EXPECT_EQ(plain.buyTimeScale, 1.0f);
    EXPECT_TRUE(plain.IsClickSampleEnabled());
    EXPECT_EQ(plain.triggerState, GardenObject::kNoTrigger);
    EXPECT_EQ(plain.alpha, 1.0f);
    EXPECT_FALSE(plain.HasChildren());

    // Numbers are read as "%f" reads them: a leading number, else 0; "x"/"y" may be missing.
    GardenObject& odd = make<GardenObject>(
        "<Object y=\"12.5px\" yBound=\"abc\" buyPause=\"2\" buyTimeScale=\"x\" tPause=\"-1.5\"/>", "odd");
    EXPECT_EQ(odd.x, 0.0f);
    EXPECT_EQ(odd.y, 12.5f);
    EXPECT_EQ(odd.yBound, 0.0f);
    EXPECT_EQ(odd.buyPause, 2.0f);
    // The delay starts as the buy pause alone: tPause is -1.5 here and is not added until a reset.
    EXPECT_EQ(odd.appearDelay, 2.0f);
    // A missing scale means 1, but one that cannot be read means 0, so the two cases must be kept
    // apart.
    EXPECT_EQ(odd.buyTimeScale, 0.0f);
    EXPECT_EQ(odd.tPause, -1.5f);

    const struct
    {
        const char* attribute;
        // Only a missing attribute, "true" and "1" leave the sound on, and the case of the letters
        // matters. Whatever the text was, a disabled sound is written back as "false", and an
        // enabled one is not written.
        bool enabled;
    } clicks[] = {{"", true}, {" sample_click_enable=\"true\"", true}, {" sample_click_enable=\"1\"", true},
                  {" sample_click_enable=\"yes\"", false}, {" sample_click_enable=\"TRUE\"", false}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.attribute);
        GardenObject& object = make<GardenObject>(std::string("<Object") + c.attribute + "/>", "o");
        EXPECT_EQ(object.IsClickSampleEnabled(), c.enabled);
        EXPECT_EQ(scenetest::written(object).find("sample_click_enable=\"false\"") != std::string::npos, !c.enabled);
    }
}

// How long an appearance waits: steps of 0.25 s until the progress starts to rise.
float waitedSeconds(GardenObject& object)
{
    float waited = 0.0f;
    while (object.appearProgress == 0.0f && waited < 100.0f) {
        object.StepAppearance(0.25f, 1.0f);
        waited += 0.25f;
    }
    return waited - 0.25f;
}

TEST_F(GardenObjectTest, ResetWaitsTheConfiguredPauses)
{
    GardenObject& base = make<GardenObject>("<Object buyPause=\"2\" tPause=\"3\"/>", "base");
    // The base ignores the pause it is handed, so three different values give the same wait of 2 +
    // 3 = 5 s and leave buyPause alone.
    for (const float pause : {-1000.0f, 0.0f, 7.0f}) {
        SCOPED_TRACE(pause);
        base.Reset(true, pause);
        EXPECT_TRUE(base.appearing);
        EXPECT_EQ(waitedSeconds(base), 5.0f);
        EXPECT_EQ(base.buyPause, 2.0f);
    }

    // The kinds that take the pause: -1000 is the configured pause, another value replaces it.
    GardenObject& taking = make<GardenObject>("<Object buyPause=\"2\" tPause=\"3\"/>", "taking");
    taking.ResetTakingPause(true, -1000.0f);
    // tPause is not part of this wait: 2 s, where the plain Reset above waits 5.
    EXPECT_EQ(waitedSeconds(taking), 2.0f);
    taking.ResetTakingPause(true, 4.0f);
    EXPECT_EQ(waitedSeconds(taking), 4.0f);
    EXPECT_EQ(taking.buyPause, 4.0f);
    // The replaced pause was stored in buyPause, so -1000 now means 4 and no longer the 2 from the
    // XML.
    taking.ResetTakingPause(true, -1000.0f);
    EXPECT_EQ(waitedSeconds(taking), 4.0f);

    // Not appearing: back to idle at once, the delay reloaded.
    base.Reset(false, 0.0f);
    EXPECT_FALSE(base.appearing);
    EXPECT_EQ(base.appearDelay, 5.0f);
}

TEST_F(GardenObjectTest, AppearanceEndsOnlyAboveOne)
{
    GardenObject& object = make<GardenObject>("<Object/>", "o");
    object.Reset(true, 0.0f);
    // Four quarters add up to exactly 1.0, which still counts as appearing. Only the fifth step
    // goes past 1, and it then clears the progress and reloads the delay.
    for (int step = 1; step <= 4; ++step) {
        object.StepAppearance(0.25f, 1.0f);
        EXPECT_TRUE(object.appearing) << step;
    }
    EXPECT_EQ(object.appearProgress, 1.0f);
    object.StepAppearance(0.25f, 1.0f);
    EXPECT_FALSE(object.appearing);
    EXPECT_EQ(object.appearProgress, 0.0f);
    EXPECT_EQ(object.appearDelay, 0.0f);

    // The base's own step ends an appearance at once.
    object.Reset(true, 0.0f);
    // A hundredth of a second is enough, as the base has no animation of its own to wait for.
    object.UpdateAppearing(0.01f);
    EXPECT_FALSE(object.appearing);
}

TEST_F(GardenObjectTest, StoryTrigger)
{
    struct Step
    {
        const char* action;   // "show", "trigger2", "triggerSet", "reset"
        // 0 is no trigger, 1 is pending and 2 is satisfied.
        int state;            // triggerState afterwards
        bool appearing;       // afterwards
    };
    const struct
    {
        const char* what;
        const char* xml;
        // In the rows below, "show" never changes the state by itself; the object notices the
        // history only at its next message or reset. A reset starts the appearance even while the
        // trigger is pending, whereas "trigger2" does not.
        std::vector<Step> steps;
    } cases[] = {
        {"pending: trigger2 waits for the history, then starts once",
         "<Object trigger=\"Story1\" buyPause=\"1\" tPause=\"4\"/>",
         {{"trigger2", 1, false}, {"show", 1, false}, {"trigger2", 2, true}, {"trigger2", 2, true}}},
        {"triggerSet follows the history without an appearance",
         "<Object trigger=\"Story2\"/>",
         {{"triggerSet", 1, false}, {"show", 1, false}, {"triggerSet", 2, false}}},
        {"a reset that appears re-reads the history",
         "<Object trigger=\"Story3\"/>",
         {{"reset", 1, true}, {"show", 1, true}, {"reset", 2, true}}},
        {"no trigger: nothing changes",
         "<Object/>",
         {{"triggerSet", 0, false}, {"trigger2", 0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GardenObject& object = make<GardenObject>(c.xml, "o");
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.action);
            const std::string action = step.action;
            // "show" changes only the history and does not touch the object. The history lasts
            // through the whole test, so each case with a trigger uses a story of its own; sharing
            // one would satisfy a later case too early.
            if (action == "show")
                showHistory(object.trigger);
            else if (action == "reset")
                object.Reset(true, 0.0f);
            else
                object.AcceptMessage(Message(action));
            EXPECT_EQ(object.triggerState, step.state);
            EXPECT_EQ(object.appearing, step.appearing);
        }
    }
    // "trigger2" waits the buy pause alone, without tPause.
    GardenObject& late = make<GardenObject>("<Object trigger=\"Story1\" buyPause=\"1\" tPause=\"4\"/>", "late");
    // This works only because the first case has already shown Story1; without that the object
    // would stay pending and never start.
    late.AcceptMessage(Message("trigger2"));
    EXPECT_EQ(waitedSeconds(late), 1.0f);
}

// The unknown kind stands between two known ones, so the tests also show that skipping it keeps
// the order of the rest. The parent and the second child wait for the same story.
const char* const kParentWithChildren =
    "<Object name=\"parent\" type=\"object\" x=\"1\" trigger=\"Story4\">"
    "<Children>"
    "<Child name=\"first\" type=\"staticTexture\" x=\"10\" y=\"20.5\" texID=\"\" sample_click_enable=\"no\"/>"
    "<Child name=\"ghost\" type=\"Unknown\"/>"
    "<Child name=\"second\" type=\"object\" trigger=\"Story4\" buyPause=\"0.3\"/>"
    "</Children>"
    "</Object>";

TEST_F(GardenObjectTest, ChildrenAreMadeByTheHallFactoryElseByTheLendingScene)
{
    {
        GardenObject& orphan = make<GardenObject>(kParentWithChildren, "orphan");
        // With no factory the children are dropped and the parent is still made. The log uses the
        // name given to make(), not the "parent" in the element.
        EXPECT_FALSE(orphan.HasChildren());
        EXPECT_EQ(log.count("Scene object \"orphan\": no scene object factory yet"), 1u);
    }
    scenetest::RecordingFactory sceneFactory;
    {
        OwnerFactoryScope scope(sceneFactory);
        GardenObject& parent = make<GardenObject>(kParentWithChildren, "parent");
        // The unknown kind is skipped: no null child.
        ASSERT_EQ(parent.GetChildren().size(), 2u);
        EXPECT_EQ(parent.GetChildren()[0]->GetName(), "first");
        EXPECT_EQ(parent.GetChildren()[1]->GetName(), "second");
        // The factory is asked for the unknown kind as well; it is the null answer that keeps
        // "ghost" out of the list.
        EXPECT_EQ(sceneFactory.made, (std::vector<std::string> {"staticTexture:first", "Unknown:ghost", "object:second"}));

        // A hall's factory wins over the lending scene.
        setHallObjectFactory(&factory);
        // Both factories are available at this point. The hall's count goes to 3 while the scene's
        // stays at 3, so the scene is not asked at all.
        make<GardenObject>(kParentWithChildren, "parent2");
        EXPECT_EQ(factory.made.size(), 3u);
        EXPECT_EQ(sceneFactory.made.size(), 3u);
    }
}

TEST_F(GardenObjectTest, ChildrenGetMessagesFirstAndAreCollectedInFront)
{
    setHallObjectFactory(&factory);
    GardenObject& parent = make<GardenObject>(kParentWithChildren, "parent");
    GardenObject* first = parent.GetChildren()[0];
    GardenObject* second = parent.GetChildren()[1];

    // The child reacts to "trigger2" while the parent is still pending: it got the message first.
    showHistory("Story4");
    // Records the parent's trigger state at the moment the message reaches this child. The
    // starting -1 would remain if the message never came.
    struct Watch : GardenObject
    {
        explicit Watch(GardenObject& parent) : GardenObject("watch"), parent(parent) {}
        void AcceptMessage(const Message&) override { parentStateSeen = parent.triggerState; }
        GardenObject& parent;
        int parentStateSeen = -1;
    };
    auto* watch = new Watch(parent);
    parent.children.emplace_back(watch);
    parent.AcceptMessage(Message("trigger2"));
    // Pending here and satisfied after the call: the parent passes the message on before it acts
    // on it.
    EXPECT_EQ(watch->parentStateSeen, GardenObject::kTriggerPending);
    EXPECT_EQ(second->triggerState, GardenObject::kTriggerSatisfied);
    EXPECT_TRUE(second->appearing);
    EXPECT_EQ(parent.triggerState, GardenObject::kTriggerSatisfied);

    GardenObject other("other");
    std::vector<GardenObject*> list {&other};
    parent.CollectChildren(list);
    // Children go in front of what the list already held, and keep their own order.
    EXPECT_EQ(list, (std::vector<GardenObject*> {first, second, watch, &other}));

    EXPECT_TRUE(parent.HasChild(second));
    EXPECT_FALSE(parent.HasChild(&other));
    EXPECT_EQ(parent.GetPreviousChild(second), first);
    // Null stands both for the first child, which has none before it, and for an object that is
    // not a child; HasChild tells the two apart.
    EXPECT_EQ(parent.GetPreviousChild(first), nullptr);
    EXPECT_EQ(parent.GetPreviousChild(&other), nullptr);
    EXPECT_EQ(parent.GetLastChild(), watch);
    EXPECT_EQ(other.GetLastChild(), nullptr);

    // Drawn flags and resets reach the children too.
    parent.SetDrawn(true);
    EXPECT_TRUE(first->IsDrawn() && second->IsDrawn());
    parent.Reset(true, 0.0f);
    EXPECT_TRUE(first->appearing);
    // The child's delay comes from its own buyPause of 0.3, not from the pause passed to the
    // parent.
    EXPECT_EQ(second->appearDelay, 0.3f);
}

TEST_F(GardenObjectTest, WriteXmlWithTwoChildrenRoundTrips)
{
    setHallObjectFactory(&factory);
    GardenObject& parent = make<GardenObject>(
        "<Object type=\"object\" x=\"12.5\" y=\"0.3\" yBound=\"250\" buyPause=\"2\" tPause=\"3\""
        " buyTimeScale=\"0.5\" trigger=\"Story5\">"
        "<Children><Child name=\"first\" type=\"staticTexture\" texID=\"\" sample_click_enable=\"no\"/>"
        "<Child name=\"second\" type=\"object\" x=\"-4\"/></Children></Object>",
        "parent");
    const std::string out = scenetest::written(parent);
    // tPause, buyTimeScale and trigger appear only where they were set, so the children leave them
    // out, while x, y, yBound and buyPause are written even when zero. The "no" that was read
    // comes back as "false".
    EXPECT_EQ(out,
              "<Object name=\"parent\" x=\"12.5\" y=\"0.3\" yBound=\"250\" buyPause=\"2\" tPause=\"3\""
              " buyTimeScale=\"0.5\" trigger=\"Story5\" activeObject=\"false\" type=\"object\">"
              "<Children>"
              "<Child name=\"first\" x=\"0\" y=\"0\" yBound=\"0\" buyPause=\"0\" activeObject=\"false\""
              " type=\"staticTexture\" sample_click_enable=\"false\" texID=\"\" />"
              "<Child name=\"second\" x=\"-4\" y=\"0\" yBound=\"0\" buyPause=\"0\" activeObject=\"false\""
              " type=\"object\" />"
              "</Children></Object>");

    // Read back, the object writes the same again.
    GardenObject& again = make<GardenObject>(out, "parent");
    // Comparing the second output with the first catches an attribute that is written in a form
    // the reader does not take back.
    EXPECT_EQ(scenetest::written(again), out);
}

TEST_F(GardenObjectTest, NameOnlyObjectsAndCopies)
{
    // An object made from a name alone has no element to read, so its defaults must already hold:
    // an empty rectangle, no click taken and an empty answer to a query.
    GardenObject bird("Bird");
    EXPECT_TRUE(bird.IsClickSampleEnabled());
    EXPECT_EQ(bird.triggerState, GardenObject::kNoTrigger);
    EXPECT_EQ(bird.GetRect().width, 0);
    EXPECT_FALSE(bird.MouseDown(IPoint(1, 1)));
    EXPECT_EQ(bird.QueryState(Message("Anything")).getPublisher(), "");
    bird.x = 3.0f;
    bird.alpha = 0.5f;
    // Position and alpha were changed after the object was made, so the copy must take the current
    // values and not the defaults.
    const GardenObject copy(bird);
    EXPECT_EQ(copy.x, 3.0f);
    EXPECT_EQ(copy.alpha, 0.5f);
    EXPECT_EQ(copy.GetName(), "Bird");
}

} // namespace
