// A level's complexity map ("<level>_complex.xml": each picture's complexity and its glitter points
// "PointInTex"), read by the level start of the player's game beside a fixed level of three
// objects; then the glitters run, the field updates and draws. The level's pictures name
// "pics/p.png" (8 x 8), written once.
#include "FuzzSupport.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "SceneObjects/ISpyItem.h"

#include <filesystem>

namespace {

constexpr const char* kLevel =
    "<level><Resources><texture2D id=\"p\" path=\"pics/p.png\"/></Resources><objects>"
    "<picture textureId=\"p\" x=\"10\" y=\"10\" objectId=\"a\"><text1 value=\"a\"/></picture>"
    "<picture textureId=\"p\" x=\"2147483000\" y=\"-2147483000\" objectId=\"b\"><text1 value=\"b\"/></picture>"
    "<picture textureId=\"p\" x=\"300\" y=\"40\" objectId=\"c\" group=\"g\"><text1 value=\"c\"/></picture>"
    "</objects></level>";

void writeLevel()
{
    static bool written = false;
    if (written && std::filesystem::exists("pics/p.png") && std::filesystem::exists("levels/fuzz.xml"))
        return;
    fuzz::writeLevelPicture();
    std::filesystem::create_directories("levels");
    fuzz::writeFile("levels/fuzz.xml", kLevel);
    written = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    writeLevel();
    fuzz::writeFile("levels/fuzz_complex.xml", data, size);
    ISpyLevelInfo info;
    info.id = "fuzz";
    info.file = "levels/fuzz.xml";
    {
        ISpyField field;
        field.StartLevel(info);
        for (auto& item : field.getItems())
        {
            item->getGlitterPoints();
            item->RunGlitter("Glitter");
        }
        for (int frame = 0; frame < 2; ++frame)
        {
            field.Update(0.5f);
            field.DrawScene();
        }
        field.ReleaseLevelTextures();
    }
    resetLevelGlobals();
    return 0;
}
