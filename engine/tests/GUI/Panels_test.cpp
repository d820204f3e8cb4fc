// The panel, the solid rectangle and the stretch box: what they draw (recorded device calls) and
// which points hit them.
#include "GUI/Panels/Panel.h"
#include "GUI/Panels/SolidRect.h"
#include "GUI/Panels/StretchBoxPanel.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"

using widgettest::declareTexture;
using widgettest::make;
using widgettest::takeMessages;

namespace {

class PanelsTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // 64 × 32, transparent in its left quarter.
        declareTexture("pn_frame", 64, 32, [](int x, int) { return static_cast<std::uint8_t>(x < 16 ? 0 : 255); });
    }

    // The screen rectangles drawn since call number `from`, as "x0 x1 y0 y1" (bottom-left and
    // top-right corners), with the device matrix applied by hand where the test says.
    std::vector<std::string> quads(std::size_t from) const
    {
        std::vector<std::string> drawn;
        for (std::size_t i = from; i < device.calls().size(); ++i)
        {
            const Render::RecordedCall& call = device.calls()[i];
            if (call.name != "DrawQuad")
                continue;
            auto first = [](const std::string& v) { return v.substr(0, v.find(' ')); };
            auto second = [](const std::string& v) {
                const std::size_t a = v.find(' ') + 1;
                return v.substr(a, v.find(' ', a) - a);
            };
            drawn.push_back(first(call.args[0]) + " " + first(call.args[3]) + " " + second(call.args[0]) + " "
                            + second(call.args[3]));
        }
        return drawn;
    }

    std::unique_ptr<GUI::StretchBoxPanel> box(const std::string& attributes, int width)
    {
        return make<GUI::StretchBoxPanel>("<StretchBoxPanel name='bubble'><position x='0' y='0' width='"
                                          + std::to_string(width) + "' height='32'/><box texture='pn_frame' "
                                          + attributes + "/></StretchBoxPanel>");
    }
};

TEST_F(PanelsTest, PanelTakesPressesOnOpaquePixelsAndDrawsMirrored)
{
    auto panel = make<GUI::Panel>("<Panel name='p'><position x='100' y='100'/><texture name='pn_frame' "
                                  "flippedHor='true'/></Panel>");
    EXPECT_EQ(panel->getRect(), IRect(100, 100, 64, 32));
    EXPECT_FALSE(panel->MouseDown(IPoint(105, 110))); // transparent quarter, mirrored or not
    EXPECT_TRUE(panel->MouseDown(IPoint(150, 110)));

    const std::size_t from = device.calls().size();
    panel->Draw();
    bool mirrored = false;
    for (std::size_t i = from; i < device.calls().size(); ++i)
        if (device.calls()[i].name == "DrawQuad")
            mirrored = std::stof(device.calls()[i].args.at(8)) > std::stof(device.calls()[i].args.at(9));
    EXPECT_TRUE(mirrored) << "u runs from right to left";

    panel->AcceptMessage(Message("SetTextureFlippedHor", 0));
    EXPECT_FALSE(panel->isFlippedHor());
}

TEST_F(PanelsTest, SolidRectangleIgnoresTheCommonElementsAndTakesNoPresses)
{
    auto solid = make<GUI::SolidRect>("<SolidRect name='s' freeze='false'><position x='500' y='500'/>"
                                      "<input_mask><texture name='pn_frame'/></input_mask>"
                                      "<color r='10' g='20' b='30'/><rectangle x='1' y='2' width='30' height='40'/>"
                                      "</SolidRect>");
    EXPECT_EQ(solid->getRect(), IRect(1, 2, 30, 40));
    EXPECT_EQ(solid->getColor().alpha, 255);
    EXPECT_FALSE(solid->DispatchMouseDown(IPoint(10, 10)));
}

TEST_F(PanelsTest, StretchBoxColumnsAndTiles)
{
    struct Case
    {
        std::string attributes;
        int width;
        std::vector<std::string> quads;
    };
    // left 10, right 10 on a 64-pixel picture: the middle 44 pixels fill what the margins leave.
    const Case cases[] = {
        {"left='10' right='10'", 200, {"0 10 0 32", "10 190 0 32", "190 200 0 32"}},
        {"left='10' right='10' mode='tile'", 200,
         {"0 10 0 32", "10 54 0 32", "54 98 0 32", "98 142 0 32", "142 186 0 32", "186 190 0 32", "190 200 0 32"}},
        {"left='10' right='10'", 10, {"0 10 0 32", "10 10 0 32", "10 20 0 32"}}, // narrower than the margins
        {"mode='tile'", 100, {"0 64 0 32", "64 100 0 32"}},
    };
    for (const Case& c : cases)
    {
        auto panel = box(c.attributes, c.width);
        const std::size_t from = device.calls().size();
        panel->Draw();
        EXPECT_EQ(quads(from), c.quads) << c.attributes << " drawn " << c.width << " wide";
    }
}

