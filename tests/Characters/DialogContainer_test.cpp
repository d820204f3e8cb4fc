// The scripted dialogues: reading the dialogue file, phrases moving on by time and by click, the
// windows each phrase talks to, the script told of every ended phrase, the shade's fade and the
// hand-back to the owner; and the forms bad data takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Characters/DialogContainer.h"
#include "Characters/LittlePeople.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Render/Recording/RecordingDevice.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Support/LuaTestSupport.h"
#include "Support/SpeechFixture.h"
#include "Xml/Attributes.h"

namespace {

// Every call a dialogue window gets, in arrival order, as "layer:Publisher" ("SetParam" adds its
// text and time, "Update" and "Draw" are counted apart).
std::vector<std::string>& windowCalls()
{
    // The list is one function-local static shared by both windows, so it outlives a test. The
    // fixture's constructor empties it, or rows of an earlier test would show up in the next one's
    // expectations.
    static std::vector<std::string> calls;
    return calls;
}

// Stands in for the real dialogue window and writes down what the container does to it. The tag
// from the layer file tells the Left window from the Right one, since both are named
// "DialogWindow".
class FakeDialogWindow : public GUI::Widget
{
public:
    FakeDialogWindow(const std::string& name, const TiXmlElement* element)
        : GUI::Widget(name, element), layerTag(Xml::getStringAttribute(element, "tag"))
    {
    }
    // A "SetParam" row reads like "Left:SetParam L19/L19 3.04". Other messages, such as "Hide" and
    // "SetNoActive", leave only the tag and the message's name.
    void AcceptMessage(const Message& message) override
    {
        std::string row = layerTag + ":" + message.getPublisher();
        if (message.is("SetParam"))
        {
            VariableSet vars = message.getVariables();
            // A default stream prints 2.0f as "2" and 3.04f as "3.04", and the expected rows rely
            // on that short form. std::to_string would print six decimals.
            std::ostringstream extra;
            extra << " " << vars.getString("text") << "/" << vars.getString("speach") << " " << vars.getFloat("timeSpeak");
            row += extra.str();
        }
        windowCalls().push_back(row);
    }
    // Updates come with every frame, so they are counted instead of listed. Tests can then expect
    // an empty list while a phrase is simply showing.
    void Update(float) override { ++updates; }
    void Draw() override { windowCalls().push_back(layerTag + ":Draw"); }
    void MouseMove(const IPoint& p) override
    {
        windowCalls().push_back(layerTag + ":MouseMove " + std::to_string(p.x) + "," + std::to_string(p.y));
    }

    std::string layerTag;
    int updates = 0;
};

// Stores each message together with the Lua global "heard" as it stood on arrival. "OnKillDialog
// after [KillTrainWindow L19;end;]" thus proves that the phrase's script and the end function had
// both run before the owner was told.
class OwnerWidget : public GUI::Widget
{
public:
    using GUI::Widget::Widget;
    void AcceptMessage(const Message& message) override
    {
        // What the end function left behind tells whether it ran first.
        received.push_back(message.getPublisher() + " after [" + luatest::globalString("heard") + "]");
    }
    std::vector<std::string> received;
};

// Takes the butler's place among the hall characters and keeps only the names of the messages,
// which is enough to count each "StopTalkPhone".
class RecordingButler : public LittlePeople
{
public:
    RecordingButler() : LittlePeople("LittlePeople", false) {}
    void AcceptMessage(const Message& message) override { received.push_back(message.getPublisher()); }
    std::vector<std::string> received;
};

// Texts: "L19" is 19 letters (3.8 s at text speed 1), "L5" 5 letters (1 s).
const char* const kDialogues = R"(<DialogWindows>
  <Dialogs Name="One" script="Heard" time_scale="0.8">
    <Phrase nameWindow="Left" textId="L19"/>
  </Dialogs>
  <Dialogs Name="Three" script="Heard">
    <Phrase nameWindow="Left" textId="L19"/>
    <Phrase nameWindow="Left" textId="L5"/>
    <Phrase nameWindow="Right" textId="L20"/>
  </Dialogs>
  <Dialogs Name="Clicks" script="Heard" skip_by_click="true">
    <Phrase nameWindow="Left" textId="L5"/>
    <Phrase nameWindow="Right" textId="L5"/>
  </Dialogs>
  <Dialogs Name="One" script="Second">
    <Phrase nameWindow="Right" textId="L5"/>
  </Dialogs>
  <Dialogs Name="Phone" startSelf="true" textWalkPhone="OnWay" skip_by_click="1" time_scale="10">
    <Phrase nameWindow="Left" textId="L50"/>
    <Phrase textId="L5"/>
    <Phrase nameWindow="Left"/>
  </Dialogs>
  <Dialogs Name="Lost" script="Heard">
    <Phrase nameWindow="Nowhere" textId="L19"/>
    <Phrase nameWindow="Left" textId="L5"/>
    <Phrase nameWindow="Bare" textId="L5"/>
  </Dialogs>
  <Dialogs Name="Empty"/>
  <Dialogs script="NoName"><Phrase nameWindow="Left" textId="L5"/></Dialogs>
</DialogWindows>)";

