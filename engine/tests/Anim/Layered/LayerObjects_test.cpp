// The layer objects on the recording device: where they draw, what their commands change, the
// symbol's cells over time, and how a layer's visibility uploads and releases its objects.
#include "Anim/Layered/LayerSet.h"
#include "Anim/Layered/LoAnimation.h"
#include "Anim/Layered/LoEffect.h"
#include "Anim/Layered/LoSymbol.h"
#include "Anim/Layered/LoTexture.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "Render/Texture.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Returns a clone because the parsed document owns its nodes and destroys them when this function
// returns. The caller owns the copy.
std::unique_ptr<TiXmlElement> element(const std::string& text)
{
    Xml::TiXmlDocument document;
    document.Parse(text.c_str());
    EXPECT_NE(document.RootElement(), nullptr) << text;
    return std::unique_ptr<TiXmlElement>(static_cast<TiXmlElement*>(document.RootElement()->Clone()));
}

// The parsed element is a temporary that dies at the end of the statement, so an object made here
// must not depend on its XML afterwards. The result is null where the factory refuses the element.
std::unique_ptr<LayerObject> layerObject(const std::string& text)
{
    return std::unique_ptr<LayerObject>(makeLayerObject(element(text).get()));
}

// The quads drawn since the last call: corner p0 and p3 ("x y z") and the texture rectangle.
struct Quad
{
    std::string p0, p3;
    // In the order left, right, top, bottom, as the symbol test's numbers show.
    std::vector<std::string> uv;
};

class LayerObjectsTest : public widgettest::WidgetFixture
{
protected:
    // Clears the whole call record and not just the quads. Tests therefore also call it with the
    // result ignored, to drop earlier drawing, and a count() after it sees only later calls.
    std::vector<Quad> quads()
    {
        std::vector<Quad> found;
        for (const auto& call : device.calls())
            if (call.name == "DrawQuad")
                found.push_back({call.args[0], call.args[3], {call.args[8], call.args[9], call.args[10], call.args[11]}});
        device.clearCalls();
        return found;
    }
    // Leaves the record in place, so a test that wants a fresh count has to clear the calls
    // itself.
    int count(const std::string& name)
    {
        int n = 0;
        for (const auto& call : device.calls())
            n += call.name == name;
        return n;
    }
    // The folder belongs to the base fixture, which is already constructed when this initialiser
    // runs.
    filetest::LogCapture log {folder.path() / "log.htm"};
};

// Covers Texture and Symbol, an unknown tag and a texture without a name; the last two both give
// null. The Animation and Effect kinds are made in later tests.
TEST_F(LayerObjectsTest, FactoryMakesTheFourKindsAndSkipsTheRest)
{
    EXPECT_NE(dynamic_cast<LoTexture*>(layerObject("<Texture name='a' width='4' height='2'/>").get()), nullptr);
    EXPECT_NE(dynamic_cast<LoSymbol*>(layerObject("<Symbol name='s' startFrame='3'/>").get()), nullptr);
    EXPECT_EQ(layerObject("<Picture name='p'/>"), nullptr);
    EXPECT_EQ(layerObject("<Texture width='4'/>"), nullptr);
    EXPECT_EQ(layerObject("<Texture name='named'/>")->name, "named");
    // Out-of-range numbers are refused with a log line and the defaults kept.
    auto symbol = layerObject("<Symbol name='s' startFrame='-5'/>");
    EXPECT_EQ(static_cast<LoSymbol&>(*symbol).getStartFrame(), 0);
    auto huge = layerObject("<Texture name='t' width='1e30' height='8'/>");
    // x and y start at the centre of the box: the refused width counts as 0 and gives x = 0, while
    // the accepted height 8 gives y = 4.
    EXPECT_FLOAT_EQ(huge->x, 0.0f);
    EXPECT_FLOAT_EQ(huge->y, 4.0f);
    EXPECT_NE(log.text().find("out of range"), std::string::npos);
}

