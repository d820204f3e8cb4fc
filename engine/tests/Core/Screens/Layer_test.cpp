// Layers and the layer registry: reading layer files (includes first, handlers, resource groups,
// widgets, bad input skipped), the duplicate and unknown-name reports, input mapping through the
// layer's rotation, the order of Init and Deinit, and the layer's draw transform.
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/LocaleSettings.h"
#include "Support/FileTestSupport.h"
#include "Lua/LuaHost.h"
#include "Lua/ScriptInterface.h"
#include "Support/LuaTestSupport.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/ScreenTestSupport.h"
#include "math/Vector3.h"

#include <gtest/gtest.h>

using luatest::globalString;
using screentest::journal;
using screentest::layerFromXml;
using screentest::Probe;

namespace {

// Gives the layer tests a Lua host, the Probe widget type, and an empty journal and layer
// registry. The registry and journal are reached through static calls and outlive a single test,
// so both are emptied in SetUp; a layer left behind under the same name would otherwise count as a
// duplicate in the next test.
class LayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        luatest::openHost("GUI");
        screentest::registerProbe();
        journal().clear();
        Core::GUIManager::clear();
    }
    // Runs before the fixture's members are destroyed, so the registry is emptied while the
    // logical screen and the working folder still exist.
    void TearDown() override { Core::GUIManager::clear(); }

    screentest::LogicalScreen logicalScreen;
    filetest::TempWorkingFolder folder;
    // Must stay below folder: members are built in declaration order, and the log's path comes
    // from folder.
    filetest::LogCapture log {folder.path() / "log.html"};
};

TEST_F(LayerTest, LoadLayersRunsIncludesFirstAndRegistersEachLayer)
{
    // Each script appends its own name to one global, so the final string shows the order of
    // execution. The "or ''" covers the first script, which finds the global still nil.
    filetest::writeFile(folder.path() / "scripts" / "menu.lua",
                        "includeOrder = (includeOrder or '') .. 'menu;'\n"
                        "function MenuHandler(message) handled = message:getPublisher() .. ' ' .. message:getData() end\n");
    filetest::writeFile(folder.path() / "scripts" / "second.lua", "includeOrder = (includeOrder or '') .. 'second;'\n");
    // The includes stand after the layer that needs them: MenuHandler exists only once menu.lua
    // has run. The file also mixes in a backslash path, an empty include and an unknown widget
    // type, none of which may stop the rest from loading.
    filetest::writeFile(folder.path() / "layers.xml", R"(<Layers>
  <Layer name="Menu" inputTransparent="true" angle="12.5">
    <position x="10" y="-20"/>
    <Script>MenuHandler</Script>
    <Resource><ignored>x</ignored><group>MenuGroup</group><other>SecondGroup</other></Resource>
    <Controls>
      <Probe name="a"><Controls><Probe name="a.child"/></Controls></Probe>
      <UnknownWidget name="skipped"/>
      <Probe name="b"/>
    </Controls>
  </Layer>
  <include>scripts\menu.lua</include>
  <include></include>
  <Layer name="Options"><Handler>anything</Handler><Script></Script></Layer>
  <include>scripts/second.lua</include>
</Layers>)");

    Core::GUIManager::LoadLayers("layers.xml");

    EXPECT_EQ(globalString("includeOrder"), "menu;second;");
    Layer* menu = Core::GUIManager::getLayer("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isInputTransparent());
    EXPECT_FLOAT_EQ(menu->getAngle(), 12.5f);
    EXPECT_EQ(menu->getPositionVector(), math::Vector3(10.0f, -20.0f, 0.0f));
    // The text of the element called "other" is taken as a group too, so the element name "group"
    // is not required; the leading "ignored" element adds nothing.
    EXPECT_EQ(menu->getResourceGroups(), (std::vector<std::string>{"MenuGroup", "SecondGroup"}));
    // Nested widgets join the same list as root ones: a, a.child and b make three. The unknown
    // type is left out without losing b, which follows it.
    ASSERT_EQ(menu->getWidgets().size(), 3u);
    EXPECT_EQ(menu->getWidget("a.child")->getParentName(), "a");
    EXPECT_EQ(menu->getWidget("a.child")->getParent(), menu->getWidget("a"));
    EXPECT_EQ(menu->getWidget("b")->getLayerName(), "Menu");
    EXPECT_FALSE(menu->hasWidget("skipped"));

    menu->ProcessMessage(Message("Play", "now"));
    EXPECT_EQ(globalString("handled"), "Play now");

    Layer* options = Core::GUIManager::getLayer("Options");
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->getHandler(), nullptr); // the empty "Script" did not replace the "Handler"
    // The cast tells the two kinds of handler apart: a null result means the handler is not a Lua
    // function handler, so it came from the "Handler" element.
    EXPECT_EQ(dynamic_cast<LuaHandlerFunc*>(options->getHandler()), nullptr);
    EXPECT_EQ(options->getHandler()->owner, options);
    EXPECT_EQ(log.count("Loading layers.xml"), 1u);
    // The scripts' globals outlive the test: the next run counts its includes from nothing again.
    EXPECT_EQ(luatest::runChunk("includeOrder = nil handled = nil MenuHandler = nil"), "");
}

