// The garden's rain points and puddles: the input serves as both "RainPoints.xml" and "Puddles.xml"
// (a puddle's "texture" beginning with "n" has no picture). The garden reads them, rains hard
// enough to show every drop and fill the puddles, is moved over, clicked, drawn, asked where the dog
// stands by each puddle, and cleared; then the rain ends and the files are read again.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/EffectObserver.h"
#include "Core/App/MessageManagerImpl.h"
#include "Garden/Garden.h"

namespace {

void rainOnGarden(Garden& garden)
{
    garden.StartRain(4.0f, 0.3f, 1.0f);
    for (int i = 0; i < 20; ++i) {
        garden.Update(0.1f);
        garden.Draw();
    }
    fuzz::moveAndClickScene(garden);
    for (int i = 0; i < garden.puddleCount; ++i) {
        Message query("GetPos");
        query.getVariables().setPoint("posDog", IPoint(200 * i, 100));
        if (GardenObject* puddle = findSceneObject(garden.objects, "GardenPuddle" + std::to_string(i))) {
            puddle->QueryState(query);
            puddle->QueryState(Message("GetAlpha"));
        }
    }
    garden.AcceptMessage(Message("ClearPuddle"));
    garden.FinishRain();
    garden.Update(1.5f);
    garden.Draw();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    fuzz::writeFile("RainPoints.xml", data, size);
    fuzz::writeFile("Puddles.xml", data, size);
    {
        Garden garden("Garden");
        garden.LoadRainPoints();
        garden.LoadPuddles();
        rainOnGarden(garden);
        garden.LoadRainPoints();
        garden.LoadPuddles();
        garden.Update(0.1f);
    }
    Core::MessageManagerImpl::ClearAll();
    Core::effectObserver.Update(0.0f);
    return 0;
}