// Sets up what a dialogue touches: a Lua state with the script functions, the layers with fake
// windows, the dialogue file and a recording render device. Tests create their containers as
// locals, so a container is gone before the owner and the device it works with.
class DialogTest : public SpeechTest
{
protected:
    DialogTest()
    {
        luatest::openHost();
        // Heard appends the message's name and data, giving "KillTrainWindow L19;" for a phrase,
        // and Ended appends "end;". The one string therefore shows both which calls came and their
        // order, and it starts empty for each test.
        luatest::runChunk("heard = '' function Heard(m) heard = heard .. m:getPublisher() .. ' ' .. m:getData() .. ';' end "
                          "function Ended() heard = heard .. 'end;' end");
        windowCalls().clear();
        // The type has to be registered before LoadLayers below, because windows.xml creates its
        // controls by this type name.
        GUI::WidgetFactory::RegisterWidgetType("DialogTestWindow", GUI::WidgetFactory::creatorOf<FakeDialogWindow>());
        // Left and Right each hold a window. Bare is a layer without one, and no layer is called
        // "Nowhere", so the dialogue "Lost" meets both ways in which a window can be missing.
        filetest::writeFile("windows.xml",
                            "<Layers><Layer name='Left'><Controls><DialogTestWindow name='DialogWindow' tag='Left'/>"
                            "</Controls></Layer><Layer name='Right'><Controls>"
                            "<DialogTestWindow name='DialogWindow' tag='Right'/></Controls></Layer>"
                            "<Layer name='Bare'><Controls/></Layer></Layers>");
        Core::GUIManager::LoadLayers("windows.xml");
        filetest::writeFile("Dialogs.xml", kDialogues);
        // Render::device is a global pointer. The old value is kept so that the destructor can put
        // it back before the member it points to meanwhile is destroyed.
        previousDevice = Render::device;
        Render::device = &device;
    }
    ~DialogTest() override
    {
        Render::device = previousDevice;
        // The hall test registers a butler that lives on its own stack. Resetting here keeps a
        // pointer to it from reaching the next test, even if that test stopped early.
        ScriptCharacters::reset();
        Core::GUIManager::clear();
    }

    // Calls so far without the updates, then forgotten.
    std::vector<std::string> takeCalls()
    {
        // Emptying the list on each take means that an expectation covers only the calls since the
        // previous take, so tests also take calls just to drop those they don't care about.
        std::vector<std::string> calls = windowCalls();
        windowCalls().clear();
        return calls;
    }
    // Steps of a quarter second add up exactly.
    void run(DialogContainer& container, float seconds, float step = 0.25f)
    {
        // The small tolerance keeps rounding from adding a step when the sum lands just under the
        // target. With the default step, run(container, 1.25f) makes exactly five updates.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            container.Update(step);
    }
    FakeDialogWindow* window(const std::string& layer)
    {
        // The cast is unchecked and the layer is used without a null test, so this works only for
        // "Left" and "Right" while the layers are loaded.
        return static_cast<FakeDialogWindow*>(Core::GUIManager::getLayer(layer)->getWidget("DialogWindow"));
    }