TEST_F(LayerTest, DuplicateNamesKeepTheFirstLayerAndAreReported)
{
    // The two Dup layers hold different widgets, so the surviving widget shows which layer was
    // kept. The Alt pair spells its flag "true" and "1", and both must be read as alternative for
    // the second one to be reported.
    filetest::writeFile(folder.path() / "layers.xml", R"(<Layers>
  <Layer name="Dup"><Controls><Probe name="first"/></Controls></Layer>
  <Layer name="Dup"><Controls><Probe name="second"/></Controls></Layer>
  <Layer name="Alt" alternative="true"/>
  <Layer name="Alt" alternative="1"/>
</Layers>)");
    Core::GUIManager::LoadLayers("layers.xml");

    ASSERT_TRUE(Core::GUIManager::hasLayer("Dup"));
    EXPECT_TRUE(Core::GUIManager::getLayer("Dup")->hasWidget("first"));
    EXPECT_EQ(log.count("Слой Dup уже загружен!"), 1u);
    EXPECT_EQ(log.count("Альтернативный слой Alt уже загружен!"), 1u);

    // An alternative layer is never returned by a lookup.
    EXPECT_FALSE(Core::GUIManager::hasLayer("Alt"));
    EXPECT_EQ(Core::GUIManager::getLayer("Alt"), nullptr);
    // The two lookups above leave a single report between them, so asking whether a layer exists
    // and then fetching it does not log twice.
    EXPECT_EQ(log.count("Слой Alt не найден!"), 1u);
}

TEST_F(LayerTest, ReloadReplacesLayersSilently)
{
    filetest::writeFile(folder.path() / "layers.xml", R"(<Layers><Layer name="L"><Controls><Probe name="old"/></Controls></Layer></Layers>)");
    Core::GUIManager::LoadLayers("layers.xml");
    Layer* old = Core::GUIManager::getLayer("L");
    filetest::writeFile(folder.path() / "layers.xml", R"(<Layers><Layer name="L"><Controls><Probe name="new"/></Controls></Layer></Layers>)");
    Core::GUIManager::ReloadLayers("layers.xml");

    Layer* reloaded = Core::GUIManager::getLayer("L");
    // Comparing addresses proves a new object only because the old layer is still alive; a freed
    // layer's address could be used again by its replacement.
    ASSERT_NE(reloaded, old);
    EXPECT_TRUE(reloaded->hasWidget("new"));
    EXPECT_TRUE(old->hasWidget("old")); // still alive: a screen may show it
    // Searches for the part of the text that the ordinary and the alternative duplicate reports
    // have in common, so neither may appear.
    EXPECT_EQ(log.count("уже загружен"), 0u);
}

TEST_F(LayerTest, UnreadableLayerFilesAddNothing)
{
    // The Layer element is never closed, so the file is malformed as a whole, and X must not be
    // registered even though its opening tag is readable.
    filetest::writeFile(folder.path() / "broken.xml", "<Layers><Layer name=\"X\"></Layers>");
    Core::GUIManager::LoadLayers("broken.xml");
    Core::GUIManager::LoadLayers("missing.xml");
    EXPECT_FALSE(Core::GUIManager::hasLayer("X"));
    EXPECT_GE(log.count("broken.xml"), 2u); // the "Loading" line and the parser's report
}

