// The more-games panel: its branding files and layouts, the icons' entrance and clicks, the
// switches that turn links and the try button off, and the random choice among an icon's links.
#include "Bonus/KuvoButton.h"
#include "Bonus/KuvoIcon.h"
#include "Bonus/MoreQuorvelGamesWidget.h"
#include "Bonus/RecordingOpener.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/Widgets/GameWidgetSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <filesystem>

using widgettest::declareTexture;

namespace {

// Layouts for three and for two icons; the icons enter from the left and the right.
const char* kPanelSettings = R"(<MoreGames>
  <Item type="KuvoTexture" textureId="mg_pic" yBound="2"/>
  <Item type="IfNoButtonTexture" textureId="mg_pic" yBound="1"/>
  <Item type="Banner"/>
  <Settings>
    <icons count="3"><icon x="10" y="10"/><icon x="20" y="20"/><icon x="30" y="30"/></icons>
    <icons count="2"><icon x="100" y="200" dir="right"/><icon x="400" y="200"/></icons>
  </Settings>
</MoreGames>)";

// Two games, the first with three links; "Gone" has no resources entry.
const char* kLinks = R"x(<links>
  <link name="First"><trackingLink value="https://example.com/a"/><trackingLink value="https://example.com/b"/>
    <trackingLink value="https://example.com/c"/></link>
  <link name="Second"><trackingLink value="javascript:alert(1)"/></link>
  <ButtonLink><trackingLink value="https://example.com/try"/></ButtonLink>
</links>)x";

// "Second" stands before "First" here, the reverse of the links file, so a test can tell which
// file sets the positions. "Unknown" has a picture but no link and must yield no icon. TryMoreBig
// pairs with the kind "Big" from the switches.
const char* kResources = R"(<resources>
  <link name="Second" mainTexture="mg_game.png"><Description><line font="">Two</line></Description></link>
  <link name="Unknown" mainTexture="mg_game.png"><Description><line font="">?</line></Description></link>
  <link name="First" mainTexture="mg_game.png"><Description><line font="">One</line></Description></link>
  <TryMoreBig x="0" y="0"><Textures normal="mg_game.png" active="mg_game.png" pressed="mg_game.png"/>
    <Description><line font="">Try</line></Description></TryMoreBig>
</resources>)";

// The panel is built but not initialised in SetUp, so a test can still change the files or
// switches before it sends "Init".
class MoreGamesTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        declareTexture("mg_pic", 100, 80);
        // Read from its path by each test, so written into each test's folder.
        texturetest::writePicture("mg_game.png", 100, 80, [](int, int) { return 0x4080C0u; }, nullptr);
        filetest::writeFile(MoreQuorvelGamesWidget::kSettingsFile, kPanelSettings);
        std::filesystem::create_directories("brand/advertisement");
        filetest::writeFile("brand/advertisement/kuvo_links.xml", kLinks);
        filetest::writeFile("brand/advertisement/kuvo_resources.xml", kResources);
        // The prefix ends in a backslash while the files above were written with forward slashes,
        // so the panel finds them only if it normalises the joined path.
        gameInfo.setGlobalString("screenbrandingPath", "brand\\");
        setSwitches(true, true, "Big");
        panel = gamewidgets::make<MoreQuorvelGamesWidget>("<MoreQuorvelGamesWidget name='MoreGames'/>");
    }
    void TearDown() override
    {
        // The panel goes before the base class takes its setup down. The settings below outlive a
        // test, so they are put back for the next one.
        panel.reset();
        gameInfo.setGlobalString("screenbrandingPath", "");
        setSwitches(true, true, "not_draw");
        GameWidgetTest::TearDown();
    }
    // The kind selects the try button's element: "Big" matches TryMoreBig, while "not_draw" asks
    // for no button.
    static void setSwitches(bool links, bool moreButton, const std::string& kind)
    {
        gameInfo.setGlobalBool("kuvo_links", links);
        gameInfo.SetMoreGames(moreButton);
        gameInfo.setGlobalString("kuvo_type", kind);
    }
    // Init, then the entrance played out.
    void show()
    {
        // Ten updates of 0.1 s give the entrance one second, enough for the delayed icons to reach
        // Shown, which the click tests rely on.
        panel->AcceptMessage(Message("Init"));
        panel->AcceptMessage(Message("Appear"));
        for (int frame = 0; frame < 10; ++frame)
            panel->Update(0.1f);
    }
    // The move comes first because it sets the hover; press and release at the same point then
    // make up one click.
    void clickAt(const IPoint& at)
    {
        panel->MouseMove(at);
        panel->MouseDown(at);
        panel->MouseUp(at);
    }

    bonustest::RecordingOpener opener;
    std::unique_ptr<MoreQuorvelGamesWidget> panel;
};

TEST_F(MoreGamesTest, TheBrandingPrefixAndNameAreJoinedByOneSeparatorAndDefaultAlike)
{
    // An empty prefix must give the default folder, a trailing backslash must not double the
    // separator, and a bare "brand" must gain one. Backslashes come out as forward slashes in both
    // parts.
    const std::pair<std::string, std::string> cases[] = {
        {"", "screenbranding/advertisement/kuvo_links.xml"},
        {"..\\screenbranding\\", "../screenbranding/advertisement/kuvo_links.xml"},
        {"brand", "brand/advertisement/kuvo_links.xml"},
    };
    for (const auto& [prefix, path] : cases) {
        gameInfo.setGlobalString("screenbrandingPath", prefix);
        EXPECT_EQ(MoreQuorvelGamesWidget::brandingFile("advertisement\\kuvo_links.xml"), path) << prefix;
    }
}

