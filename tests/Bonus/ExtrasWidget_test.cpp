// The extras screen: what its settings make, the drawing order of its pictures, reloads, the icons'
// glow, their clicks and the opening of their folders through the shell's opener.
#include "Bonus/ExtrasIcon.h"
#include "Bonus/ExtrasItem.h"
#include "Bonus/ExtrasWidget.h"
#include "Bonus/RecordingOpener.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/Widgets/GameWidgetSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using widgettest::declareTexture;
using widgettest::takeMessages;

namespace {

// Three pictures (two on one yBound), a decorative item, an unknown type and two icons.
const char* kExtrasSettings = R"(<Extras>
  <Item type="ExtrasTexture" textureId="ex_pic" x="1" y="0" yBound="20"/>
  <Item type="ExtrasTexture" textureId="ex_pic" x="2" y="0" yBound="10"/>
  <Item type="ExtrasTexture" textureId="ex_pic" x="3" y="0" yBound="20"/>
  <Item type="ExtrasItem" x="4" yBound="10"/>
  <Item type="Sparkles" x="5"/>
  <Item type="ExtrasIcon" name="Wallpapers" tex="ex_icon" texRamka="ex_frame" x="100" y="100"/>
  <Item type="ExtrasIcon" name="Soundtracks" tex="ex_icon" texRamka="ex_frame" x="300" y="100"/>
  <LinkSettings>
    <Link name="Wallpapers" path="Extras\Wallpapers"/>
    <Link name="Soundtracks" path="..\..\bin"/>
  </LinkSettings>
</Extras>)";

class ExtrasWidgetTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        declareTexture("ex_pic", 10, 10);
        declareTexture("ex_icon", 50, 40);
        declareTexture("ex_frame", 50, 40);
        filetest::writeFile(ExtrasWidget::kSettingsFile, kExtrasSettings);
        extras = gamewidgets::make<ExtrasWidget>("<ExtrasWidget name='Extras'/>");
        // Building the widget reads nothing yet; the items, icons and links come with "Init", so
        // the file is written before it.
        extras->AcceptMessage(Message("Init"));
    }

    std::vector<int> itemXs() const
    {
        // The x values in the settings are all different, so they serve as the items' identities
        // and show their order.
        std::vector<int> xs;
        for (const auto& item : extras->getItems())
            xs.push_back(item->x);
        return xs;
    }

    GameInfo state;
    // Stands in for the system's opener and notes the addresses it is given, so no real folder
    // window opens during the tests.
    bonustest::RecordingOpener opener;
    std::unique_ptr<ExtrasWidget> extras;
};

