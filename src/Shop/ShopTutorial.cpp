// The shop tutorial's messages: a list chosen from the tutorial list or asked for by a quest's
// hint, the letter's tutorial, clearing it, and its skip buttons. The tutorial is one task of the
// shop's task queue; the queue starts it when the shop is idle over the hall or when told "Start".
#include "Shop/Shop.h"

#include "Shell/ScriptInterface/Unavailable.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"

#include <utility>

namespace {

const char* const kLetterTutorialStep = "TrainLetter";
const char* const kLetterCancelsDesign = "CrossDesignMode";

} // namespace

void Shop::addTutorialRows(MessageTable& table)
{
    using Run = void (*)(Shop&, const Message&);
    const std::pair<const char*, Run> anyData[] = {
        {"OnClickTutorialList", [](Shop& shop, const Message& m) { shop.onClickTutorialList(m.getData()); }},
        {"ShowTutorialQuestHint", [](Shop& shop, const Message&) { shop.showTutorialQuestHint(); }},
        {"ClearTutorial", [](Shop& shop, const Message&) { shop.clearTutorial(); }},
        {"StartLetterTutorial", [](Shop& shop, const Message&) { shop.startLetterTutorial(); }},
    };
    for (const auto& [name, run] : anyData)
        table[name] = {nullptr, run};
    // The skip buttons count only as pressed; their other reports go on to the hall.
    table["TutSkipBtn"] = {"press", [](Shop& shop, const Message& m) { shop.tutorial.AcceptMessage(m); }};
    table["SkipTrainNo"] = {"press", [](Shop& shop, const Message&) { shop.tutorial.HideTutorial(false); }};
    table["SkipTrainYes"] = {"press", [](Shop& shop, const Message& m) { shop.skipTrainYes(m); }};
}

void Shop::clearTutorial()
{
    tutorial.AcceptMessage(Message("Clear"));
    taskQueue.AcceptMessage(Message("Stop"));
}

void Shop::onClickTutorialList(const std::string& listName)
{
    clearTutorial();
    AddTutorialSteps(listName);
    taskQueue.AcceptMessage(Message("Start"));
}

void Shop::showTutorialQuestHint()
{
    // A quest asks for its hint's lesson every time its hint is ready; one lesson at a time.
    if (tutorialQueued()) {
        logOnce("Shop: the quest hint's tutorial waits while another tutorial is queued or shown");
        return;
    }
    AddTutorialSteps("TrainQuestHint");
    taskQueue.AcceptMessage(Message("Start"));
}

void Shop::startLetterTutorial()
{
    clearTutorial();
    taskQueue.AddTask(&tutorial, kLetterTutorialStep);
    tutorial.AddTutorial(kLetterTutorialStep, true);
    taskQueue.AcceptMessage(Message("Start"));
    // The letter is read on the estate: design mode, still on its way, is called off.
    if (pendingMode != DesignMode || !variants.empty())
        return;
    pendingMode = EstateMode;
    const Message cross(kLetterCancelsDesign);
    designPanel->Move("out", &cross, this);
    setEstateSlotsInputOff(false);
}

void Shop::skipTrainYes(const Message& message)
{
    tutorial.AcceptMessage(message);
    if (mode != VariantMode || variants.empty())
        return;
    // Buttons already leaving after a purchase keep leaving.
    RecallVariants();
    mode = EstateMode;
    SlidePanelsIn();
}