    OwnerWidget owner{"Level"};
    Render::RecordingDevice device;
    Render::RenderDeviceInterface* previousDevice = nullptr;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(DialogTest, TheFileGivesEachNamedDialogueItsPhrasesFlagsAndTimes)
{
    DialogContainer container(&owner);
    container.Load("Dialogs.xml");

    // Both dialogues named "One" are listed, in file order, while the one without a Name is left
    // out: eight elements give seven names.
    EXPECT_EQ(container.getNames(), (Calls{"One", "Three", "Clicks", "One", "Phone", "Lost", "Empty"}));
    const DialogContainer::Dialog* one = container.findDialog("One");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->script, "Heard") << "the first dialogue of a name is kept";
    // 3.8 s times the scale of 0.8 gives 3.04 s, the time that the window later receives in
    // "SetParam".
    EXPECT_NEAR(one->phrases.at(0).time, 3.8f * 0.8f, 1e-4f);
    EXPECT_EQ(log.count("a second dialogue \"One\""), 1u);

    const DialogContainer::Dialog* three = container.findDialog("Three");
    ASSERT_NE(three, nullptr);
    EXPECT_NEAR(three->phrases.at(0).time, 3.8f * 0.8f, 1e-4f) << "time_scale 0.8 by default";
    // One second times 0.8 is only 0.8 s, so the lower limit of 2 s takes over.
    EXPECT_EQ(three->phrases.at(1).time, 2.0f) << "at least two seconds";
    EXPECT_FALSE(three->skipByClick);
    EXPECT_TRUE(container.findDialog("Clicks")->skipByClick);

    const DialogContainer::Dialog* phone = container.findDialog("Phone");
    // Of the three phrases in the file the second has no nameWindow and the third no textId. Each
    // is dropped with its own log line, and the dialogue itself stays usable.
    ASSERT_EQ(phone->phrases.size(), 1u) << "phrases without nameWindow or textId are skipped";
    EXPECT_EQ(log.count("lacks nameWindow or textId"), 2u);
    EXPECT_NEAR(phone->phrases[0].time, 45.0f, 1e-3f);
    EXPECT_FALSE(phone->skipByClick) << "only \"true\" turns it on";
    EXPECT_TRUE(container.IsStartSelf("Phone"));
    EXPECT_EQ(container.GetTextWalkPhone("Phone"), "OnWay");
    EXPECT_FALSE(container.IsStartSelf("One"));
    EXPECT_TRUE(container.HasDialog("Lost"));
    EXPECT_EQ(log.count("a dialogue without Name"), 1u);

    EXPECT_FALSE(container.IsStartSelf("Nobody"));
    EXPECT_EQ(container.GetTextWalkPhone("Nobody"), "");
    // Both questions about the unknown name log a line, one for IsStartSelf and one for
    // GetTextWalkPhone. They still return plain defaults, false and an empty string.
    EXPECT_EQ(log.count("No such phone dialog: Nobody"), 2u);
    EXPECT_FALSE(container.HasDialog("Nobody")) << "asking adds nothing";

    // A missing or broken file leaves the container empty, with an error line.
    for (const char* broken : {"Missing.xml", "Broken.xml"})
    {
        filetest::writeFile("Broken.xml", "<DialogWindows><Dialogs Name='One'>");
        // The container still holds the good file's dialogues on the first pass, so the empty list
        // shows that a failed Load also throws away what was read before.
        container.Load(broken);
        EXPECT_TRUE(container.getNames().empty()) << broken;
        EXPECT_FALSE(container.HasDialog("One")) << broken;
        EXPECT_GE(log.count(std::string("\"") + broken + "\" could not be read"), 1u) << broken;
    }
}

// The windows' pictures (the group "Tutorial") are held while a dialogue runs, and let go when it
// is over or replaced.
int tutorialHolds()
{
    // The counter belongs to a shared resource manager and may not start at zero, so tests compare
    // it with a value taken before the dialogue starts.
    return Core::ResourceManagerImpl::instance().groupCounter(Core::ResourceKind::Textures2D, "Tutorial");
}

