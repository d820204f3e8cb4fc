// The help overlay: the darkening around its cut-outs, the steps' layout and pop, and the window's
// show, click, hide and hidden cycle with the messages it posts.
#include "Quests/FadeTexture.h"
#include "Quests/HelpWindow.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/Widgets/GameWidgetSupport.h"
#include "Support/RichTextSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using widgettest::declareTexture;
using widgettest::takeMessages;

namespace {

// Checks a help window, its darkening and its steps with textures of known size and a font of
// fixed glyph width, so the expected coordinates can be worked out by hand. Settings are built as
// XML text and go in either directly through ReadSettings or through the settings file and a
// message. Time passes only through Update, so a test decides how far a fade or pop has come.
// Posted messages are compared as a list, and taking them empties the list for the next check.
constexpr const char* kHelpLayer = "ShopHelp";

// A settings file for the test layer: the steps and the rectangles given, after a layer of another name.
std::string helpSettings(const std::string& windowContent)
{
    // The other layer comes first and has a step of its own, so a reader that took the first layer
    // it met would return the wrong content.
    return std::string("<Help><Layer name='Other'><Controls><HelpWindow><HelpFade textId='Ten'/></HelpWindow>")
           + "</Controls></Layer><Layer name='" + kHelpLayer + "'><Controls><HelpWindow>" + windowContent
           + "</HelpWindow></Controls></Layer></Help>";
}

// SetUp names the window's layer but loads no settings and shows nothing; each test feeds in the
// content it needs.
class HelpWindowTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        // Ten glyphs of 10: a text 100 wide and 10 high.
        richtext::makeMonoFont("helpmono", 10, 10, 10);
        Core::ResourceManagerImpl::instance().addText({"Ten", "font=helpmono", "ABCDEFGHIJ"});
        declareTexture("help_cut", 200, 150);
        declareTexture("help_up", 40, 30);
        declareTexture("help_down", 40, 20);
        declareTexture("help_side", 60, 24);
        declareTexture("HelpWindow", 100, 100);
        for (int piece = 1; piece <= 4; ++piece)
            declareTexture("HelpArrow" + std::to_string(piece), 16, 32);
        window = gamewidgets::make<HelpWindow>("<HelpWindow name='Help'/>");
        window->setLayerName(kHelpLayer);
    }
    void TearDown() override
    {
        // The resource manager is one shared instance, so a text left in it would still be there
        // for the next test.
        Core::ResourceManagerImpl::instance().removeText("Ten");
        GameWidgetTest::TearDown();
    }

    // Reads the settings without showing the window. Repeated calls use the same window, so each
    // reading has to replace the rectangles of the one before.
    std::vector<IRect> darkAfter(const std::string& rects)
    {
        EXPECT_TRUE(window->ReadSettings(helpSettings(rects)));
        return window->getShade().getRectangles();
    }
    void run(float seconds)
    {
        // Half a frame is added before the cut to int, so that a quotient just below a whole
        // number does not lose a frame: 0.4 seconds gives 8 frames, 0.25 gives 5.
        const int frames = static_cast<int>(seconds / 0.05f + 0.5f);
        for (int frame = 0; frame < frames; ++frame) {
            window->Update(0.05f);
            // Drawing after each update takes the drawing code through the modes the window passes
            // on the way.
            window->Draw();
        }
    }

    richtext::FontState fonts;
    GameInfo state;
    // Members are destroyed in reverse order, so the window goes before the game state and the
    // fonts declared above it.
    std::unique_ptr<HelpWindow> window;
    filetest::LogCapture log{folder.path() / "log.htm"};
};

int area(const IRect& r)
{
    return r.width * r.height;
}

