// The hall's message protocol. A message is named by its publisher. Two groups of names are
// tested, group A first: a message that matches none of group A (and three of group A after their
// own action) goes to every object while the editor is off, and then group B is tested; a message
// that matches neither goes to every object once more. So a message the hall does not know reaches
// every object twice with the editor off and once with it on.
#include "Hall/Hall.h"

#include "Characters/PurchaseKind.h"

#include <set>

#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Estate/GardenObject.h"
#include "Estate/GardenSwanFood.h"
#include "Estate/MessageValues.h"
#include "Hall/GardenPalka.h"
#include "Estate/SceneRoutines.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/ScriptInterface/Unavailable.h"

namespace {

// Purchases the handler addresses by index.
constexpr int kTV = 5;

// Where the dog eats the bone.
const IPoint kDogEatsAt(507, 300);

// The armchair carried onto the balcony.
constexpr float kBalconyX = 667.0f;
constexpr float kBalconyY = 487.0f;

} // namespace

// Looks the name up in group A and then in group B, so one call runs at most one row of each. A
// row may call this method again, as "InitHall" does for its two deletions; the tables do not
// change once they are built, so the row found stays valid through such nested calls.
void Hall::AcceptMessage(const Message& message)
{
    const std::string name = message.getPublisher();
    const Rows& first = groupA();
    if (const auto row = first.find(name); row != first.end()) {
        row->second(*this, message);
        // For a group A name that does not fall through, the work ends here: the scene objects
        // hear of it only through what its row sends on.
        if (!fallsThrough(name))
            return;
    }
    // This comes before the lookup in group B, so with the editor off the objects hear a message
    // such as "Buy" or "DestroyHall" before the hall itself acts on it, and they see the hall as
    // it was until then.
    if (editorMode == 0)
        forwardToAll(message);
    const Rows& second = groupB();
    if (const auto row = second.find(name); row != second.end()) {
        row->second(*this, message);
        return;
    }
    // The three names that fall through end here as well, since group B has no row for them.
    forwardToAll(message);
}

// Asked only after a row of group A has run, so a name in this set has an effect only if group A
// has a row for it. A new group A message that the scene objects must hear unchanged belongs here
// too.
bool Hall::fallsThrough(const std::string& name)
{
    static const std::set<std::string> names = {"FirstStartLayer", "ClearEndGameEffects", "ShowChairInBalkon"};
    return names.count(name) != 0;
}

void Hall::sendTo(const std::string& name, const Message& message) { SendToSceneObject(objects, name, message, "Hall"); }

void Hall::forwardToAll(const Message& message) { ForwardToSceneObjects(objects, message); }

// Drops the message without a report when the layer "Shop" or the widget is absent, so callers
// need not check whether the shop is there.
void Hall::sendToShop(const char* widget, const Message& message)
{
    if (!Core::GUIManager::hasLayer("Shop"))
        return;
    if (Layer* shop = Core::GUIManager::getLayer("Shop"))
        if (GUI::Widget* target = shop->getWidget(widget))
            target->AcceptMessage(message);
}

// --- Group A ---------------------------------------------------------------------------------------