TEST_F(ExtrasWidgetTest, InitBuildsKnownItemsAndDrawsThemByYBoundKeepingFileOrderOnTies)
{
    EXPECT_EQ(itemXs(), (std::vector<int>{1, 2, 3, 4})); // the unknown type is skipped
    ASSERT_EQ(extras->getIcons().size(), 2u);
    EXPECT_EQ(extras->getIcons()[1]->name, "Soundtracks");
    // The settings name no back button; the screen makes it by itself.
    EXPECT_NE(extras->getBackButton(), nullptr);
    extras->Draw();
    // Draw sorts the list itself, so the new order can be read from getItems. The yBounds are 20,
    // 10, 20, 10 for x = 1 to 4: the tens, 2 and 4, come first, then 1 and 3. The sort has to be
    // stable, or pictures with equal yBound could change places between frames.
    EXPECT_EQ(itemXs(), (std::vector<int>{2, 4, 1, 3}));
    extras->Draw();
    EXPECT_EQ(itemXs(), (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(ExtrasWidgetTest, ASecondInitRebuildsWithoutDuplicatesAndKeepsLinksItDoesNotName)
{
    filetest::writeFile(ExtrasWidget::kSettingsFile,
                        R"(<Extras><Item type="ExtrasItem"/><LinkSettings><Link name="Screensaver" path="Saver"/>
                           <Link name="Wallpapers" path="Other"/></LinkSettings></Extras>)");
    extras->AcceptMessage(Message("Init"));
    // Items and icons are replaced by what the new file holds, while links are merged by name:
    // "Wallpapers" is overwritten, "Soundtracks" stays from the first file and "Screensaver" is
    // added.
    EXPECT_EQ(extras->getItems().size(), 1u);
    EXPECT_TRUE(extras->getIcons().empty());
    const std::map<std::string, std::string> links = {
        {"Screensaver", "Saver"}, {"Soundtracks", "..\\..\\bin"}, {"Wallpapers", "Other"}};
    EXPECT_EQ(extras->getLinks(), links);

    // A broken or missing file leaves the screen as it was.
    filetest::writeFile(ExtrasWidget::kSettingsFile, "<Extras><Item");
    extras->AcceptMessage(Message("Init"));
    std::filesystem::remove(ExtrasWidget::kSettingsFile);
    extras->AcceptMessage(Message("Init"));
    EXPECT_EQ(extras->getItems().size(), 1u);
    EXPECT_EQ(extras->getLinks(), links);
}

TEST_F(ExtrasWidgetTest, TheGlowGrowsToFullIn015SecondsFallsBackAndFreezesWhilePaused)
{
    ExtrasIcon& icon = *extras->getIcons()[0];
    extras->MouseMove(IPoint(120, 120));
    ASSERT_TRUE(icon.hovered);
    EXPECT_EQ(sounds, std::vector<std::string>{"ButtonOnMouse"});
    // Three steps of 0.05 s make the 0.15 s to full size: scale 1.05 and glow 0.5.
    for (int frame = 0; frame < 3; ++frame)
        extras->Update(0.05f);
    EXPECT_FLOAT_EQ(icon.Scale(), 1.05f);
    EXPECT_FLOAT_EQ(icon.GlowAlpha(), 0.5f);
    extras->Update(0.05f); // held at full
    EXPECT_FLOAT_EQ(icon.Scale(), 1.05f);

    // The pointer leaves before the pause, so the icon is due to shrink; the pause alone holds it
    // at full.
    extras->MouseMove(IPoint(10, 500));
    extras->AcceptMessage(Message("StartPause"));
    extras->Update(0.1f);
    EXPECT_FLOAT_EQ(icon.GlowAlpha(), 0.5f); // the hover state changed, the size did not
    EXPECT_FALSE(icon.hovered);
    extras->AcceptMessage(Message("EndPause"));
    for (int frame = 0; frame < 3; ++frame)
        extras->Update(0.05f);
    // Adding and then subtracting steps in float may leave a tiny remainder, hence the tolerance.
    EXPECT_NEAR(icon.Scale(), 1.0f, 1e-5f);
    EXPECT_NEAR(icon.GlowAlpha(), 0.0f, 1e-5f);
}

TEST_F(ExtrasWidgetTest, AClickOnAnIconPostsItsNameButAPressReleasedOutsidePostsNothing)
{
    extras->MouseMove(IPoint(120, 120));
    EXPECT_TRUE(extras->MouseDown(IPoint(120, 120)));
    // The move off the icon comes before the release, as with a real mouse. The release must still
    // clear `pressed`, or the icon would stay held down.
    extras->MouseMove(IPoint(10, 500));
    extras->MouseUp(IPoint(10, 500));
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_FALSE(extras->getIcons()[0]->pressed);

    extras->MouseMove(IPoint(320, 120));
    extras->MouseDown(IPoint(320, 120));
    extras->MouseUp(IPoint(320, 120));
    // The icon only reports its name with "press"; the folder opens when the same pair comes back
    // as a message, as the next test sends it.
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"Soundtracks press"});
    EXPECT_TRUE(opener.opened.empty()); // opening waits for the script's answer
}

TEST_F(ExtrasWidgetTest, TheScriptsPressOpensTheLinkedFolderAsOneAddressAndRefusesOneOutside)
{
    std::filesystem::create_directories("Extras/Wallpapers");
    // The expected address is absolute: the current folder, then the link's path with its
    // backslash turned into a slash.
    const std::string address = "file://" + std::filesystem::current_path().string() + "/Extras/Wallpapers";
    extras->AcceptMessage(Message("Wallpapers", "press"));
    extras->AcceptMessage(Message("Wallpapers", "up"));      // only "press" opens
    // The path "..\..\bin" climbs two levels above the current folder, and such a link is not
    // passed to the opener.
    extras->AcceptMessage(Message("Soundtracks", "press"));  // leaves the data folder
    extras->AcceptMessage(Message("Screensaver", "press"));  // no link of that name
    EXPECT_EQ(opener.opened, std::vector<std::string>{address});
}

TEST_F(ExtrasWidgetTest, TheDeveloperKeyRReloadsOnlyInDeveloperMode)
{
    // The new file has one item against the four already loaded, so the count tells whether a
    // reload took place.
    filetest::writeFile(ExtrasWidget::kSettingsFile, R"(<Extras><Item type="ExtrasItem"/></Extras>)");
    extras->AcceptMessage(Message("KeyPress", "114"));
    EXPECT_EQ(extras->getItems().size(), 4u);
    state.setGlobalBool("DevMode", true);
    // 115 is the code of "s", the key next to "r" in the alphabet: developer mode alone does not
    // reload, the key must match too.
    extras->AcceptMessage(Message("KeyPress", "115"));
    EXPECT_EQ(extras->getItems().size(), 4u);
    extras->AcceptMessage(Message("KeyPress", "114"));
    EXPECT_EQ(extras->getItems().size(), 1u);
    extras->Draw(); // with the memory line
}

} // namespace