TEST_F(DialogTest, OnePhraseEndsByTimeThenTheShadeFadesAndTheOwnerHearsTheEnd)
{
    DialogContainer container;
    container.Load(&owner, "Dialogs.xml");
    const int holdsBefore = tutorialHolds();
    container.StartDialog("One", "Ended", 120);
    EXPECT_EQ(tutorialHolds(), holdsBefore + 1);
    // The first phrase reaches its window inside StartDialog, before any update.
    EXPECT_EQ(takeCalls(), (Calls{"Left:SetParam L19/L19 3.04"}));
    EXPECT_EQ(container.getState(), DialogContainer::FadingIn);

    run(container, 1.0f);
    EXPECT_EQ(container.getState(), DialogContainer::FadingIn);
    container.Update(0.25f);
    EXPECT_EQ(container.getState(), DialogContainer::Shown) << "the shade fades in over a second";
    // This brings the phrase to 3.0 s, just short of its 3.04 s. The next quarter step, at 3.25 s,
    // is the first to pass the limit and end it.
    run(container, 1.75f);
    EXPECT_TRUE(takeCalls().empty()) << "the phrase still shows at 3 s";
    container.Update(0.25f);
    EXPECT_EQ(takeCalls(), (Calls{"Left:Hide"}));
    EXPECT_EQ(luatest::globalString("heard"), "KillTrainWindow L19;");
    EXPECT_EQ(container.getState(), DialogContainer::FadingOut);
    EXPECT_TRUE(owner.received.empty());

    run(container, 0.5f);
    EXPECT_TRUE(owner.received.empty()) << "the fade-out lasts a second";
    // Thirteen updates up to 3.25 s and two more in the fade-out make 15, so the window goes on
    // being updated after its "Hide".
    EXPECT_EQ(window("Left")->updates, 15) << "the shown window is updated while the dialogue runs";
    EXPECT_EQ(tutorialHolds(), holdsBefore + 1) << "the windows fade with the shade";
    run(container, 0.5f);
    EXPECT_FALSE(container.IsActive());
    EXPECT_EQ(tutorialHolds(), holdsBefore);
    EXPECT_EQ(owner.received, (Calls{"OnKillDialog after [KillTrainWindow L19;end;]"}));
    // Running on while idle checks that neither the end function nor the owner is called a second
    // time.
    run(container, 3.0f);
    EXPECT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(luatest::globalString("heard"), "KillTrainWindow L19;end;");
}

TEST_F(DialogTest, PhrasesMoveOnByTimeAndTheSameWindowSpeaksTwiceWithoutClosing)
{
    DialogContainer container(&owner);
    container.Load("Dialogs.xml");
    container.StartDialog("Three", "", 20);
    run(container, 3.25f);
    // The second phrase's "SetParam" follows the first's "SetNoActive" in the same frame.
    EXPECT_EQ(takeCalls(), (Calls{"Left:SetParam L19/L19 3.04", "Left:SetNoActive", "Left:SetParam L5/L5 2"}));
    // Quarter seconds are exact in binary, so eight of them reach the 2 s limit exactly and the
    // phrase changes on the last step. A step such as 0.1 could miss it by rounding.
    run(container, 2.0f);
    EXPECT_EQ(takeCalls(), (Calls{"Left:SetNoActive", "Right:SetParam L20/L20 2"}));

    // Each window used so far draws once, in the order of first use, over the shade.
    device.clearCalls();
    container.Draw();
    EXPECT_EQ(takeCalls(), (Calls{"Left:Draw", "Right:Draw"}));
    container.MouseMove(IPoint(12, 34));
    EXPECT_EQ(takeCalls(), (Calls{"Right:MouseMove 12,34"})) << "the current phrase's window follows the mouse";

    run(container, 2.0f);
    // Between phrases a window only gets "SetNoActive"; "Hide" waits for the end of the dialogue.
    // Left spoke twice but is hidden once.
    EXPECT_EQ(takeCalls(), (Calls{"Left:Hide", "Right:Hide"}));
    EXPECT_EQ(luatest::globalString("heard"), "KillTrainWindow L19;KillTrainWindow L5;KillTrainWindow L20;");
}