const Hall::Rows& Hall::groupA()
{
    // Built once, when the first message arrives. The handlers capture nothing and get the hall as
    // an argument, so the one table serves whichever hall calls it.
    static const Rows rows = [] {
        Rows made;
        // Scene life cycle.
        made["InitHall"] = [](Hall& hall, const Message&) {
            // Both deletions go through AcceptMessage rather than touching the pointers, so the
            // rule that spares a bone in the middle of its own update holds here too.
            hall.AcceptMessage(Message("DeletePalka"));
            hall.AcceptMessage(Message("DeleteKost"));
            hall.sendTo("Dog", Message("ClearAllActions"));
        };
        made["FirstStartLayer"] = [](Hall& hall, const Message&) {
            // The controller gets the current butler and dog first; the name falls through, so the
            // objects hear "FirstStartLayer" only after that.
            hall.persController.Load(ScriptCharacters::currentButler(), ScriptCharacters::currentDog());
        };
        made["LoadHall"] = [](Hall& hall, const Message&) { hall.LoadHall(); };
        made["SaveHall"] = [](Hall& hall, const Message&) { hall.SaveHall(); };
        made["ReleaseResources"] = [](Hall& hall, const Message&) {
            hall.SaveHall();
            hall.ambientSounds.ReleaseSamples();
        };
        made["StopMusic"] = [](Hall& hall, const Message&) { hall.ambientSounds.StopAll(); };
        // An empty row is not the same as no row: it swallows the message, which would otherwise
        // be forwarded to the objects.
        made["SetDesign"] = made["SetShop"] = [](Hall&, const Message&) {};

        // Characters, dog and phone.
        made["PersSkipCurrentPhrase"] = [](Hall&, const Message&) {
            if (LittlePeople* butler = ScriptCharacters::currentButler())
                butler->AcceptMessage(Message("SkipCurrentPhrase"));
        };
        made["SkipPhrase"] = [](Hall& hall, const Message&) { hall.sendTo("LittlePeople", Message("SkipPhrase")); };
        made["SkipDialog"] = [](Hall& hall, const Message&) { hall.sendTo("LittlePeople", Message("ResetDialog")); };
        made["LP_EndMultMode"] = [](Hall& hall, const Message&) {
            hall.sendTo("LittlePeople", Message("EndMultMode"));
        };
        made["StartNewspaper"] = [](Hall&, const Message&) {
            if (LittlePeople* butler = ScriptCharacters::currentButler())
                butler->RunReadNewspaper();
        };
        made["PhoneCall"] = [](Hall& hall, const Message&) { hall.sendTo("Phone", Message("StartDzin")); };
        made["TakePhone"] = [](Hall& hall, const Message&) { hall.sendTo("Phone", MessageWithPause("StartDisappear", 0.0f)); };
        // The phone is addressed in either case; only outside the screen saver is the shop told as
        // well. The argument "Shop" is the widget's name, which here equals that of its layer.
        made["DropPhone"] = [](Hall& hall, const Message&) {
            hall.sendTo("Phone", MessageWithPause("StartAppear", 0.5f));
            if (!gameInfo.IsScreenSaver())
                sendToShop("Shop", Message("EndHistoryMode"));
        };
        made["EndDzin"] = [](Hall& hall, const Message& m) { hall.sendTo("Phone", m); };
        // These rows pass the received message itself, so its data and variables reach the dog.
        // The rows that build a new Message, like the next one, send only the new name.
        made["StartPlayDog"] = made["TalkWithDog"] = made["GivePalka"] = [](Hall& hall, const Message& m) {
            hall.sendTo("Dog", m);
        };
        made["ToDogClearAction"] = [](Hall& hall, const Message&) { hall.sendTo("Dog", Message("ClearAction")); };
        made["ToAllClearAction"] = [](Hall& hall, const Message&) {
            hall.sendTo("Dog", Message("ClearAction"));
            hall.sendTo("LittlePeople", Message("ClearAction"));
        };
        // The dog's bone and stick: one of each at a time, a new one replacing the old.
        made["ToDog_GoEat"] = [](Hall& hall, const Message&) {
            // The bone is put down before the dog is sent to eat it.
            hall.PutDownBone();
            Message eat("GoEat");
            eat.getVariables().setPoint("posDog", kDogEatsAt);
            hall.sendTo("Dog", eat);
        };
        made["StartEatKost"] = [](Hall& hall, const Message&) {
            if (hall.bone)
                hall.bone->AcceptMessage(Message("StartEat"));
        };
        // While the bone's own update runs (it is eaten), the hall deletes it once that update has
        // returned; from anywhere else at once.
        made["DeleteKost"] = [](Hall& hall, const Message&) {
            // Deleting now would destroy the object whose update is still on the call stack.
            if (hall.boneUpdating)
                return;
            // The hall owns the bone through a plain pointer. It is cleared after the delete so
            // that a second "DeleteKost" does nothing and "StartEatKost" finds no bone.
            delete hall.bone;
            hall.bone = nullptr;
        };
        made["GoToPalka"] = [](Hall& hall, const Message& m) {
            const IPoint start = MessagePoint(m, "startPosPalka");
            const IPoint target = MessagePoint(m, "posPalka");
            const int yBound = MessageInt(m, "yBound");
            // The old stick goes only after the three values have been read from the message;
            // deleting a null pointer does nothing, so the first throw needs no check. The dog
            // then gets the same message, with the same points as the stick.
            delete hall.stick;
            hall.stick = new GardenPalka(start, target, yBound);
            hall.sendTo("Dog", m);
        };
        made["DeletePalka"] = [](Hall& hall, const Message&) {
            delete hall.stick;
            // Must be null after the delete, because the next "GoToPalka" or "DeletePalka" deletes
            // this pointer again.
            hall.stick = nullptr;
        };
        made["ToDog_StayWithMan"] = [](Hall& hall, const Message& m) {
            hall.sendTo("Dog", MessageCopying("StayWithMan", m, {"pos1", "pos2"}));
        };
        made["ToDog_SitWithMan"] = [](Hall& hall, const Message& m) {
            hall.sendTo("Dog", MessageCopying("SitWithMan", m, {"pos"}, {"arrow"}));
        };
        made["ShowNowEnterDogName"] = [](Hall& hall, const Message&) { hall.dogNameTimer = 0.001f; };
        // The helpers write into the same map, so a name they share with a row above would replace
        // that row silently.
        addDialogueRows(made);
        addObjectRows(made);
        addEndGameRows(made);
        return made;
    }();
    return rows;
}