// Edges that only touch do not count: a piece that ends at x = 300 and one that starts there are
// neighbours, because the comparisons are strict.
bool overlap(const IRect& a, const IRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(HelpWindowTest, TheDarkeningCoversTheScreenAroundItsCutOutsWithoutOverlaps)
{
    const std::string cut = "<Rect type='Texture' textureId='help_cut' ";
    struct Case {
        const char* what;
        std::string rects;
        std::vector<IRect> expected;
    };
    // The expected lists start with the cut-out itself and go on with the dark pieces round it.
    // For "centred" the areas are 30,000 + 180,000 + 120,000 + 50,000 + 40,000 + 60,000 = 480,000,
    // the whole screen.
    const std::vector<Case> cases = {
        {"empty", "<Rects/>", {IRect(0, 0, 800, 600)}},
        {"other types skipped", "<Rects><Rect type='Round' textureId='help_cut' x='10' y='10'/></Rects>",
         {IRect(0, 0, 800, 600)}},
        {"centred", "<Rects>" + cut + "x='300' y='200'/></Rects>",
         {IRect(300, 200, 200, 150), IRect(0, 0, 300, 600), IRect(500, 200, 300, 400), IRect(300, 350, 200, 250),
          IRect(300, 0, 200, 200), IRect(500, 0, 300, 200)}},
        // The cut-out's corner is the flood's start: it must still stay clear.
        {"at the origin", "<Rects>" + cut + "x='0' y='0'/></Rects>",
         {IRect(0, 0, 200, 150), IRect(200, 0, 600, 600), IRect(0, 150, 200, 450)}},
        {"two, one reaching past the screen",
         "<Rects>" + cut + "x='100' y='100'/>" + cut + "x='700' y='500'/></Rects>", {}},
    };
    for (const Case& c : cases) {
        const std::vector<IRect> rects = darkAfter(c.rects);
        // An empty expectation means the exact split is not fixed; such a case still has to pass
        // the general checks below.
        if (!c.expected.empty()) {
            EXPECT_EQ(rects, c.expected) << c.what;
        }
        const auto& pieces = window->getShade().getPieces();
        // The loop indexes both lists with the same i, so a difference in size has to end the test
        // here.
        ASSERT_EQ(pieces.size(), rects.size()) << c.what;
        // The capital T of "Texture" occurs once per cut-out and nowhere else in these strings, so
        // counting it counts the cut-outs: none for the "Round" case, two for the last.
        const std::size_t cutOuts = static_cast<std::size_t>(std::count(c.rects.begin(), c.rects.end(), 'T'));
        int covered = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // Cut-outs come first in the list and are FadeTexture pieces; the plain dark pieces
            // follow and must not be.
            EXPECT_EQ(dynamic_cast<FadeTexture*>(pieces[i].get()) != nullptr, i < cutOuts) << c.what << " " << i;
            EXPECT_EQ(pieces[i]->getBounds(), rects[i]) << c.what << " " << i;
            EXPECT_GT(area(rects[i]), 0) << c.what << " " << i;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(rects[i], rects[j])) << c.what << " " << i << " over " << j;
            // Clips the piece to the screen. The cut-out at (700, 500) reaches to (900, 650), and
            // only 100 by 100 of it counts.
            const IRect onScreen(std::max(rects[i].x, 0), std::max(rects[i].y, 0),
                                 std::min(rects[i].x + rects[i].width, 800) - std::max(rects[i].x, 0),
                                 std::min(rects[i].y + rects[i].height, 600) - std::max(rects[i].y, 0));
            covered += area(onScreen);
        }
        // With no two pieces overlapping, a clipped sum equal to the screen's area leaves neither
        // a gap nor a spot darkened twice.
        EXPECT_EQ(covered, 800 * 600) << c.what;
    }
    // Without "Rects" the screen is not darkened at all.
    EXPECT_TRUE(darkAfter("<HelpFade textId='Ten'/>").empty());
}

