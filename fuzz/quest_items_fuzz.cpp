// "GameQuests.xml": the permanent items of "global" are read, then every quest the file names is
// started in turn (each ending the one before), its items taken, clicked, moved, merged and drawn
// for a few frames, and ended. Pictures exist for every id except those starting with 'n', so
// that items without a texture are met too.
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/EffectObserver.h"
#include "Core/App/InputState.h"
#include "Quests/QuestItem.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestRegistry.h"
#include "Xml/TinyXml.h"

#include <string>
#include <vector>

namespace {

void exerciseQuest(Quest::Manager& quest)
{
    const std::vector<Quest::Item*> waiting = quest.sceneItems;
    for (Quest::Item* item : waiting)
        if (item->kind == Quest::Item::Means || item->kind == Quest::Item::Part)
            item->UserGet();
    for (int frame = 0; frame < 30 && !quest.IsFinished(); ++frame) {
        quest.Update(0.05f);
        const IPoint point(frame * 37 % 800, frame * 53 % 600);
        quest.MouseMove(point);
        quest.MouseDown(point);
        if (frame % 7 == 0)
            Core::InputState::setKeyDown('P', true);
        std::vector<GardenObject*> wards;
        quest.GetHallItems(wards);
        for (GardenObject* ward : wards)
            ward->Draw();
        quest.Draw();
    }
    for (const auto& entry : quest.items)
        entry.second->SetVisible(false, true);
    quest.CloseArea(1);
    quest.Update(0.05f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile("GameQuests.xml", text);
    Quest::LoadGlobalItems("GameQuests.xml");
    Xml::TiXmlDocument document;
    document.Parse(text.c_str());
    std::vector<std::string> names;
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    for (const TiXmlElement* quest = root ? root->FirstChildElement("quest") : nullptr; quest && names.size() < 4;
         quest = quest->NextSiblingElement("quest"))
        if (const char* name = quest->Attribute("name"))
            names.emplace_back(name);
    for (const std::string& name : names) {
        Quest::StartQuest(name);
        if (Quest::Manager* quest = Quest::runningQuest())
            exerciseQuest(*quest);
    }
    Quest::EndRunningQuest();
    Quest::permanentItems().clear();
    Quest::itemTable().clear();
    Core::InputState::reset();
    Core::effectObserver.Update(0.0f);
    return 0;
}