// Edges read from the layout file that are wider than the picture (up to the int's limits) leave the
// middle empty and say so; the box still draws.
TEST_F(PanelsTest, StretchBoxEdgesWiderThanThePictureLeaveNoMiddle)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    for (const char* attributes : {"left='40' right='40'", "left='2147483647' right='2147483647'",
                                   "top='2147483647' bottom='2147483647'"})
    {
        SCOPED_TRACE(attributes);
        auto panel = box(attributes, 200);
        for (const auto* stripes : {&panel->getBox().getColumns(), &panel->getBox().getRows()})
            for (const GUI::StretchBox::Stripe& stripe : *stripes)
                EXPECT_GE(stripe.size, 0);
        panel->Draw();
    }
    EXPECT_EQ(log.count("wider than the picture"), 3u);
}

TEST_F(PanelsTest, StretchBoxStripesNoCentreMirroringAndEmptyTiles)
{
    // Three by three cells; the centre is neither drawn nor hit.
    const std::string grid = "<verticalStripes><stripe size='8' type='fixed'/><stripe size='16' type='stretched'/>"
                             "<stripe size='8' type='fixed'/></verticalStripes><horizontalStripes>"
                             "<stripe size='20' type='fixed'/><stripe size='24' type='stretched'/>"
                             "<stripe size='20' type='fixed'/></horizontalStripes>";
    auto noCentre = make<GUI::StretchBoxPanel>("<StretchBoxPanel name='n'><box texture='pn_frame' no_center='1'>" + grid
                                               + "</box></StretchBoxPanel>");
    EXPECT_EQ(noCentre->getRect(), IRect(0, 0, 64, 32)); // the picture's size when none is given
    std::size_t from = device.calls().size();
    noCentre->Draw();
    EXPECT_EQ(quads(from).size(), 8u);
    EXPECT_FALSE(noCentre->HitTest(IPoint(32, 16))); // centre
    EXPECT_TRUE(noCentre->HitTest(IPoint(32, 4)));   // bottom middle
    EXPECT_FALSE(noCentre->HitTest(IPoint(4, 4)));   // the transparent quarter

    // Drawn leftwards from x0: mirrored by the device matrix.
    GUI::StretchBox mirrored = noCentre->getBox();
    device.clearCalls();
    mirrored.Draw(100.0f, 36.0f, 0.0f, 32.0f);
    bool scaled = false;
    for (const Render::RecordedCall& call : device.calls())
        scaled = scaled || (call.name == "Scale" && call.args.at(0) == "-1");
    EXPECT_TRUE(scaled);

    // A tile of size 0 draws nothing for its cells and never loops.
    auto zero = make<GUI::StretchBoxPanel>(
        "<StretchBoxPanel name='z'><position x='0' y='0' width='100' height='32'/><box texture='pn_frame' mode='tile'>"
        "<horizontalStripes><stripe size='0' type='stretched'/></horizontalStripes></box></StretchBoxPanel>");
    from = device.calls().size();
    zero->Draw();
    EXPECT_TRUE(quads(from).empty());
    EXPECT_FALSE(zero->HitTest(IPoint(50, 10)));
}

TEST_F(PanelsTest, StretchBoxPanelSendsMessagesOnlyWhenMouseActive)
{
    auto quiet = box("left='10' right='10'", 200);
    click(*quiet, IPoint(100, 10));
    EXPECT_TRUE(takeMessages().empty());

    auto active = make<GUI::StretchBoxPanel>("<StretchBoxPanel name='b' mouse_active=''><box texture='pn_frame'/>"
                                             "</StretchBoxPanel>");
    active->setLayerName("Shop");
    active->MouseDown(IPoint(40, 10));
    active->MouseUp(IPoint(500, 500)); // released anywhere
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{"b down", "b click ->Shop"}));
}

} // namespace