TEST_F(HelpWindowTest, AStepIsSizedRoundItsTextAndPictures)
{
    struct Case {
        const char* what;
        std::string fade;
        // The pivot is the position plus half the size, rounded down: 100 + 150 / 2 = 175 and 200
        // + 59 / 2 = 229.
        int width, height, pivotX, pivotY;
    };
    // A least width of 200 widens the step but leaves the pivot at half of 150. Of the pictures,
    // up and down add their heights 30 and 20, the two side ones together add the width of one,
    // 60, and the unknown state adds nothing. With only x given the pivot is (74, 28), one less
    // than half of 150 by 59, as from a position of (-1, -1).
    const std::vector<Case> cases = {
        // 100 + 25 + 25; 10 + 40 is raised to the least height 59.
        {"text only", "<HelpFade textId='Ten'><pos x='100' y='200'/></HelpFade>", 150, 59, 175, 229},
        {"min width", "<HelpFade textId='Ten' minWidth='200'><pos x='100' y='200'/></HelpFade>", 200, 59, 175, 229},
        {"pictures",
         "<HelpFade textId='Ten'><pos x='0' y='0'/><image textureId='help_up' state='up'/>"
         "<image textureId='help_down' state='down'/><image textureId='help_side' state='right'/>"
         "<image textureId='help_side' state='left'/><image textureId='help_up' state='elsewhere'/></HelpFade>",
         100 + 25 + 25 + 60, 10 + 20 + 40 + 30, 105, 50},
        {"one coordinate is no position", "<HelpFade textId='Ten'><pos x='100'/></HelpFade>", 150, 59, 74, 28},
    };
    for (const Case& c : cases) {
        filetest::writeFile(HelpWindow::kSettingsFile, helpSettings(c.fade));
        window->AcceptMessage(Message("LoadSettings")); // ends with "Init"
        // One step after each load also shows that the previous case's step was replaced and not
        // added to.
        ASSERT_EQ(window->getSteps().size(), 1u) << c.what;
        const HelpFade& step = window->getSteps()[0];
        EXPECT_EQ(step.getWidth(), c.width) << c.what;
        EXPECT_EQ(step.getHeight(), c.height) << c.what;
        EXPECT_EQ(step.getPivot(), IPoint(c.pivotX, c.pivotY)) << c.what;
    }
}

TEST_F(HelpWindowTest, AStepPopsInAndOutAndASecondHideDoesNotRestart)
{
    HelpFade step(nullptr);
    step.AcceptMessage(Message("SetTextId", "Ten"));
    step.AcceptMessage(Message("Init"));
    // An update of no time puts the step at the start of its pop: half size and invisible.
    step.Update(0.0f);
    EXPECT_FLOAT_EQ(step.getScale(), 0.5f);
    EXPECT_FLOAT_EQ(step.getAlpha(), 0.0f);
    // The scale overshoots to 1.1 at 0.15 seconds and has settled at 1 by 0.35.
    step.Update(0.15f);
    EXPECT_NEAR(step.getScale(), 1.1f, 1e-5f);
    step.Update(0.2f);
    EXPECT_FLOAT_EQ(step.getScale(), 1.0f);
    EXPECT_FLOAT_EQ(step.getAlpha(), 1.0f);

    step.AcceptMessage(Message("Hide"));
    // A straight fade over 0.3 seconds leaves 1 - 0.2 / 0.3 = 1/3 at this point.
    step.Update(0.2f);
    EXPECT_NEAR(step.getAlpha(), 1.0f / 3.0f, 1e-4f);
    step.AcceptMessage(Message("Hide")); // too late to start the pop-out over
    // Counted from the first "Hide" this is 0.31 seconds, just past the end. Had the second one
    // restarted the pop-out, only 0.11 would have passed and the step would not be finished.
    step.Update(0.11f);
    EXPECT_TRUE(step.isFinished());
    step.Update(0.1f);
    EXPECT_FLOAT_EQ(step.getAlpha(), 0.0f);

    // "Init" brings it back; "SetPos" moves it and lays it out again.
    step.AcceptMessage(Message("Init"));
    EXPECT_FALSE(step.isFinished());
    Message moveTo("SetPos");
    moveTo.getVariables().setPoint("Pos", IPoint(10, 20));
    step.AcceptMessage(moveTo);
    // Half of 150 by 59 is (75, 29), added to the new position (10, 20).
    EXPECT_EQ(step.getPivot(), IPoint(85, 49));
}