TEST_F(DialogTest, ClicksCountAfterHalfASecondAndSkipByClickWaitsForThem)
{
    DialogContainer container(&owner);
    container.Load("Dialogs.xml");
    container.StartDialog("Clicks", "Ended", 20);
    takeCalls();
    container.Update(0.25f);
    container.MouseDown(IPoint(1, 1));
    EXPECT_TRUE(takeCalls().empty()) << "a click in the phrase's first half second does nothing";
    // Thirty seconds is far beyond the phrase's 2 s, so time alone would have ended it long ago
    // without skip_by_click.
    run(container, 30.0f);
    EXPECT_TRUE(takeCalls().empty()) << "with skip_by_click the phrase waits for a click";
    EXPECT_EQ(luatest::globalString("heard"), "");

    container.MouseDown(IPoint(1, 1));
    // The click changes the phrase at once, without waiting for an update.
    EXPECT_EQ(takeCalls(), (Calls{"Left:SetNoActive", "Right:SetParam L5/L5 2"}));
    container.Update(0.25f);
    // Advance follows the same rules as a mouse click. The second phrase is only 0.25 s old here,
    // and the wait is counted from its own start, not from the dialogue's.
    container.Advance();
    EXPECT_TRUE(takeCalls().empty()) << "the guard holds for every phrase";
    container.Update(0.5f);
    container.Advance();
    // The last click hides every phrase's window, the one of the first phrase too.
    EXPECT_EQ(takeCalls(), (Calls{"Left:Hide", "Right:Hide"}));
    EXPECT_EQ(luatest::globalString("heard"), "KillTrainWindow L5;KillTrainWindow L5;");
    EXPECT_EQ(container.getState(), DialogContainer::FadingOut);
    container.Advance();
    EXPECT_TRUE(takeCalls().empty()) << "clicks are ignored while fading out";
    run(container, 1.25f);
    EXPECT_EQ(owner.received, (Calls{"OnKillDialog after [KillTrainWindow L5;KillTrainWindow L5;end;]"}));
}

TEST_F(DialogTest, AResetHidesEveryWindowAndCallsNoEndFunction)
{
    DialogContainer container(&owner);
    container.Load("Dialogs.xml");
    const int holdsBefore = tutorialHolds();
    container.StartDialog("Three", "Ended", 20);
    run(container, 3.5f);
    takeCalls();
    container.ResetDialog();
    // At 3.5 s the second phrase is showing, so Right has not spoken yet and is hidden all the
    // same. Left gets two messages, in line with its two phrases, unlike at an ordinary end, where
    // each window gets one.
    EXPECT_EQ(takeCalls(), (Calls{"Left:Hide", "Left:Hide", "Right:Hide"}));
    EXPECT_EQ(container.getState(), DialogContainer::FadingOut);
    run(container, 1.25f);
    // Only L19 had ended by time. The phrase cut off by the reset is not reported to the script,
    // yet the owner still hears of the close, after the fade-out.
    EXPECT_EQ(owner.received, (Calls{"OnKillDialog after [KillTrainWindow L19;]"}));

    // A new start restarts whatever runs, from its first phrase and a fade of 0.
    container.StartDialog("Three", "Ended", 20);
    run(container, 0.5f);
    container.StartDialog("One", "", 20);
    EXPECT_EQ(tutorialHolds(), holdsBefore + 1) << "a restart holds the pictures once";
    EXPECT_EQ(container.getFade(), 0.0f);
    EXPECT_EQ(container.getName(), "One");
    run(container, 5.0f);
    // The two messages come from the reset dialogue and from "One", which needs 3.25 s and a
    // second of fading. The replaced "Three" told the owner nothing.
    EXPECT_EQ(owner.received.size(), 2u);
    EXPECT_EQ(luatest::globalString("heard").find("end;"), std::string::npos) << "the replaced end function never ran";

    // Reading the file again ends a running dialogue at once: its windows hide, the owner hears it.
    container.StartDialog("Three", "Ended", 20);
    run(container, 0.5f);
    takeCalls();
    container.Load("Dialogs.xml");
    // Only Left had spoken after half a second, so only Left is hidden. There is no fade-out here:
    // the container is idle and the pictures are let go as soon as Load returns.
    EXPECT_EQ(takeCalls(), (Calls{"Left:Hide"}));
    EXPECT_FALSE(container.IsActive());
    EXPECT_EQ(tutorialHolds(), holdsBefore);
    EXPECT_EQ(owner.received.size(), 3u);
    run(container, 5.0f);
    EXPECT_EQ(owner.received.size(), 3u);
}