void Hall::addDialogueRows(Rows& made)
{
    made["HelpMode"] = [](Hall& hall, const Message&) {
        if (LittlePeople* butler = ScriptCharacters::currentButler())
            butler->ClearTalkAction(-1.0f);
        hall.helpMode = true;
    };
    made["EndHelpMode"] = [](Hall& hall, const Message&) { hall.helpMode = false; };
    made["SetTalkActivePerson"] = [](Hall& hall, const Message& m) {
        hall.persController.SetTalkActivePerson(m.getData());
    };
    made["EndWaitPerson"] = [](Hall& hall, const Message& m) {
        hall.persController.FastFinishCurrentBehaviour(m.getData());
    };
    made["ClickInDialog"] = [](Hall& hall, const Message& m) { hall.persController.OnPersonClick(m.getData()); };
    // The three names share one handler, which passes the whole message on, so the controller
    // still sees which of them it was.
    made["FinishDialogAction"] = made["UpdateDialogState"] = made["PersReadyToDialog"] =
        [](Hall& hall, const Message& m) { hall.persController.AcceptMessage(m); };
    made["AllFinishDialog"] = [](Hall& hall, const Message&) { hall.persController.ResetTalkers(); };
    made["ToLittlePeople_StartTutorial"] = [](Hall& hall, const Message& m) {
        hall.sendTo("LittlePeople", MessageCopying("StartTutorial", m, {"pos"}, {"count"}));
    };
    made["ToLittlePeople_EndTutorial"] = [](Hall& hall, const Message&) {
        hall.sendTo("LittlePeople", Message("EndTutorial"));
    };
    made["GoToGardenQuest"] = [](Hall&, const Message&) {
        // Queues a new message that has only the name; data and variables of the received one are
        // not passed on.
        Core::MessageManagerImpl::putMessage(Message("GoToGardenQuest"));
    };
}

void Hall::addObjectRows(Rows& made)
{
    // The message's data name the lantern without its look, while the scene object's name has the
    // suffix of the variant. Variant 0 ends quietly; a variant above that whose object is missing
    // is reported.
    made["LightOn"] = made["LightOff"] = [](Hall& hall, const Message& m) {
        const int variant = hall.GetLanternVariant(m.getData());
        if (variant == 0)
            return;
        const std::string target = m.getData() + GetVariantSuffix(variant);
        if (GardenObject* lamp = hall.object(target)) {
            // The lamp gets the original message, whose data still hold the name without the
            // suffix.
            lamp->AcceptMessage(m);
            return;
        }
        ReportAssertionFailure("Hall", "No such lantern for LightOn: " + target, __FILE__, __LINE__);
    };
    made["GetChair"] = made["SitChair"] = made["StandChair"] = [](Hall& hall, const Message& m) {
        hall.sendTo("Chair1", m);
    };
    made["ShowChairInBalkon"] = [](Hall& hall, const Message&) {
        // The chair is moved to (667, 487) before the objects hear the message, since this name
        // falls through. Without a "Chair1" only the forwarding remains.
        if (GardenObject* chair = hall.object("Chair1")) {
            chair->x = kBalconyX;
            chair->y = kBalconyY;
        }
    };
    made["GetDrums"] = made["SitDrums"] = made["StandDrums"] = [](Hall& hall, const Message& m) {
        hall.sendTo("Drums_third", m);
    };
    // The target's name is put together for each message from the fireplace's current state, so a
    // newly bought look is addressed without any change to the table.
    made["StartKaminFire"] = made["StopKaminFire"] = made["KillKaminFire"] = made["StartKaminFireFast"] =
        [](Hall& hall, const Message& m) { hall.sendTo("Chimney" + GetVariantSuffix(hall.GetPurchaseState(purchaseIndex(PurchaseKind::Kamin))), m); };
    made["TVOn"] = made["TVOff"] = [](Hall& hall, const Message& m) {
        const int state = hall.GetPurchaseState(kTV);
        // In state 0 no set is addressed, and the message ends here, because group A does not
        // forward it.
        if (state > 0)
            hall.sendTo("TV" + GetVariantSuffix(state), m);
    };
    // The objects hear "trigger2" in place of "trigger", once, and with the editor on as well,
    // since forwardToAll passes by both the editor test and the tables.
    made["trigger"] = [](Hall& hall, const Message&) { hall.forwardToAll(Message("trigger2")); };
    made["CallBirdToCage"] = [](Hall& hall, const Message&) { hall.birdFlock.CallToCage(); };
    made["AddSwanFood"] = [](Hall& hall, const Message& m) {
        // FromMessage may return null, and then nothing is added. Otherwise the list takes over
        // ownership of the food.
        if (std::unique_ptr<GardenObject> food = GardenSwanFood::FromMessage(m))
            hall.temporaryObjects.push_back(std::move(food));
    };
    made["PeopleCallButterfly"] = made["PeopleScareButterfly"] = made["CallSwan"] = [](Hall&, const Message&) {};
}