TEST_F(LayerTest, LanguageFolderCopyShadowsTheMainFile)
{
    filetest::writeFile(folder.path() / "layers.xml", R"(<Layers><Layer name="Plain"/></Layers>)");
    filetest::writeFile(folder.path() / "ru" / "layers.xml", R"(<Layers><Layer name="Russian"/></Layers>)");
    Core::LocaleSettings::setLanguageFolder("ru/");
    Core::GUIManager::LoadLayers("layers.xml");
    EXPECT_TRUE(Core::GUIManager::hasLayer("Russian"));
    // The language copy replaces the main file entirely; the two are not merged, or Plain would be
    // present as well.
    EXPECT_FALSE(Core::GUIManager::hasLayer("Plain"));
}

TEST_F(LayerTest, InitUploadsBeforeTheHandlerAndDeinitReleasesAfterIt)
{
    auto layer = layerFromXml(R"(<Layer name="L"><Resource><group>G1</group><group>G2</group></Resource></Layer>)");
    layer->setHandler(new screentest::RecordingHandler("L"));
    // The upload and release hooks are static and so shared by all layers. They are saved here and
    // put back before the checks, so that later tests do not write to the journal through them.
    auto savedUpload = Layer::uploadGroup;
    auto savedRelease = Layer::releaseGroup;
    Layer::uploadGroup = [](const std::string& group) { journal().push_back("upload " + group); };
    Layer::releaseGroup = [](const std::string& group) { journal().push_back("release " + group); };
    layer->Init();
    layer->Deinit();
    Layer::uploadGroup = savedUpload;
    Layer::releaseGroup = savedRelease;
    // The hooks and the handler write to one journal, which makes their relative order visible.
    // The handler hears Init with both groups uploaded and Deinit before either is released;
    // release follows file order, not the reverse.
    EXPECT_EQ(journal(), (std::vector<std::string>{"upload G1", "upload G2", "L got Layer Init", "L got Layer Deinit",
                                                   "release G1", "release G2"}));
}

TEST_F(LayerTest, ScreenPointsAreMappedThroughTheRotationAboutTheCentre)
{
    auto layer = layerFromXml(R"(<Layer name="L" angle="90"><position x="10" y="20"/></Layer>)");
    // The centre of the screen, (400, 300), is unmoved by the rotation, so only the layer's
    // position is subtracted: 400 - 10 and 300 - 20.
    EXPECT_EQ(layer->screenToLayer(IPoint(400, 300)), IPoint(390, 280));
    // The point is (100, 0) from the centre. Undoing the 90 degrees turns that into (0, -100),
    // giving (400, 200), and subtracting the position (10, 20) leaves (390, 180).
    EXPECT_EQ(layer->screenToLayer(IPoint(500, 300)), IPoint(390, 180));
    EXPECT_EQ(layer->screenToLayer(IPoint(400, 400)), IPoint(490, 280));

    auto plain = layerFromXml(R"(<Layer name="P"><position x="10" y="20"/></Layer>)");
    EXPECT_EQ(plain->screenToLayer(IPoint(15, 25)), IPoint(5, 5));
}

// An infinite angle or a position beyond the coordinate range is logged and refused where the layer
// file is read; before, every mouse event cast NaN (or 2^31) to int.
TEST_F(LayerTest, InfiniteAnglesAndHugePositionsAreLoggedAndRefused)
{
    // 1e39 is a finite number in the text but exceeds the largest float, so it counts as infinite
    // too. For D, subtracting -2147483648 from a mouse coordinate would leave the range of int.
    for (const char* xml : {R"(<Layer name="A" angle="inf"><position x="10" y="20"/></Layer>)",
                            R"(<Layer name="B" angle="1e39"><position x="10" y="20"/></Layer>)",
                            R"(<Layer name="C" angle="nan"><position x="10" y="20"/></Layer>)",
                            R"(<Layer name="D"><position x="-2147483648" y="20"/></Layer>)"}) {
        SCOPED_TRACE(xml);
        auto layer = layerFromXml(xml);
        // A refused angle leaves the layer unrotated with its position intact, so (15, 25) becomes
        // (5, 5). A refused position is dropped whole, including the valid y of 20, so D leaves
        // the point as it was.
        const IPoint expected = std::string(xml).find("2147483648") != std::string::npos ? IPoint(15, 25) : IPoint(5, 5);
        EXPECT_EQ(layer->screenToLayer(IPoint(15, 25)), expected);
        layer->MouseMove(IPoint(15, 25));
    }
    EXPECT_EQ(log.count("is out of range"), 4u);
}

