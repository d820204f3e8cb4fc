#include "Quests/QuestManager.h"

namespace Quest {

namespace {

// Main thread only, as every scene.
Manager* running = nullptr;

} // namespace

Manager* runningQuest() { return running; }
void setRunningQuest(Manager* quest) { running = quest; }

} // namespace Quest
