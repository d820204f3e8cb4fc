// The shop's sliding panels: the eased slide with its linear fade and its end message, the moves
// that do not start, the panel without duration, wide-screen-only pictures, the buttons of each
// type and the disabled eye button, and damaged panel elements.
#include "Shop/EyeButton.h"
#include "Shop/ShopPanelSet.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace {

// Builds ShopPanelSet objects from small XML strings and watches them from outside: state name,
// position, recorded draw calls, and messages that reach a receiver or the queue. Time passes only
// through Update, so a test calls Move, feeds slices of seconds, then reads the result. The
// fixture's path makes the numbers easy to follow: y 600 is the "in" end, y 700 the "out" end, and
// a slide takes one second unless the test gives another time. The last test leaves the strings
// and loads the real settings and resource files from the test data folder.
struct Receiver : GUI::Widget {
    Receiver() : GUI::Widget("receiver") {}
    // Keeps only the publisher, in order of arrival, so a comparison with the list checks both the
    // number of messages and their order.
    void AcceptMessage(const Message& message) override { got.push_back(message.getPublisher()); }
    std::vector<std::string> got;
};

class ShopPanels : public widgettest::WidgetFixture
{
protected:
    // The pictures are declared before a panel names them. Their sizes matter to the mouse tests:
    // panel_wide, 30 wide and placed at x -20, ends at x 10.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        widgettest::declareTexture("panel_back", 100, 40);
        widgettest::declareTexture("panel_wide", 30, 30);
        widgettest::declareTexture("panel_btn", 20, 10);
        widgettest::declareTexture("panel_btn_off", 20, 10);
    }

    // Wraps the inner elements in a Panel with the two-key path. The fixture keeps the parsed
    // document, and a second call replaces it, so a test should be done with its first panel by
    // then.
    std::unique_ptr<ShopPanelSet> panel(const std::string& inner, const std::string& time = "1",
                                        const std::string& state = "in")
    {
        document = std::make_unique<Xml::TiXmlDocument>();
        const std::string text = "<Panel time='" + time + "' state='" + state
                                 + "'><path><key time='0' x='0' y='600'/><key time='1' x='0' y='700'/></path>"
                                 + inner + "</Panel>";
        document->Parse(text.c_str());
        return std::make_unique<ShopPanelSet>(&owner, document->RootElement(), &registry, "test");
    }

    // The colour of the first quad drawn by a draw of the panel.
    std::string firstQuadColour(ShopPanelSet& p)
    {
        // Earlier calls are dropped, so the first quad found below belongs to this draw.
        device.clearCalls();
        p.Draw();
        for (const std::string& call : device.callTexts())
            if (call.rfind("DrawQuad(", 0) == 0) {
                // The colour is the first hexadecimal number in the call's text: "0x" and eight
                // digits make the ten characters taken, with alpha in the first two digits.
                const size_t at = call.find("0x");
                return call.substr(at, 10);
            }
        // Without a quad the result is empty, so a comparison with a colour fails.
        return "";
    }

    Receiver owner;
    // Filled by buttons of type 'withblick' under their names; 'simple' and 'eye' buttons do not
    // appear in it.
    HandButtonWithBlick::Registry registry;
    // The panel receives a raw pointer into this tree, so the tree has to outlive the helper that
    // parsed it.
    std::unique_ptr<Xml::TiXmlDocument> document;
};

const char* const kPicture = "<Textures><Texture texture='panel_back' x='10' y='5'/></Textures>";

} // namespace