TEST_F(HelpWindowTest, ShowClickHideAndHiddenAreReportedOnce)
{
    filetest::writeFile(HelpWindow::kSettingsFile,
                        helpSettings("<HelpFade textId='Ten'><pos x='300' y='300'/>"
                                     "<arrow direction='up' lenght1='40'/><arrow direction='down' lenght1='40'/>"
                                     "<arrow direction='left' lenght1='40'/><arrow direction='right' lenght1='40'/>"
                                     "<arrow direction='right-down' lenght1='30' lenght2='50'/>"
                                     "<arrow direction='left-up' lenght1='30' lenght2='50'/></HelpFade>"
                                     "<HelpFade><pos x='0' y='0'/></HelpFade>"
                                     "<Rects><Rect type='Texture' textureId='help_cut' x='300' y='200'/></Rects>"));
    EXPECT_FALSE(window->MouseDown(IPoint(400, 300))) << "a hidden window takes no press";
    window->AcceptMessage(Message("Init"));
    ASSERT_EQ(window->getMode(), HelpWindow::Shown);
    ASSERT_EQ(window->getSteps().size(), 1u) << "the step without a text is skipped";
    // Arrow 4 is "right-down", the first in the list with a second length.
    EXPECT_EQ(window->getSteps()[0].getArrows()[4].kind, HelpArrow::Elbow);
    run(0.4f);
    EXPECT_FLOAT_EQ(window->getOverlayAlpha(), 1.0f);

    EXPECT_TRUE(window->MouseDown(IPoint(400, 300)));
    EXPECT_EQ(window->getMode(), HelpWindow::Closing);
    EXPECT_TRUE(window->MouseDown(IPoint(400, 300))) << "swallowed while closing";
    // Two presses were taken but one message was posted: the second press is held back from
    // whatever lies below without being reported again.
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"HelpWindow press"});
    run(1.0f);
    EXPECT_EQ(window->getMode(), HelpWindow::Closing) << "closing waits for the script's Hide";
    EXPECT_FLOAT_EQ(window->getOverlayAlpha(), 0.0f);

    window->AcceptMessage(Message("Hide"));
    // Nothing is reported 0.25 seconds after "Hide", while at 0.35 the window is hidden, which
    // fits the 0.3 seconds a step needs to pop out.
    run(0.25f);
    EXPECT_TRUE(takeMessages().empty());
    run(0.1f);
    EXPECT_EQ(window->getMode(), HelpWindow::Hidden);
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"HelpWindow hidden"});
    EXPECT_FALSE(window->MouseDown(IPoint(400, 300)));
    // Further frames in the hidden mode must not post "hidden" again.
    run(0.2f);
    EXPECT_TRUE(takeMessages().empty());

    // Shown again without reading the file again.
    filetest::writeFile(HelpWindow::kSettingsFile, "<Help/>");
    window->AcceptMessage(Message("Init"));
    EXPECT_EQ(window->getMode(), HelpWindow::Shown);
    EXPECT_EQ(window->getSteps().size(), 1u);
    // F1 reloads only in developer mode.
    window->AcceptMessage(Message("KeyPress", "-112"));
    // The file no longer holds the layer, so a reload would have left no step; the one still there
    // shows that the key was ignored.
    EXPECT_EQ(window->getSteps().size(), 1u);
    state.setGlobalBool("DevMode", true);
    filetest::writeFile(HelpWindow::kSettingsFile, helpSettings("<HelpFade textId='Ten'/><HelpFade textId='Ten'/>"));
    window->AcceptMessage(Message("KeyPress", "-112"));
    EXPECT_EQ(window->getSteps().size(), 2u);
    // The new content has no "Rects", so the reload must also drop the cut-out read earlier.
    EXPECT_TRUE(window->getShade().getRectangles().empty());
}