// The expected cells follow from 0.7 loops of 40 cells a second, which is 28 cells a second. From
// 19, 0.3 s adds 8.4 cells and gives 27; from 5, 1.25 loops add 50 cells, and 55 wraps round to
// 15.
TEST_F(LayerObjectsTest, SymbolLoopsThroughFortyCellsOfItsRow)
{
    widgettest::declareTexture("ReceiversSymbols", 1024, 512);
    struct Case
    {
        int start;
        float seconds;
        int cell;
    } cases[] = {
        {19, 0.0f, 19}, {19, 0.3f, 27}, {0, 1.0f / 0.7f * 0.5f, 20}, {5, 1.0f / 0.7f * 1.25f, 15},
    };
    for (const Case& c : cases) {
        auto symbol = layerObject("<Symbol name='s' startFrame='" + std::to_string(c.start) + "'/>");
        // Two half steps instead of one full step, so the cell has to come from accumulated time
        // and not from the last step alone.
        symbol->Update(c.seconds / 2.0f);
        symbol->Update(c.seconds / 2.0f);
        EXPECT_EQ(static_cast<LoSymbol&>(*symbol).currentCell(), c.cell) << c.start << " at " << c.seconds;
    }
    // Cell 27: column 8, row 1 of the 52-pixel grid on the 1024 × 512 sheet.
    auto symbol = layerObject("<Symbol name='s' startFrame='19'/>");
    symbol->Update(0.3f);
    // Empties the record so that the size check below counts only this one Draw.
    quads();
    symbol->Draw();
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    // The 52-pixel cell is centred on the object, hence -26 on both axes. The rectangle is
    // 416/1024 to 468/1024 across and 52/512 to 104/512 down.
    EXPECT_EQ(drawn[0].p0, "-26 -26 0");
    EXPECT_EQ(drawn[0].uv, (std::vector<std::string> {"0.40625", "0.45703125", "0.1015625", "0.203125"}));
}

TEST_F(LayerObjectsTest, TextureCentreAndMirroring)
{
    widgettest::declareTexture("LayerPicture", 64, 32);
    auto resource = layerObject("<Texture name='r' texture='#LayerPicture'/>");
    // A declared texture named with "#" has its size at once, so the centre is set when the object
    // is made: half of 64 by 32.
    EXPECT_FLOAT_EQ(resource->x, 32.0f);
    EXPECT_FLOAT_EQ(resource->y, 16.0f);

    texturetest::writeSolidPicture("layer_file.png", 20, 10, 0x336699);
    auto file = layerObject("<Texture name='f' texture='layer_file.png'/>");
    // A picture file is not loaded until Upload, so until then there is no texture and no size to
    // take a centre from. Afterwards the centre is half of 20 by 10.
    EXPECT_FLOAT_EQ(file->x, 0.0f);
    EXPECT_EQ(static_cast<LoTexture&>(*file).getTexture(), nullptr);
    file->Upload();
    EXPECT_FLOAT_EQ(file->x, 10.0f);
    EXPECT_FLOAT_EQ(file->y, 5.0f);

    // Mirrored left to right about its centre: the quad starts on the right and runs left.
    quads();
    file->Draw();
    file->Command("WrapH");
    file->Draw();
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    // The far corner is worked out from the texture's own rectangle and not from the 20 by 10
    // picture, so the check also holds where the two sizes differ.
    const IRect allocated = static_cast<LoTexture&>(*file).getTexture()->getTextureRect();
    EXPECT_EQ(drawn[0].p0, "-10 -5 0");
    EXPECT_EQ(drawn[0].p3, std::to_string(allocated.width - 10) + " " + std::to_string(allocated.height - 5) + " 0");
    // Mirroring negates only the x coordinates: -10 becomes 10 and width - 10 becomes 10 - width.
    // The y values match the plain draw.
    EXPECT_EQ(drawn[1].p0, "10 -5 0");
    EXPECT_EQ(drawn[1].p3, std::to_string(10 - allocated.width) + " " + std::to_string(allocated.height - 5) + " 0");

    // "Additive" draws additively; "Alpha" brings plain blending back for good.
    file->Command("Additive");
    file->Draw();
    // The last quads() call emptied the record, so both mode changes belong to the "Additive"
    // command and the single Draw after it.
    EXPECT_EQ(count("SetBlendMode"), 2);
    device.clearCalls();
    file->Command("Alpha");
    file->Draw();
    EXPECT_EQ(count("SetBlendMode"), 0);
    file->Release();
}