// Captures the world transform the layer draws its widgets with.
class MatrixProbe : public GUI::Widget
{
public:
    using GUI::Widget::Widget;
    void Draw() override { drawnWith = Render::device->GetWorldMatrix(); }
    // Static because the factory creates the widget from the layer file; the test can read the
    // result without looking the widget up. Each draw overwrites it.
    static inline math::Matrix4 drawnWith;
};

TEST_F(LayerTest, DrawTransformIsTheInverseOfTheInputMapping)
{
    Render::RecordingDevice device {800, 600, 800, 600, true};
    Render::RenderDeviceInterface* saved = Render::device;
    Render::device = &device;
    // Has to come before the layer is read, since a widget of an unregistered type is skipped.
    GUI::WidgetFactory::RegisterWidgetType("MatrixProbe", GUI::WidgetFactory::creatorOf<MatrixProbe>());
    auto layer = layerFromXml(R"(<Layer name="L" angle="90"><position x="10" y="20"/><Controls><MatrixProbe/></Controls></Layer>)");

    layer->Draw(1.0f, 0.0f);
    // Takes the layer point that the input mapping gives for the screen point (500, 300) and
    // expects drawing to bring it back there. The tolerance allows for float rounding in the
    // rotation.
    const math::Vector3 onScreen = math::Vector3(390.0f, 180.0f, 0.0f).TransformCoord(MatrixProbe::drawnWith);
    EXPECT_NEAR(onScreen.x, 500.0f, 1e-3f);
    EXPECT_NEAR(onScreen.y, 300.0f, 1e-3f);
    // Drawing must pop every world matrix it pushes, or the transform would leak into whatever is
    // drawn next.
    EXPECT_EQ(device.GetMatrixStackDepth(Render::MATRIX_WORLD), 0);

    // A transition's factor scales about the centre: the centre stays, other points move out.
    layer->setAngle(0.0f);
    layer->Draw(2.0f, 0.0f);
    const math::Vector3 centre = math::Vector3(390.0f, 280.0f, 0.0f).TransformCoord(MatrixProbe::drawnWith);
    // Layer point (-10, -20) plus the position is the screen corner (0, 0), which lies (-400,
    // -300) from the centre. Doubled, that is (-800, -600), so the corner lands at (-400, -300).
    const math::Vector3 corner = math::Vector3(-10.0f, -20.0f, 0.0f).TransformCoord(MatrixProbe::drawnWith);
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_NEAR(corner.x, -400.0f, 1e-3f);
    EXPECT_NEAR(corner.y, -300.0f, 1e-3f);
    // The local device is destroyed when the test ends, so the global pointer must stop referring
    // to it first.
    Render::device = saved;
}

TEST_F(LayerTest, InputReachesRootWidgetsTopmostFirst)
{
    auto layer = layerFromXml(R"(<Layer name="L"><Controls>
      <Probe name="low"><position x="0" y="0" width="100" height="100"/></Probe>
      <Probe name="high"><position x="50" y="50" width="100" height="100"/></Probe>
      <Probe name="high"><position x="500" y="500" width="10" height="10"/></Probe>
    </Controls></Layer>)");
    EXPECT_TRUE(layer->MouseDown(IPoint(75, 75)));
    // The last widget in the file is asked first and misses, as its area starts at 500. The first
    // "high" then takes the press, and "low" is not asked although it also covers (75, 75).
    EXPECT_EQ(journal(), (std::vector<std::string>{"down high", "down high taken"}));
    EXPECT_EQ(layer->getActiveWidget(), layer->getWidget("high"));
    EXPECT_EQ(layer->getWidget("high")->getRect(), IRect(50, 50, 100, 100)); // the first of the name

    journal().clear();
    EXPECT_FALSE(layer->MouseDown(IPoint(300, 300)));
    layer->Update(0.1f);
    layer->KeyPress(65);
    // A press that nobody takes goes through the widgets from last to first. Update and KeyPress
    // run in file order instead, and the key reaches all three because no widget stops it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"down high", "down high", "down low", "update low", "update high",
                                                   "update high", "message low KeyPress 65", "message high KeyPress 65",
                                                   "message high KeyPress 65"}));
}

} // namespace