TEST_F(ShopPanels, SlidesOutEasedFadesLinearlyAndReportsInTheUpdateThatArrives)
{
    auto p = panel(kPicture);
    EXPECT_EQ(p->GetStateName(), "in");
    EXPECT_FLOAT_EQ(p->GetPosition("").y, 600.0f);
    Receiver receiver;
    const Message done("End move");
    EXPECT_TRUE(p->Move("out", &done, &receiver));
    EXPECT_EQ(p->GetStateName(), "go out");

    p->Update(0.1f);
    // Eased: slower than linear at the start.
    EXPECT_GT(p->GetPosition("").y, 600.0f);
    // A linear slide would be at 610 after a tenth of the second.
    EXPECT_LT(p->GetPosition("").y, 605.0f);
    p->Update(0.15f);
    // 0.1 + 0.15 seconds of one leave 0.75, and 0.75 × 255 = 191.25 is cut to 191, which is BF.
    EXPECT_EQ(firstQuadColour(*p), "0xBFFFFFFF"); // alpha 0.75, linear
    p->Update(0.25f);
    // At half the time the eased curve meets the linear one, hence the middle of 600 and 700.
    EXPECT_NEAR(p->GetPosition("").y, 650.0f, 1e-3);
    // The sum is now 0.99 seconds, just short of the end, so a message sent too early would show
    // here.
    p->Update(0.49f);
    EXPECT_TRUE(receiver.got.empty());
    p->Update(0.01f);
    EXPECT_EQ(receiver.got, (std::vector<std::string> {"End move"}));
    EXPECT_EQ(p->GetStateName(), "out");
    EXPECT_FLOAT_EQ(p->GetPosition("").y, 700.0f);
    // A receiver given to Move gets the message in place of the panel's owner.
    EXPECT_TRUE(owner.got.empty());
    // Out: neither drawn nor updated further; no second message.
    device.clearCalls();
    p->Draw();
    EXPECT_TRUE(device.calls().empty());
    p->Update(1.0f);
    EXPECT_EQ(receiver.got.size(), 1u);
    EXPECT_TRUE(widgettest::takeMessages().empty());
}

TEST_F(ShopPanels, WhichMovesStartAndFromWhere)
{
    auto p = panel(kPicture);
    // "inIfNeed" on a panel that is in: no move.
    EXPECT_FALSE(p->Move("inIfNeed"));
    EXPECT_EQ(p->GetStateName(), "in");
    // An unknown move name is refused.
    EXPECT_FALSE(p->Move("sideways"));

    // Half way out, "in" starts again from the out end.
    p->Move("out");
    p->Update(0.5f);
    EXPECT_TRUE(p->Move("in"));
    // Progress counts from 0 at the "in" end to 1 at the "out" end, so "in" has thrown away the
    // 0.5 reached and will run the full way back.
    EXPECT_FLOAT_EQ(p->GetProgress(), 1.0f);
    // An update of no length sets the position from the new progress without advancing it.
    p->Update(0.0f);
    EXPECT_FLOAT_EQ(p->GetPosition("").y, 700.0f);

    // Half way in, "inIfNeed" goes on from there.
    p->Update(0.5f);
    EXPECT_TRUE(p->Move("inIfNeed"));
    EXPECT_FLOAT_EQ(p->GetProgress(), 0.5f);
    // Only half the way was left, so half a second completes the move; a restart would still be
    // under way.
    p->Update(0.5f);
    EXPECT_EQ(p->GetStateName(), "in");

    // Without a receiver the message goes to the queue.
    const Message arrived("panel arrived");
    p->Move("out", &arrived);
    p->Update(1.0f);
    // The text puts a space after the publisher, and this message carries nothing behind it.
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"panel arrived "}));
}

TEST_F(ShopPanels, AnOutMoveOfAnOutPanelReportsOnceWithTheNextCompletedMove)
{
    auto p = panel(kPicture, "1", "out");
    Receiver receiver;
    const Message early("early");
    // The refused move still leaves its message and receiver with the panel. Time alone does not
    // deliver them, since nothing is sliding.
    EXPECT_FALSE(p->Move("out", &early, &receiver));
    p->Update(5.0f);
    EXPECT_TRUE(receiver.got.empty());
    // The next move brings no message of its own: the kept one comes when it ends, once.
    EXPECT_TRUE(p->Move("in"));
    p->Update(0.5f);
    EXPECT_TRUE(receiver.got.empty());
    p->Update(0.5f);
    EXPECT_EQ(receiver.got, (std::vector<std::string> {"early"}));
    p->Move("out");
    p->Update(1.0f);
    // Delivery used the kept message up, so this second completed move reports nothing.
    EXPECT_EQ(receiver.got.size(), 1u);
    // A move with a message of its own replaces a kept one.
    p->Move("out", &early, &receiver);
    const Message late("late");
    // "early" was kept again by the refused move above; had it not been replaced, it would appear
    // twice in the list.
    p->Move("in", &late, &receiver);
    p->Update(1.0f);
    EXPECT_EQ(receiver.got, (std::vector<std::string> {"early", "late"}));
}

