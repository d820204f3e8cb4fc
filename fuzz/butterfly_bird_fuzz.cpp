// "Butterfly_Bird.xml": the input is the file. Its "Birds" sets and birds and its "Butterfly" sets
// and butterflies are read as the scenes read them, switched on, flown for a while, gathered, called
// to the cage, sent off, hovered, clicked and drawn; the butterflies are also called, released,
// fluttered and scared.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include <rapidxml.hpp>

#include "Core/App/EffectObserver.h"
#include "Estate/BirdFlock.h"
#include "Estate/Butterfly.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/CheckedMath.h"
#include "math/Random.h"

namespace {

std::vector<FlightPathSet> readSets(const rapidxml::xml_node<char>* group, const char* groupName)
{
    std::vector<FlightPathSet> sets;
    for (const rapidxml::xml_node<char>* points = group ? group->first_node("Points") : nullptr; points;
         points = points->next_sibling("Points")) {
        sets.emplace_back();
        sets.back().Load(*points);
        sets.back().SetEnabled(true);
        sets.back().SetActiveList(static_cast<int>(sets.size() % 3));
    }
    SortFlightPathSets(sets, groupName);
    return sets;
}

void flyBirds(const rapidxml::xml_node<char>& birdsElement)
{
    std::vector<FlightPathSet> sets = readSets(&birdsElement, "Birds");
    std::vector<GardenObject*> none;
    BirdFlock flock;
    flock.Load(birdsElement, sets, none, none);
    for (int kind = 0; kind < 3; ++kind)
        flock.SetPerchEnabled(true, kind);
    flock.SitCageBirds();
    flock.CallToCage();
    for (int frame = 0; frame < 200; ++frame) {
        if (frame % 50 == 0)
            flock.gatherTimer = -1.0f;
        flock.Update(frame % 7 == 0 ? 0.1f : 0.4f);
        if (frame % 40 == 0 && flock.GetBirdCount() > 0) {
            const Bird& first = *flock.GetBird(0);
            // A bird on a path read as infinite is at NaN: the click point is clamped as a mouse's is.
            const IPoint at(math::toIntClamped(first.x), math::saturatingAdd(math::toIntClamped(first.y), 5));
            flock.MouseMove(at);
            flock.MouseDown(at);
            flock.NotifyPerchSet(sets.empty() ? std::string() : sets.front().GetName(), frame % 80 == 0);
        }
    }
    for (Bird& bird : flock.birds)
        bird.Draw();
    BirdFlock copy = flock;
    copy.Update(0.1f);
}

void flyButterflies(const rapidxml::xml_node<char>* group)
{
    std::vector<FlightPathSet> sets = readSets(group, "Butterfly");
    std::vector<Butterfly> butterflies;
    for (int i = 0; i < 4; ++i)
        butterflies.emplace_back("Butterfly", sets, i == 3);
    for (int frame = 0; frame < 200; ++frame)
        for (Butterfly& butterfly : butterflies) {
            butterfly.Update(0.3f);
            if (frame == 20)
                butterfly.CallTo(IPoint(300, 300), true, frame % 2 == 0);
            if (frame == 60)
                butterfly.Release(true);
            if (frame == 90)
                butterfly.ToggleFlutter();
            if (frame % 30 == 0)
                butterfly.MouseMove(IPoint(static_cast<int>(butterfly.x), static_cast<int>(butterfly.y)));
            if (frame == 120 && !sets.empty())
                butterfly.OnSetChanged(sets.front().GetName());
        }
    for (Butterfly& butterfly : butterflies)
        butterfly.Draw();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    math::srand(1);
    Xml::ReadOnlyDocument document;
    if (!document.parse(std::string(reinterpret_cast<const char*>(data), size), "Butterfly_Bird.xml") ||
        !document.root())
        return 0;
    const rapidxml::xml_node<char>& root = *document.root();
    if (const rapidxml::xml_node<char>* birds = root.first_node("Birds"))
        flyBirds(*birds);
    flyButterflies(root.first_node("Butterfly"));
    Core::effectObserver.Update(0.0f);
    return 0;
}