TEST_F(HelpWindowTest, WithoutItsLayerInTheFileAClickStillClosesTheWindow)
{
    // An empty file, one whose root is not closed, and a well-formed one without the wanted layer.
    for (const char* text : {"", "<Help><Layer name='Other'/>", "<Help><Layer name='Other'/></Help>"}) {
        // A new window is needed for each text, because one that has read its settings does not
        // read the file again on "Init".
        auto fresh = gamewidgets::make<HelpWindow>("<HelpWindow name='Help'/>");
        fresh->setLayerName(kHelpLayer);
        filetest::writeFile(HelpWindow::kSettingsFile, text);
        fresh->AcceptMessage(Message("Init"));
        // Shown with no steps and no darkening: hidden, it would take no click and trap its layer.
        EXPECT_EQ(fresh->getMode(), HelpWindow::Shown) << text;
        EXPECT_TRUE(fresh->getSteps().empty());
        EXPECT_TRUE(fresh->getShade().getPieces().empty());
        EXPECT_TRUE(fresh->MouseDown(IPoint(10, 10)));
        fresh->AcceptMessage(Message("Hide"));
        // With no steps there is no pop-out to wait for, so one short frame is enough to reach the
        // hidden mode.
        fresh->Update(0.05f);
        EXPECT_EQ(fresh->getMode(), HelpWindow::Hidden) << text;
        EXPECT_EQ(takeMessages(), (std::vector<std::string>{"HelpWindow press", "HelpWindow hidden"})) << text;
    }
}

} // namespace

// Compares the darkening for exactly 32 cut-outs with the one for 3,033: the surplus must change
// no rectangle and be logged in a single line.
TEST_F(HelpWindowTest, TheLargestAllowedDarkeningCoversTheScreenAndFurtherCutOutsAreLeftOut)
{
    // 32 cut-outs in a grid, then 3,001 more (which once made over a thousand pieces a frame).
    std::string grid = "<Rects>";
    // Eight columns 95 apart and four rows 140 apart. The pictures are 40 by 30, so they stay
    // clear of each other, and the last one ends at (715, 470), inside the screen.
    for (int i = 0; i < 32; ++i)
        grid += "<Rect type='Texture' textureId='help_up' x='" + std::to_string(10 + (i % 8) * 95) + "' y='"
                + std::to_string(20 + (i / 8) * 140) + "'/>";
    const std::vector<IRect> largest = darkAfter(grid + "</Rects>");
    int covered = 0;
    // The clipped sides are held at zero, so a piece wholly off the screen adds nothing.
    for (const IRect& r : largest)
        covered += std::max(0, std::min(r.x + r.width, 800) - std::max(r.x, 0))
                   * std::max(0, std::min(r.y + r.height, 600) - std::max(r.y, 0));
    EXPECT_EQ(covered, 800 * 600);
    EXPECT_LE(largest.size(), HelpShade::kMostRectangles);
    // Exactly 32 is still within the limit and must not be logged.
    EXPECT_EQ(log.count("cut-outs in the darkening"), 0u);

    for (int i = 0; i < 3001; ++i)
        grid += "<Rect type='Texture' textureId='help_down' x='" + std::to_string(i % 800) + "' y='"
                + std::to_string(i % 600) + "'/>";
    const std::vector<IRect> capped = darkAfter(grid + "</Rects>");
    // The first 32 in file order are kept, so the result equals the one without the surplus.
    EXPECT_EQ(capped, largest);
    EXPECT_EQ(log.count("Help_GUI.xml: more than 32 cut-outs in the darkening; 3001 are left out"), 1u);
    run(0.1f);
}