TEST_F(ShopPanels, APanelWithoutDurationSwitchesAtOnceAtThePathEnds)
{
    // So short a time counts as no duration: Move itself changes the state, sets the position and
    // sends the message before it returns, with no Update between.
    auto p = panel(kPicture, "0.00001", "in");
    Receiver receiver;
    const Message done("End move");
    EXPECT_TRUE(p->Move("out", &done, &receiver));
    EXPECT_EQ(receiver.got, (std::vector<std::string> {"End move"}));
    EXPECT_EQ(p->GetStateName(), "out");
    EXPECT_FLOAT_EQ(p->GetPosition("").y, 700.0f);
    // Already out: the message still comes, the move did not change anything.
    EXPECT_FALSE(p->Move("out", &done, &receiver));
    EXPECT_EQ(receiver.got.size(), 2u);
    EXPECT_TRUE(p->Move("in"));
    p->Update(0.1f);
    EXPECT_FLOAT_EQ(p->GetPosition("").y, 600.0f);
    // The jump back to "in" also restores full alpha; no part of the fade is left over.
    EXPECT_EQ(firstQuadColour(*p), "0xFFFFFFFF");
    EXPECT_FLOAT_EQ(p->GetProgress(), 0.0f);
}

TEST_F(ShopPanels, AWideScreenPictureIsNotDrawnOnAFourByThreeDisplayButStillTakesTheMouse)
{
    auto p = panel("<Textures><Texture texture='panel_wide' x='-20' y='0' drawOnlyIfWideScreen='true'/>"
                   "</Textures>");
    device.clearCalls();
    p->Draw();
    const std::vector<std::string> calls = device.callTexts();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("DrawQuad", 0) == 0; }),
              0);
    bool handled = false;
    p->MouseMove(IPoint(-10, 610), &handled); // panel at (0, 600), picture from x −20
    EXPECT_TRUE(p->IsHovered());
    EXPECT_TRUE(handled);
    // The press is taken because the move before it set the hover, although the picture was never
    // drawn.
    EXPECT_TRUE(p->MouseDown(IPoint(-10, 610)));
    // The out parameter may be null. x 50 lies beyond the picture's right edge at 10, so the hover
    // ends.
    p->MouseMove(IPoint(50, 610), nullptr);
    EXPECT_FALSE(p->IsHovered());
}

TEST_F(ShopPanels, ButtonsOfEachKindAndADisabledEyeButtonThatSendsNothing)
{
    // Only the disabled look has a picture of its own, which lets the test tell it from the other
    // three.
    const std::string textures = "<texture normal='panel_btn' active='panel_btn' pressed='panel_btn' "
                                 "disable='panel_btn_off'/>";
    auto p = panel("<button type='simple' name='Back'><position x='20' y='10'/>" + textures
                   + "</button><button type='withblick' name='Design'><position x='60' y='10'/>" + textures
                   + "</button><button type='eye' name='left'><position x='100' y='10'/>" + textures + "</button>");
    ASSERT_EQ(p->GetButtons().size(), 3u);
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.count("Design"), 1u);
    // The cast proves that type 'eye' makes an EyeButton and not a plain button.
    auto* eye = dynamic_cast<EyeButton*>(p->FindButton("left"));
    ASSERT_NE(eye, nullptr);
    // Buttons belong to the panel's owner, not to the panel.
    EXPECT_EQ(p->FindButton("Design")->owner, &owner);

    p->Draw();
    const IPoint onEye(100, 610);
    eye->Disable();
    p->MouseMove(onEye, nullptr);
    EXPECT_FALSE(p->MouseDown(onEye));
    p->MouseUp(onEye);
    EXPECT_TRUE(widgettest::takeMessages().empty());
    // Declaring a known id again gives the same texture, so the pointers can be compared.
    EXPECT_EQ(eye->shownTexture(), widgettest::declareTexture("panel_btn_off", 20, 10));

    eye->Enable();
    p->MouseMove(onEye, nullptr);
    EXPECT_TRUE(p->MouseDown(onEye));
    p->MouseUp(onEye);
    // The release sends "press" before "up".
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"left down", "left press", "left up"}));

    // Leaving the "in" state takes the hover from the buttons.
    p->MouseMove(onEye, nullptr);
    p->Move("out");
    // The mouse has not left the button; the hover goes because the panel's state is now "go out".
    p->MouseMove(onEye, nullptr);
    EXPECT_FALSE(eye->hovered);
}