TEST_F(MoreGamesTest, IconsTakeTheLayoutForTheirCountInResourcesOrderAndUnconfiguredOnesAreDropped)
{
    // Replacing zero characters inserts the extra link just before ButtonLink. The position is
    // found in one temporary string and used in another, which works because both hold the same
    // text.
    filetest::writeFile("brand/advertisement/kuvo_links.xml",
                        std::string(kLinks).replace(std::string(kLinks).find("<ButtonLink>"), 0,
                                                    "<link name=\"Gone\"/>"));
    // Three links now: the layout for three; "Gone" has no picture and is dropped.
    panel->AcceptMessage(Message("Init"));
    // The count of links picks the layout before "Gone" is dropped. "Second" then takes (10, 10)
    // and "First" (20, 20), following the resources, while the icon list itself keeps the order of
    // the links file.
    ASSERT_EQ(panel->getIcons().size(), 2u);
    EXPECT_EQ(panel->getIcons()[0]->position, IPoint(20, 20)); // "First" came second in the resources
    EXPECT_EQ(panel->getIcons()[1]->position, IPoint(10, 10));

    filetest::writeFile("brand/advertisement/kuvo_links.xml", kLinks);
    // A repeated "Init" must rebuild the icons, not add to them: there are still two, now on the
    // two-icon layout.
    panel->AcceptMessage(Message("Init"));
    ASSERT_EQ(panel->getIcons().size(), 2u);
    EXPECT_EQ(panel->getIcons()[1]->position, IPoint(100, 200));
    EXPECT_FLOAT_EQ(panel->getIcons()[0]->delay, 0.1f);
    EXPECT_EQ(panel->getItems().size(), 2u); // the unknown type is skipped
}

TEST_F(MoreGamesTest, LinksOffStillHighlightsButOpensNothing)
{
    for (bool linksOn : {false, true}) {
        setSwitches(linksOn, true, "not_draw");
        show();
        opener.opened.clear();
        KuvoIcon& second = *panel->getIcons()[1]; // the first in the resources: at (100, 200)
        ASSERT_EQ(second.state, KuvoIcon::Shown);
        // The picture is 100 by 80, so an icon at (100, 200) has its centre at (150, 240), and the
        // one at (400, 200) at (450, 240).
        clickAt(IPoint(150, 240));
        EXPECT_TRUE(second.hovered);
        EXPECT_TRUE(opener.opened.empty()); // its only link is refused either way
        clickAt(IPoint(450, 240));
        EXPECT_EQ(opener.opened.size(), linksOn ? 1u : 0u) << linksOn;
        panel->AcceptMessage(Message("Release"));
    }
}

TEST_F(MoreGamesTest, TheTryButtonNeedsMoreButtonAndAnElementForItsKind)
{
    const struct
    {
        bool moreButton;
        std::string kind;
        bool built;
    } cases[] = {{true, "Big", true}, {false, "Big", false}, {true, "Small", false}, {true, "not_draw", false}};
    for (const auto& c : cases) {
        // A new widget for each row keeps a button built for an earlier row from hiding a failure.
        auto fresh = gamewidgets::make<MoreQuorvelGamesWidget>("<MoreQuorvelGamesWidget name='MoreGames'/>");
        setSwitches(true, c.moreButton, c.kind);
        fresh->AcceptMessage(Message("Init"));
        EXPECT_EQ(fresh->getTryButton() != nullptr, c.built) << c.kind << c.moreButton;
        // Without a button the kind must read "not_draw", even where the setting says "Big" or
        // "Small".
        EXPECT_EQ(fresh->getTryKind() == "not_draw", !c.built) << c.kind << c.moreButton;
        fresh->Draw();
    }
}

TEST_F(MoreGamesTest, AnIconsLinksAreEquallyLikelyAndAPressReleasedOutsideOpensNothing)
{
    show();
    // A fixed seed makes the counts repeatable. Of 3000 clicks each link expects 1000 with a
    // standard deviation of about 26, so the tolerance of 100 is nearly four deviations.
    math::srand(7);
    std::map<std::string, int> counts;
    for (int click = 0; click < 3000; ++click) {
        opener.opened.clear();
        clickAt(IPoint(450, 240));
        ASSERT_EQ(opener.opened.size(), 1u);
        ++counts[opener.opened[0]];
    }
    for (const char* link : {"https://example.com/a", "https://example.com/b", "https://example.com/c"})
        EXPECT_NEAR(counts[link], 1000, 100) << link;

    opener.opened.clear();
    // The press lands on "First" but the release does not. Nothing may open, and the pressed state
    // must still be cleared.
    panel->MouseMove(IPoint(450, 240));
    panel->MouseDown(IPoint(450, 240));
    panel->MouseMove(IPoint(5, 5));
    panel->MouseUp(IPoint(5, 5));
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_FALSE(panel->getIcons()[0]->pressed);
}

} // namespace