// Counts its uploads and releases.
struct CountingObject : LayerObject
{
    int uploads = 0;
    int releases = 0;
    int draws = 0;
    void Upload() override { ++uploads; }
    void Release() override { ++releases; }
    void Draw() override { ++draws; }
};

// Uploads and releases follow changes of visibility as seen by Draw, not the number of draws. The
// objects only count calls, so no real texture is involved.
TEST_F(LayerObjectsTest, LayerVisibilityUploadsAndReleasesItsObjectsOnce)
{
    LayerSet set;
    // Pointers for observation, in creation order x, y, z. The objects are handed over through the
    // factory's return value and the test never deletes them.
    std::vector<CountingObject*> made;
    auto root = element("<LayerSet name='s'><Layer name='a'><One name='x'/><Two name='y'/><Bad/></Layer>"
                        "<Layer name='b'><One name='z'/></Layer></LayerSet>");
    // The factory is called for the children of each layer. A null result leaves that element out
    // of the layer and puts a line in the log.
    set.Load(root.get(), [&](TiXmlElement* e) -> LayerObject* {
        if (e->ValueStr() == "Bad")
            return nullptr;
        made.push_back(new CountingObject);
        made.back()->name = e->Attribute("name");
        return made.back();
    });
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(set.getLayer("a")->objects.size(), 2u);
    EXPECT_EQ(set.getLayer("a")->getObject("y"), made[1]);
    EXPECT_EQ(set.getLayer("nothing"), nullptr);
    EXPECT_NE(log.text().find("element \"Bad\""), std::string::npos);

    set.Draw();
    set.Draw();
    EXPECT_EQ(made[0]->uploads, 1);
    AnimLayer& a = *set.getLayer("a");
    // Changing the flag does nothing by itself until the next Draw. The first hidden draw releases
    // the objects, the second must not release them again, and the next visible one uploads them a
    // second time.
    a.isVisible = false;
    set.Draw();
    set.Draw();
    a.isVisible = true;
    set.Draw();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(made[i]->uploads, 2);
        EXPECT_EQ(made[i]->releases, 1);
        EXPECT_EQ(made[i]->draws, 3); // nothing drawn while hidden
    }
    // Layer "b" stays visible through all five draws, so hiding its neighbour must not release or
    // reload its object.
    EXPECT_EQ(made[2]->uploads, 1);
    EXPECT_EQ(made[2]->releases, 0);
    EXPECT_EQ(made[2]->draws, 5);
}

// The 256-pixel strip holds eight 32-pixel cells. At 10 frames a second 0.15 s falls in the cell
// with index 1, which spans 32/256 to 64/256, or 0.125 to 0.25.
TEST_F(LayerObjectsTest, AnimationDrawsItsCurrentCellCentredOnTheRotationCentre)
{
    texturetest::writeSolidPicture("layer_strip.png", 256, 32, 0x884422);
    filetest::writeFile("layer_strip.xml",
                        "<Resources><Textures group='LayerStrip'><texture id='layer_strip' path='layer_strip.png'/>"
                        "</Textures><Animations><animation id='layer_anim' texture='layer_strip'>"
                        "<frames width='32' height='32' count='8'/><playback fps='10' loop='true'/>"
                        "</animation></Animations></Resources>");
    // Loaded before the object is made, because its animation is expected to be found straight
    // after construction.
    Core::ResourceManagerImpl::instance().LoadResource("layer_strip.xml");
    auto animation = layerObject("<Animation name='a' animation='layer_anim'/>");
    ASSERT_NE(static_cast<LoAnimation&>(*animation).getAnimation(), nullptr);
    animation->Upload();
    animation->Update(0.0f); // the first update starts the clock
    animation->Update(0.15f); // the second cell
    animation->rotX = 4;
    quads();
    animation->Draw();
    // This is a copy, taken before quads() clears the device's record; the transforms below are
    // read from it.
    const auto calls = device.calls();
    const auto drawn = quads();
    ASSERT_FALSE(drawn.empty());
    // One cell of the strip, not the whole strip squeezed into the frame.
    EXPECT_EQ(drawn[0].uv, (std::vector<std::string> {"0.125", "0.25", "0", "1"}));
    std::vector<std::string> transforms;
    for (const auto& call : calls)
        if (call.name == "Translate" || call.name == "Scale")
            transforms.push_back(call.text());
    // Move to the rotation centre, scale, then move back by that centre plus half a cell: -(4 +
    // 16) = -20. At scale 1 the two moves add up to -16, so the cell stays centred on the object.
    EXPECT_EQ(transforms, (std::vector<std::string> {"Translate(4, 0, 0)", "Scale(1, 1, 1)", "Translate(-20, -16, 0)"}));
    animation->Release();
}