// The rows share endGameTimer, endGameState and the names in endGameObjects. "StartCloseEyes" sets
// the state to 1 and starts the objects, and "ResetAfterEndGame" undoes both.
void Hall::addEndGameRows(Rows& made)
{
    made["StartCloseEyes"] = [](Hall& hall, const Message&) {
        hall.endGameTimer = 0.0f;
        hall.endGameState = 1;
        for (const std::string& name : hall.endGameObjects)
            hall.sendTo(name, Message("Start0"));
    };
    // Finishes the objects but leaves the timer and the state alone, unlike "ResetAfterEndGame".
    made["ClearEndGameEffects"] = [](Hall& hall, const Message&) {
        for (const std::string& name : hall.endGameObjects)
            hall.sendTo(name, Message("Finish"));
    };
    made["ResetAfterEndGame"] = [](Hall& hall, const Message&) {
        hall.endGameTimer = 0.0f;
        hall.endGameState = 0;
        for (const std::string& name : hall.endGameObjects)
            hall.sendTo(name, Message("Finish"));
    };
}

// --- Group B ---------------------------------------------------------------------------------------

const Hall::Rows& Hall::groupB()
{
    // Built once like group A. A row here ends the message, so the objects do not get the last
    // forwarding.
    static const Rows rows = [] {
        Rows made;
        made["DestroyHall"] = [](Hall& hall, const Message&) { hall.ResetForNewGame(); };
        made["SetActivePurchase"] = [](Hall& hall, const Message& m) { hall.beginDesign(StringToInt(m.getData())); };
        made["ChangeTexOfPurchase"] = [](Hall& hall, const Message& m) { hall.previewVariantOf(m.getData()); };
        made["SetDisActivePurchase"] = [](Hall& hall, const Message&) { hall.endDesignWithoutBuying(); };
        made["Buy"] = [](Hall& hall, const Message& m) { hall.buy(m.getData()); };
        made["Sell"] = [](Hall& hall, const Message&) { hall.sell(); };
        made["SetDesignMode"] = [](Hall& hall, const Message&) {
            // A repeated message must not set characterAlpha again, which would put it back to
            // 0.999 in the middle of a change. The modes are 0 for normal, 1 for design and 2 for
            // a quest.
            if (hall.mode == 1)
                return;
            hall.mode = 1;
            hall.characterAlpha = 0.999f;
        };
        made["SetNormalMode"] = [](Hall& hall, const Message&) {
            if (hall.mode == 0)
                return;
            hall.mode = 0;
            // The opposite end from design mode: the value starts just above 0 here and just below
            // 1 there.
            hall.characterAlpha = 0.001f;
            hall.hoveredPurchase = -1;
        };
        made["QuestMode"] = [](Hall& hall, const Message& m) {
            if (hall.mode == 2)
                return;
            hall.mode = 2;
            // With the editor on, nothing is forwarded beforehand, so these two sends are the only
            // way the dog and the butler learn of the quest.
            hall.sendTo("Dog", m);
            hall.sendTo("LittlePeople", m);
        };
        made["EndQuestMode"] = [](Hall& hall, const Message& m) {
            // The mode before the quest is not remembered: design mode 1, then quest 2, ends in 0.
            hall.mode = 0;
            hall.sendTo("Dog", m);
            hall.sendTo("LittlePeople", m);
        };
        made["ScareButterflies"] = [](Hall& hall, const Message& m) {
            hall.ScareBirds(true, false, m.getData());
            hall.ResetUnboughtFlightPaths();
        };
        made["UnScareButterflies"] = [](Hall& hall, const Message& m) {
            hall.ScareBirds(false, false, m.getData());
            hall.ResetUnboughtFlightPaths();
        };
        // The objects have already heard this one if the editor is off; the empty row only stops
        // the second forwarding.
        made["StartTrainWindow"] = [](Hall&, const Message&) {};
        made["KeyPress"] = [](Hall& hall, const Message& m) { hall.KeyPress(m); };
        return made;
    }();
    return rows;
}
