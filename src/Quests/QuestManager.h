#pragma once
// The running quest: made by the script function "StartQuest" from one "quest" element of
// "GameQuests.xml", it owns the quest's items, is driven by the shop in quest mode (update, drawing,
// mouse) and runs the end of the quest when it is destroyed. At most one runs at a time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GUI/EffectsContainer.h"
#include "Quests/QuestTextLine.h"
#include "Shell/GameState/MyDataStore.h"
#include "math/IPoint.h"

class GardenObject;
class ParticleEffect;
class DialogContainer;
class TiXmlElement;

namespace Quest {

class Item;
class FlyHint;

class Manager
{
public:
    // Ends the running quest first (completely), then becomes the running quest and reads the items.
    explicit Manager(const TiXmlElement& quest);
    // The end of the quest: "…Finish", the end messages, the items freed.
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Marks one of the quest's own operations as running: the quest is then not freed under it.
    struct Busy
    {
        explicit Busy(Manager& quest) : quest(quest) { ++quest.busy; }
        ~Busy() { --quest.busy; }
        Manager& quest;
    };

    bool IsFinished() const { return finished; }
    // The end of the quest ("…Finish", the end messages, the pointer cleared), once.
    void End();
    void Finish() { finished = true; }
    void Update(float dt);
    void Draw();
    bool MouseMove(const IPoint& point);
    bool MouseDown(const IPoint& point);
    void GetHallItems(std::vector<GardenObject*>& out);
    void CloseArea(int lock);
    void LayoutPanel();
    // The hint button pressed: empties the charge and sends a sparkle to what to do next.
    void ShowHint();

    // The script's text lines by id.
    void AddText(const std::string& id, const std::string& textId);
    void ChangeText(const std::string& id, const std::string& textId);
    void RemoveText(const std::string& id);
    bool TextExist(const std::string& id) const;

    // The item of that name, or none; a lookup never adds an entry.
    Item* find(const std::string& itemName) const;
    // Adds the quest effect of that name at the point, restarted; none when the name is unknown.
    ParticleEffect* AddEffect(const std::string& effectName, float x, float y);
    // The quest's script callback name + suffix.
    std::string Callback(const char* suffix) const { return name + suffix; }
    // A callback asked for while the scenes draw: it runs at the start of the next update, so that a
    // script that starts a quest or changes items never touches a draw list while it is walked.
    void QueueCallback(const char* suffix, const MyDataStore& store);

    std::string name;
    bool finished = false;
    bool hintLocked = false;
    EffectsContainer effects;
    std::vector<Item*> panelItems;
    std::vector<Item*> sceneItems;
    // Every non-permanent item by name (the first of a repeated name); `owned` holds them.
    std::map<std::string, Item*> items;
    std::vector<std::unique_ptr<Item>> owned;
    std::vector<std::string> velmerNeeds, dogNeeds;
    float hintCharge = 1.0f;
    float hintTimer = -10.0f;
    std::vector<std::shared_ptr<FlyHint>> flyHints;
    std::vector<TextLine> texts;
    Item* openArea = nullptr;
    Item* heldItem = nullptr;
    std::unique_ptr<DialogContainer> dialogs;
    int busy = 0;
    bool ended = false;

    struct PendingCallback
    {
        std::string function;
        MyDataStore store;
    };
    std::vector<PendingCallback> pendingCallbacks;

private:
    void readNeeds(const TiXmlElement& quest);
    void sendEndMessages();
    void checkDeveloperKeys();
    void runPendingCallbacks();
    void updateInsideItems(float dt);
    bool taken();
    bool clickOpenArea(const IPoint& point);
    bool clickScene(const IPoint& point);
    bool clickCharacter(GardenObject* character, float lift, const std::vector<std::string>& needs, bool butler);
    void returnHeldItem();
    void updateHintClock(float dt);
    void updateTexts(float dt);
    void updateFlyHints(float dt);
    void drawTexts();
};

// The running quest, or none.
Manager* runningQuest();
void setRunningQuest(Manager* quest);
// Takes the running quest, clears the pointer, then destroys the quest: a script that starts the
// next quest from the end callbacks finds no half-destroyed quest running. A quest whose own
// operation is on the stack (the script ran from its callback) ends at once and is freed later.
void EndRunningQuest();
// Frees the quests that ended while one of their operations ran, once none runs.
void FreeEndedQuests();

// Reads "GameQuests.xml" and starts the named quest, then calls its "…Start". An unknown name starts
// nothing (logged) and leaves the running quest alone.
void StartQuest(const std::string& questName);
// True, with a log line, while a starting quest ends the running one: a start from that quest's
// "…Finish" or "AfterQuest" would end the starting quest's predecessor again and again.
bool StartRefused(const std::string& questName);
// Marks the running quest finished; the shop ends it after its next update.
void FinishQuest();

// Registers the quest subsystem as the scripts' quest link (replacing the neutral one).
void RegisterScriptLink();

} // namespace Quest