TEST_F(LayerObjectsTest, EffectUpdatesWhileItselfVisibleAndComesBackOnReset)
{
    // The library is static and outlives the test, so it is emptied both before and after.
    EffectsLibrary::Clear();
    filetest::writeFile("fx.xml", "<Effects version='2'><Effect name='Glow'><ParticleSystem numOfParticles='4'/>"
                                  "</Effect></Effects>");
    ASSERT_TRUE(EffectsLibrary::LoadXmlFile("fx.xml", "Common"));
    LayerSet set;
    auto root = element("<LayerSet name='s'><Layer name='a'><Effect name='glow' effect='Glow'/>"
                        "<Effect name='none' effect='Missing'/></Layer></LayerSet>");
    set.Load(root.get(), [](TiXmlElement* e) { return makeLayerObject(e); });
    AnimLayer& layer = *set.getLayer("a");
    auto& glow = static_cast<LoEffect&>(*layer.getObject("glow"));
    ASSERT_NE(glow.getEffect(), nullptr);
    // An unknown effect name still leaves an object in the layer, one without an effect, and the
    // failure is logged.
    EXPECT_EQ(static_cast<LoEffect&>(*layer.getObject("none")).getEffect(), nullptr);
    EXPECT_NE(log.text().find("Effect \"Missing\" not found!"), std::string::npos);

    // A hidden layer only stops drawing: its visible effect goes on; a hidden layerObject does not.
    layer.isVisible = false;
    set.Update(0.5f);
    EXPECT_NEAR(glow.getEffect()->time, 0.5f, 1e-5f);
    glow.isVisible = false;
    // The time stays at 0.5 although another half second passes, because the object's own flag
    // stops its updates.
    set.Update(0.5f);
    EXPECT_NEAR(glow.getEffect()->time, 0.5f, 1e-5f);

    // "Finish" drops it at once; "Reset" makes a new copy at the layerObject's centre.
    glow.Command("Finish");
    EXPECT_EQ(glow.getEffect(), nullptr);
    // With no effect left, drawing and updating must simply do nothing.
    glow.Draw();
    set.Update(0.1f);
    // Moved before "Reset" because the new copy takes its position from the object at that moment.
    glow.x = 30;
    glow.Command("Reset");
    ASSERT_NE(glow.getEffect(), nullptr);
    EXPECT_FLOAT_EQ(glow.getEffect()->time, 0.0f);
    EXPECT_FLOAT_EQ(glow.getEffect()->x, 30.0f);
    EffectsLibrary::Clear();
}

// The object's own offset is applied after the layer's scale and is therefore scaled too: the
// centre (5, 2) of the 10 by 4 box ends up at (100 + 2 * 5, 2 * 2) = (110, 4).
TEST_F(LayerObjectsTest, LayerScaleScalesObjectsAboutTheLayerOrigin)
{
    LayerSet set;
    auto root = element("<LayerSet name='s'><Layer name='a'><Texture name='box' width='10' height='4'/></Layer></LayerSet>");
    set.Load(root.get(), [](TiXmlElement* e) { return makeLayerObject(e); });
    AnimLayer& layer = *set.getLayer("a");
    layer.scale = 2.0f;
    layer.x = 100.0f;
    device.clearCalls();
    set.Draw();
    std::vector<std::string> transforms;
    for (const auto& call : device.calls())
        if (call.name == "Translate" || call.name == "ScaleUniform")
            transforms.push_back(call.text());
    EXPECT_EQ(transforms, (std::vector<std::string> {"Translate(100, 0, 0)", "ScaleUniform(2)", "Translate(5, 2, 0)"}));
}

} // namespace