TEST_F(DialogTest, TheHallsDialogueStopsTheButlersPhoneOnItsLastPhraseAndAgainWhenItCloses)
{
    RecordingButler butler;
    ScriptCharacters::RecordHallCharacters(&butler, nullptr);
    ScriptCharacters::SelectHall();
    // The owner's name sets this container apart from the later one, whose owner is "Level". The
    // same dialogue "One" stops the phone twice for the hall and once for the level.
    OwnerWidget hall("Hall");
    DialogContainer container(&hall);
    container.Load("Dialogs.xml");

    container.StartDialog("One", "", 100);
    run(container, 3.0f);
    EXPECT_TRUE(butler.received.empty());
    container.Update(0.25f);
    // Both messages arrive in the single update that ends the only phrase: one for the last phrase
    // running out, one for the closing.
    EXPECT_EQ(butler.received, (Calls{"StopTalkPhone", "StopTalkPhone"}));

    // Ended by a click, or another owner's dialogue at its end, it is told once.
    butler.received.clear();
    // Lets the fade-out finish, so that "Clicks" starts from an idle container.
    run(container, 1.25f);
    container.StartDialog("Clicks", "", 100);
    // Each phrase must be older than half a second before Advance counts. Of the two calls only
    // the one that ends the last phrase stops the phone.
    container.Update(0.75f);
    container.Advance();
    container.Update(0.75f);
    container.Advance();
    EXPECT_EQ(butler.received, (Calls{"StopTalkPhone"}));
    butler.received.clear();
    DialogContainer level(&owner);
    level.Load("Dialogs.xml");
    level.StartDialog("One", "", 100);
    run(level, 3.25f);
    EXPECT_EQ(butler.received, (Calls{"StopTalkPhone"}));

    // Without a butler nobody is told, and nothing fails.
    ScriptCharacters::reset();
    level.StartDialog("One", "", 100);
    // Five seconds cover the phrase's 3.25 s and the one-second fade-out.
    run(level, 5.0f);
    EXPECT_FALSE(level.IsActive());
}

TEST_F(DialogTest, MissingWindowsAndUnknownDialoguesNeverLeaveTheOwnerWaiting)
{
    DialogContainer container(&owner);
    container.Load("Dialogs.xml");

    // Phrases whose layer or window is missing are skipped, reported once per dialogue.
    container.StartDialog("Lost", "", 20);
    EXPECT_EQ(log.count("no DialogWindow in the layer \"Nowhere\""), 1u);
    // The phrase for "Nowhere" doesn't hold its 3.04 s; the first update already moves on to the
    // next one.
    container.Update(0.25f);
    EXPECT_EQ(takeCalls(), (Calls{"Left:SetParam L5/L5 2"}));
    run(container, 2.0f);
    EXPECT_EQ(takeCalls(), (Calls{"Left:SetNoActive", "Left:Hide"}));
    EXPECT_EQ(log.count("no DialogWindow in the layer"), 1u) << "the window-less layer \"Bare\" is not reported again";
    // The skipped phrases are reported to the script as well, so a script that counts ended
    // phrases still sees all three.
    EXPECT_EQ(luatest::globalString("heard"), "KillTrainWindow L19;KillTrainWindow L5;KillTrainWindow L5;");
    run(container, 1.25f);
    EXPECT_EQ(owner.received.size(), 1u);

    // A dialogue without phrases ends at its first update.
    container.StartDialog("Empty", "", 20);
    // The first of the five updates ends the dialogue and the other four make up the one-second
    // fade-out.
    run(container, 1.25f);
    EXPECT_EQ(owner.received.size(), 2u);

    // An unknown name ends at once: the end function, then the owner.
    container.StartDialog("Nobody", "Ended", 20);
    EXPECT_FALSE(container.IsActive());
    EXPECT_EQ(owner.received.back(), "OnKillDialog after [KillTrainWindow L19;KillTrainWindow L5;KillTrainWindow L5;end;]");
    EXPECT_EQ(log.count("No dialogue \"Nobody\" to start"), 1u);

    // Layers deleted under a running dialogue are forgotten, not used.
    container.StartDialog("Three", "", 20);
    // This destroys the windows while the container is still in its first phrase. A window pointer
    // kept from the start would now dangle, and the mouse move, the draw and the updates below
    // would all run into it.
    Core::GUIManager::clear();
    takeCalls();
    container.MouseMove(IPoint(5, 5));
    container.Draw();
    run(container, 9.0f);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_FALSE(container.IsActive());
    // One message for each dialogue started in this test: "Lost", "Empty", "Nobody" and "Three".
    // Losing the windows doesn't keep the last one from closing.
    EXPECT_EQ(owner.received.size(), 4u);
}