TEST_F(ShopPanels, DamagedPanelElementsAreLoggedAndLeaveAWorkingPanel)
{
    // The capture comes first because a panel logs its faults while it is being built.
    filetest::LogCapture log(folder.path() / "log.htm");
    ShopPanelSet missing(&owner, nullptr, &registry, "MoneyPanel");
    // Without an element there is no state to read, and the panel starts as "out".
    EXPECT_EQ(missing.GetStateName(), "out");
    // It still slides (with nothing to show) and reports, so that its owner's count of moves holds.
    const Message done("End move");
    EXPECT_TRUE(missing.Move("in", &done, &owner));
    missing.Update(1.0f);
    EXPECT_EQ(owner.got, (std::vector<std::string> {"End move"}));
    device.clearCalls();
    missing.Draw();
    for (const std::string& call : device.callTexts())
        EXPECT_NE(call.rfind("DrawQuad", 0), 0u) << call;
    EXPECT_FALSE(missing.MouseDown(IPoint(0, 0)));

    // Three faults at once: an unknown button type, which yields no button; a button with
    // undeclared pictures, which exists but takes neither hover nor press; and an unknown text id.
    auto p = panel("<button type='round' name='odd'/><button type='simple' name='blank'><position x='5' y='5'/>"
                   "<texture normal='no_such_picture' active='no_such_picture' pressed='no_such_picture'/></button>"
                   "<Text name='NoSuchTextId'/>");
    ASSERT_EQ(p->GetButtons().size(), 1u);
    p->Draw();
    p->MouseMove(IPoint(5, 605), nullptr);
    EXPECT_FALSE(p->FindButton("blank")->hovered);
    EXPECT_FALSE(p->MouseDown(IPoint(5, 605)));
    const std::string text = log.text();
    EXPECT_NE(text.find("the panel element is missing"), std::string::npos);
    EXPECT_NE(text.find("round"), std::string::npos) << text;
    EXPECT_NE(text.find("no_such_picture"), std::string::npos);
    EXPECT_NE(text.find("NoSuchTextId"), std::string::npos);
}

// A place beyond any screen (here one a float cannot hold) would make a corner no pixel has.
TEST_F(ShopPanels, PathKeysOutOfRangeAreLeftOut)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    document = std::make_unique<Xml::TiXmlDocument>();
    // The first key fails by its x and the second by its time, which makes two log lines. The
    // third stays as the whole path.
    document->Parse("<Panel time='1' state='in'><path><key time='0' x='1e60' y='9'/><key time='1e60' x='5' y='9'/>"
                    "<key time='0' x='5' y='9'/></path></Panel>");
    ShopPanelSet p(&owner, document->RootElement(), &registry, "test");
    p.SetState("in");
    p.MouseMove(IPoint(5, 5), nullptr);
    EXPECT_EQ(log.count("a path key that is not a number or is out of range is left out"), 2u) << log.text();
}

