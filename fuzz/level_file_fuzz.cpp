// A hidden-object level file, loaded by the field's edit and test load (textures, pairs, groups,
// multinames, the objects through the factory, the light, parent links, orders); then every
// object is moved over, clicked, hit-tested, sent its "OpenBox", found, then updated, drawn and
// flown for a few frames. The level's pictures may name "pics/p.png" (fuzz::writeLevelPicture).
#include "FuzzSupport.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "SceneObjects/ISpyItem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeLevelPicture();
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
