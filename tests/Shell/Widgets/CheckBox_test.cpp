// The game's check box: the messages of clicks and double clicks, a press that leaves before the
// release, the script commands and the state they leave, and a box whose pictures are missing.
#include "GameWidgetSupport.h"
#include "Shell/Widgets/CheckBox.h"
#include "Support/FileTestSupport.h"

using gamewidgets::make;
using widgettest::declareTexture;
using widgettest::takeMessages;

namespace {

class GameCheckBoxTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        declareTexture("gc_box", 20, 20);
        declareTexture("gc_box_on", 20, 20);
        declareTexture("gc_tick", 20, 20);
        declareTexture("gc_tick_on", 20, 20);
    }

    std::unique_ptr<CheckBox> box(const std::string& state = "")
    {
        return make<CheckBox>("<CheckBoxGrendow name='full' " + state
                              + "><position x='100' y='100'/><text id='NoSuchText' x='30' y='5'/>"
                                "<texture tickNormal='gc_tick' tickActive='gc_tick_on' boxNormal='gc_box' "
                                "boxActive='gc_box_on'/></CheckBoxGrendow>");
    }

    const IPoint over {110, 110};
    const IPoint away {300, 300};
};

TEST_F(GameCheckBoxTest, AClickPostsDownThenPressWithTheNewState)
{
    auto b = box();
    EXPECT_FALSE(b->isChecked());
    b->MouseMove(over);
    EXPECT_TRUE(b->isHovered());
    EXPECT_EQ(b->getBoxSprite()->getQueue().back().texture->id, "gc_box_on"); // the active look fades in
    EXPECT_TRUE(b->MouseDown(over));
    b->MouseUp(over);
    EXPECT_TRUE(b->isChecked());
    b->MouseDown(over);
    b->MouseUp(over);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{"full down", "full press #1", "full down", "full press"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"ButtonOnMouse", "ButtonClick", "ButtonClick"}));

    // A double click is the second press of a pair: a whole click of its own, so the pair leaves
    // the state as it was.
    b->MouseDown(over);
    b->MouseUp(over);
    b->MouseDoubleClick(over);
    b->MouseUp(over);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{"full down", "full press #1", "full down", "full press"}));

    // Pressed, then the pointer leaves before the release: no toggle.
    b->MouseDown(over);
    b->MouseMove(away);
    b->MouseUp(away);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"full down"});

    // Not under the pointer: nothing at all.
    EXPECT_FALSE(b->MouseDown(away));
    b->MouseUp(away);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(GameCheckBoxTest, ScriptCommandsSetTheStateSilently)
{
    struct Case
    {
        Message command;
        std::string state;
    };
    auto b = box("default='true'");
    EXPECT_EQ(b->QueryState(Message("GetState")).getData(), "1");
    const Case cases[] = {{Message("SetState", "0"), "0"}, {Message("SetState", "2"), "1"},
                          {Message("SetState", "-3"), "0"}, {Message("Switch"), "1"},
                          {Message("SetState", "x"), "0"},  {Message("Switch"), "1"},
                          {Message("Other", "0"), "1"}};
    for (const Case& c : cases)
    {
        b->AcceptMessage(c.command);
        EXPECT_EQ(b->QueryState(Message("GetState")).getData(), c.state)
            << c.command.getPublisher() << " " << c.command.getData();
    }
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(b->QueryState(Message("GetState")).getPublisher(), "full");
    EXPECT_EQ(b->QueryState(Message("Other")).getPublisher(), "");
    EXPECT_FALSE(box("default='True'")->isChecked()); // only exactly "true"
}

TEST_F(GameCheckBoxTest, MissingPicturesAreLoggedAndTheBoxIsInert)
{
    filetest::LogCapture log {folder.path() / "log.html"};
    auto b = make<CheckBox>("<CheckBoxGrendow name='bare'><text x='1'/></CheckBoxGrendow>");
    EXPECT_NE(log.text().find("needs a \"texture\" element"), std::string::npos);
    EXPECT_NE(log.text().find("has no \"id\""), std::string::npos);
    b->MouseMove(IPoint(1, 1));
    EXPECT_FALSE(b->MouseDown(IPoint(1, 1)));
    b->Update(0.1f);
    b->Draw();
    EXPECT_TRUE(takeMessages().empty());
}

} // namespace