TEST_F(ShopPanels, TheShippedSettingsHoldEveryPanelWithItsButtonsAndDeclaredPictures)
{
    Xml::TiXmlDocument settings;
    ASSERT_TRUE(settings.LoadFile(std::string(QD_TEST_DATA_DIR) + "/Shop_Settings.xml"));
    Xml::TiXmlDocument resources;
    ASSERT_TRUE(resources.LoadFile(std::string(QD_TEST_DATA_DIR) + "/resources/shop.xml"));
    // Maps each texture id to its file: the group's basePath followed by the texture's own path.
    std::map<std::string, std::string> declared;
    for (const TiXmlElement* group = resources.RootElement()->FirstChildElement("Textures"); group;
         group = group->NextSiblingElement("Textures"))
        for (const TiXmlElement* t = group->FirstChildElement("texture"); t; t = t->NextSiblingElement("texture"))
            declared[t->Attribute("id")] = std::string(group->Attribute("basePath")) + t->Attribute("path");

    const char* const names[] = {"ExtrasPanel", "MorePanel", "MainMenuPanel", "UsersPanel", "BannerPanel",
                                 "MenuPanel", "MoneyPanel", "ShopPanel", "ShopPanelLeft", "EndGamePanel",
                                 "ShopPanelRight", "ShopPanelRight2", "SkipHistoryPanel", "QuestPanel",
                                 "QuestLeftPanel", "QuestRightPanel", "designPanel"};
    // Declared after both documents, so the panels are destroyed before the elements they were
    // built from.
    std::map<std::string, std::unique_ptr<ShopPanelSet>> panels;
    for (const char* name : names) {
        const TiXmlElement* element = settings.RootElement()->FirstChildElement(name);
        ASSERT_NE(element, nullptr) << name;
        panels[name] = std::make_unique<ShopPanelSet>(&owner, element, &registry, name);
    }
    EXPECT_NE(panels["ShopPanelLeft"]->FindButton("Design"), nullptr);
    EXPECT_NE(panels["ShopPanelLeft"]->FindButton("Back"), nullptr);
    EXPECT_NE(panels["MenuPanel"]->FindButton("Hint"), nullptr);
    EXPECT_NE(panels["MoneyPanel"]->FindButton("Eye"), nullptr);
    EXPECT_NE(dynamic_cast<EyeButton*>(panels["designPanel"]->FindButton("left")), nullptr);
    EXPECT_NE(dynamic_cast<EyeButton*>(panels["designPanel"]->FindButton("right")), nullptr);
    EXPECT_EQ(registry.count("Design"), 1u);
    // The design panel's "left" button is an eye button, so it must not enter the registry.
    EXPECT_EQ(registry.count("left"), 0u);
    ASSERT_NE(settings.RootElement()->FirstChildElement("Begunok"), nullptr);

    // Every picture named in the settings is declared, and its file is there.
    bool wideOnly = false;
    // Held in a std::function so that it can call itself for the children. A failed ASSERT leaves
    // only the current call: that element's children are skipped, while its siblings are still
    // visited.
    std::function<void(const TiXmlElement*)> visit = [&](const TiXmlElement* e) {
        for (const char* attribute : {"texture", "normal", "active", "pressed", "disable"})
            if (const char* id = e->Attribute(attribute)) {
                // Has to come before declared[id], which would add an empty path for an unknown
                // id; the check below would then look at the data folder itself and pass.
                ASSERT_EQ(declared.count(id), 1u) << id;
                EXPECT_TRUE(std::filesystem::exists(std::string(QD_TEST_DATA_DIR) + "/" + declared[id])) << id;
            }
        // Only the attribute's presence counts; its value is not read.
        if (e->Attribute("drawOnlyIfWideScreen"))
            wideOnly = true;
        for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
            visit(child);
    };
    visit(settings.RootElement());
    EXPECT_TRUE(wideOnly);
    // Asked for by name, whether or not an attribute in the settings mentions them.
    for (const char* id : {"HintMarket", "HintMarketTriangle", "QuestTooltipTexture", "DesignLock", "DesignLock2"})
        EXPECT_EQ(declared.count(id), 1u) << id;
}
