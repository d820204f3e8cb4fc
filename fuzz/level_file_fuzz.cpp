// A hidden-object level file, loaded by the field's edit and test load (textures, pairs, groups,
// multinames, the objects through the factory, the light, parent links, orders); then every
// object is moved over, clicked, hit-tested, sent its "OpenBox", found, then updated, drawn and
// flown for a few frames. The level's pictures may name "pics/p.png" (8 x 8, left half clear),
// written once.
#include "FuzzSupport.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Render/Images/PngWriter.h"
#include "SceneObjects/ISpyItem.h"

#include <filesystem>

namespace {

void writePicture()
{
    static bool written = false;
    if (written && std::filesystem::exists("pics/p.png"))
        return;
    std::filesystem::create_directories("pics");
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.insert(pixels.end(), {200, 100, 50, static_cast<std::uint8_t>(x < 4 ? 0 : 255)});
    Render::writePng("pics/p.png", pixels, 8, 8, true);
    written = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    writePicture();
    fuzz::writeFile("level.xml", data, size);
    ISpyLevelInfo info;
    info.id = "fuzz";
    info.file = "level.xml";
    {
        ISpyField field;
        field.LoadLevel(info);
        Message found("FindPurchase");
        found.getVariables().setPoint("pos", IPoint(500, 300));
        for (auto& item : field.getItems())
        {
            item->HitTest(IPoint(4, 4));
            item->HitTest(item->GetCenter());
            // Boxes open (telling the field "OpenBox"), butterflies take their flight.
            item->MouseMove(item->GetCenter());
            item->OnClick(item->GetCenter());
            field.AcceptMessage(Message("OpenBox", item->getObjectId()));
            item->AcceptMessage(found);
        }
        for (int frame = 0; frame < 3; ++frame)
        {
            field.Update(0.5f);
            field.DrawScene();
            field.DrawFlying();
            field.DrawFound();
        }
        field.getObjectHintPosition("ShowHint");
        field.ReleaseLevelTextures();
    }
    resetLevelGlobals();
    return 0;
}