TEST_F(DialogTest, TheShadeFollowsTheFadeAndCoversTheSideBarsOfAWideDisplay)
{
    DialogContainer container(&owner);
    container.Load("Dialogs.xml");
    // Draws one frame on the given device and returns only its quads. The rfind from position 0 is
    // a prefix test, which leaves out the device's other calls.
    const auto shadeQuads = [](Render::RecordingDevice& on, DialogContainer& dialogs) {
        on.clearCalls();
        dialogs.Draw();
        std::vector<std::string> quads;
        for (const std::string& call : on.callTexts())
            if (call.rfind("DrawQuad(", 0) == 0)
                quads.push_back(call);
        return quads;
    };
    container.StartDialog("Three", "", 200);
    container.Update(0.5f);
    // The third argument of StartDialog is the shade's full alpha. Half of 200 is 100, or 0x64, in
    // the top byte of a black colour.
    EXPECT_EQ(shadeQuads(device, container),
              (Calls{"DrawQuad(0 0 0, 800 0 0, 0 600 0, 800 600 0, 0x64000000, 0x64000000, 0x64000000, 0x64000000, 0, 1, 0, 1)"}))
        << "half way in, half the alpha";
    container.Update(0.75f);
    const Calls shown = shadeQuads(device, container);
    ASSERT_EQ(shown.size(), 1u);
    // 1.25 s of a one-second fade still gives 200, or 0xC8, so the fade stops at 1 instead of
    // growing to 250.
    EXPECT_NE(shown[0].find("0xC8000000"), std::string::npos) << shown[0];

    Render::RecordingDevice wide(800, 600, 1920, 1080, false);
    Render::device = &wide;
    const Calls bars = shadeQuads(wide, container);
    // The first quad is the shade over the 800 by 600 screen. The other two continue it by 208
    // units to the left and to the right.
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_NE(bars[1].find("-208 0 0, 0 0 0, -208 600 0, 0 600 0"), std::string::npos) << bars[1];
    EXPECT_NE(bars[2].find("800 0 0, 1008 0 0, 800 600 0, 1008 600 0"), std::string::npos) << bars[2];
    // The wide device is a local of this test, so the global goes back to the fixture's device
    // before the next draws.
    Render::device = &device;

    container.ResetDialog();
    container.Update(0.75f);
    const Calls fading = shadeQuads(device, container);
    ASSERT_EQ(fading.size(), 1u);
    // After 0.75 s of fading out a quarter is left: 200 times 0.25 is 50, or 0x32.
    EXPECT_NE(fading[0].find("0x32000000"), std::string::npos) << "a quarter of 200 left: " << fading[0];
    container.Update(0.3f);
    EXPECT_TRUE(shadeQuads(device, container).empty()) << "nothing is drawn once idle";
}
