// The garden's message protocol. A message is named by its publisher. Group A is tested first; a
// message it does not know goes to every object while the editor is off, then group B is tested; a
// message neither group knows ends there. The garden knows fewer messages than the hall and a few
// of its own: its start-up, the fireworks, the puddles, the swing and the butterflies.
#include "Characters/LittlePeople.h"
#include "Garden/Garden.h"

#include <rapidxml.hpp>

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Effects/EffectsLibrary.h"
#include "Estate/GardenObject.h"
#include "Estate/GardenSwanFood.h"
#include "Estate/MessageValues.h"
#include "Estate/SceneRoutines.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/DevDataFolder.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/HallScriptLink.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"

namespace {

// Purchases the handler addresses by index.
constexpr int kGardenKennelPurchase = 3;
constexpr int kGardenPhonePurchase = 12;
constexpr int kGardenSwingPurchase = 13;

// The developer keys, by their typed characters.
enum GardenKey : int {
    // KeyPress parses the message's data as a number and compares it with these character codes:
    // "122" is 'z', while a capital 'Z' arrives as 90 and matches none of them.
    GardenKeyRain = 'z',
    GardenKeyHall = 'x',
    GardenKeySounds = 'g',
    GardenKeyEditor = 'e',
    GardenKeyReload = 'u',
    GardenKeyEffects = 'y',
    GardenKeyKennel = 'k',
};

constexpr float kGardenDeveloperRainSeconds = 200.0f;

// Where the dog eats by the kennel's look; (0, 0) without a kennel.
IPoint dogEatsAt(int kennelState)
{
    // Looks 1 and 3 share a spot and look 2 lies 4 less in y; state 0 and any unlisted state fall
    // to the default.
    switch (kennelState) {
    case 1:
    case 3:
        return IPoint(650, 512);
    case 2:
        return IPoint(650, 508);
    default:
        return IPoint(0, 0);
    }
}

} // namespace

void Garden::AcceptMessage(const Message& message)
{
    const std::string name = message.getPublisher();
    const Rows& first = groupA();
    if (const auto row = first.find(name); row != first.end()) {
        row->second(*this, message);
        return;
    }
    // The editor holds back only the forwarding. Group B is still tested, so KeyPress reaches the
    // garden while the editor is on, and the editor's own keys depend on that.
    if (editorMode == 0)
        forwardToAll(message);
    const Rows& second = groupB();
    if (const auto row = second.find(name); row != second.end())
        row->second(*this, message);
}

void Garden::sendTo(const std::string& name, const Message& message) { SendToSceneObject(objects, name, message, "Garden"); }

void Garden::forwardToAll(const Message& message) { ForwardToSceneObjects(objects, message); }

void Garden::sendToShop(const Message& message)
{
    // Without the layer or its widget the message is dropped silently, so callers need not check
    // whether the shop exists.
    if (!Core::GUIManager::hasLayer("Shop"))
        return;
    if (Layer* shop = Core::GUIManager::getLayer("Shop"))
        if (GUI::Widget* target = shop->getWidget("Shop"))
            target->AcceptMessage(message);
}

std::string Garden::phoneName() const { return "Phone" + std::to_string(GetPurchaseState(kGardenPhonePurchase)); }

// The first swing has no number, so the suffix runs one behind the look: states 0 and 1 give
// "RotSwing", 2 gives "RotSwing1", 3 gives "RotSwing2". The name is worked out afresh for each
// message and so follows a change of look.
std::string Garden::swingName() const
{
    const int state = GetPurchaseState(kGardenSwingPurchase);
    return state <= 1 ? std::string("RotSwing") : "RotSwing" + std::to_string(state - 1);
}

// --- Group A ---------------------------------------------------------------------------------------

const Garden::Rows& Garden::groupA()
{
    // Built once, on the first call, and shared by all gardens: the handlers capture nothing and
    // get their garden as an argument. A name added in both helpers would keep the handler of the
    // later one, addSceneRows.
    static const Rows rows = [] {
        Rows made;
        addCharacterRows(made);
        addSceneRows(made);
        return made;
    }();
    return rows;
}

void Garden::addCharacterRows(Rows& made)
{
    made["FinishDialogAction"] = made["UpdateDialogState"] = made["PersReadyToDialog"] =
        [](Garden& garden, const Message& m) { garden.persController.AcceptMessage(m); };
    made["LP_EndMultMode"] = [](Garden& garden, const Message&) { garden.sendTo("LittlePeople", Message("EndMultMode")); };
    // The butler gets a new message under the name he knows, filled with the listed values of the
    // incoming one; a further value has to be added to the list here to reach him.
    made["ToLittlePeople_StartTutorial"] = [](Garden& garden, const Message& m) {
        garden.sendTo("LittlePeople", MessageCopying("StartTutorial", m, {"pos"}, {"count"}));
    };
    made["ToLittlePeople_EndTutorial"] = [](Garden& garden, const Message&) {
        garden.sendTo("LittlePeople", Message("EndTutorial"));
    };
    made["SkipPhrase"] = [](Garden& garden, const Message&) { garden.sendTo("LittlePeople", Message("SkipPhrase")); };
    made["SkipDialog"] = [](Garden& garden, const Message&) { garden.sendTo("LittlePeople", Message("ResetDialog")); };
    made["StartPlayDog"] = made["GivePalka"] = [](Garden& garden, const Message& m) { garden.sendTo("Dog", m); };
    made["ToDogClearAction"] = [](Garden& garden, const Message&) { garden.sendTo("Dog", Message("ClearAction")); };
    made["ToAllClearAction"] = [](Garden& garden, const Message&) {
        garden.sendTo("Dog", Message("ClearAction"));
        garden.sendTo("LittlePeople", Message("ClearAction"));
    };
    // The stick is a plain object until its own kind arrives; an old one goes first.
    made["GoToPalka"] = [](Garden& garden, const Message& m) {
        // The stick is held apart from the objects map, so forwarded messages do not reach it, and
        // it is drawn only while the butler is seen. It is in place before the dog gets the
        // message.
        const IPoint start = MessagePoint(m, "startPosPalka");
        MessagePoint(m, "posPalka");
        garden.stick = std::make_unique<GardenObject>("Palka");
        garden.stick->x = static_cast<float>(start.x);
        garden.stick->y = static_cast<float>(start.y);
        garden.stick->yBound = static_cast<float>(MessageInt(m, "yBound"));
        garden.sendTo("Dog", m);
    };
    made["DeletePalka"] = [](Garden& garden, const Message&) { garden.stick.reset(); };
    made["ToDog_StayWithMan"] = [](Garden& garden, const Message& m) {
        garden.sendTo("Dog", MessageCopying("StayWithMan", m, {"pos1", "pos2"}));
    };
    made["ToDog_SitWithMan"] = [](Garden& garden, const Message& m) {
        garden.sendTo("Dog", MessageCopying("SitWithMan", m, {"pos"}, {"arrow"}));
    };
    made["ToDog_GoEat"] = [](Garden& garden, const Message&) {
        Message eat("GoEat");
        // The spot is looked up at each call, so it follows the kennel's present look: look 2
        // sends (650, 508). Without a kennel the message still goes out, with (0, 0).
        eat.getVariables().setPoint("posDog", dogEatsAt(garden.GetPurchaseState(kGardenKennelPurchase)));
        garden.sendTo("Dog", eat);
    };
    // An empty handler still counts as known: AcceptMessage returns after it, so these messages
    // reach neither the objects nor group B. Removing a name here would start forwarding it.
    made["HelpMode"] = made["EndHelpMode"] = made["StartEatKost"] = made["DeleteKost"] = made["SetDesign"] =
        made["SetShop"] = made["CallSwan"] = [](Garden&, const Message&) {};
    made["QuestMode"] = [](Garden& garden, const Message& m) {
        // A repeat is dropped, so the dog and the butler are told once per quest mode. The value 1
        // is also what lets the running quest's items into the drawn list.
        if (garden.questMode == 1)
            return;
        garden.questMode = 1;
        garden.sendTo("Dog", m);
        garden.sendTo("LittlePeople", m);
    };
    // The mode is cleared before the check for objects, so it ends even in a garden that has none
    // loaded; only the two notices are skipped.
    made["EndQuestMode"] = [](Garden& garden, const Message& m) {
        garden.questMode = 0;
        if (garden.objects.empty())
            return;
        garden.sendTo("Dog", m);
        garden.sendTo("LittlePeople", m);
    };
    // The garden has no phone of its own: "Phone" + the look of purchase 12 is looked for and missed.
    made["PhoneCall"] = [](Garden& garden, const Message&) { garden.sendTo(garden.phoneName(), Message("StartDzin")); };
    made["TakePhone"] = [](Garden& garden, const Message&) {
        garden.sendTo(garden.phoneName(), MessageWithPause("StartDisappear", 0.0f));
    };
    made["DropPhone"] = [](Garden& garden, const Message&) {
        garden.sendTo(garden.phoneName(), MessageWithPause("StartAppear", 0.5f));
        // The story mode the call opened is closed even so.
        if (!gameInfo.IsScreenSaver())
            sendToShop(Message("EndHistoryMode"));
    };
    made["PeopleCallButterfly"] = [](Garden& garden, const Message& m) {
        const IPoint pos = MessagePoint(m, "pos");
        // A negative index means that no butterfly was found, and the call is then ignored.
        const int nearest = garden.FindNearestButterfly(pos.x, pos.y);
        if (nearest >= 0)
            garden.butterflies[static_cast<std::size_t>(nearest)].CallTo(pos, true, false);
    };
    // Releases the whole container, not just the active butterflies that DrawObjects lists.
    made["PeopleScareButterfly"] = [](Garden& garden, const Message&) {
        for (Butterfly& butterfly : garden.butterflies)
            butterfly.Release(true);
    };
}

void Garden::addSceneRows(Rows& made)
{
    made["CallBirdToCage"] = [](Garden& garden, const Message&) { garden.birdFlock.CallToCage(); };
    // Swan food is a kind of later work: its values are read (and a missing one logged) for now.
    made["AddSwanFood"] = [](Garden& garden, const Message& m) {
        // A null result means that no food was made, and nothing is stored. Otherwise
        // temporaryObjects takes ownership.
        if (std::unique_ptr<GardenObject> food = GardenSwanFood::FromMessage(m))
            garden.temporaryObjects.push_back(std::move(food));
    };
    made["StopMusic"] = [](Garden& garden, const Message&) { garden.ambientSounds.StopAll(); };
    // Saves the garden as well as freeing the samples; InitGarden uploads them again before it
    // starts the sounds.
    made["ReleaseResources"] = [](Garden& garden, const Message&) {
        garden.SaveGarden();
        garden.ambientSounds.ReleaseSamples();
    };
    made["FirstTimeLoad"] = [](Garden& garden, const Message&) { garden.Init(); };
    made["InitGarden"] = [](Garden& garden, const Message&) {
        HallScriptLink& hall = hallScriptLink();
        // Carries the hall's rain over at its present progress and strength. StartRain takes a
        // duration, the inverse of the speed: 0.005 becomes 200. The test for a positive speed
        // keeps the division from a zero.
        if (hall.IsRain() && hall.GetRainSpeed() > 0.0f)
            garden.StartRain(1.0f / hall.GetRainSpeed(), hall.GetRainProgress(), hall.GetRainStrength());
        garden.ambientSounds.UploadSamples();
        garden.ambientSounds.StartAll();
    };
    made["LoadGarden"] = [](Garden& garden, const Message&) { garden.LoadGarden(); };
    made["SaveGarden"] = [](Garden& garden, const Message&) { garden.SaveGarden(); };
    made["StartSalute"] = [](Garden& garden, const Message&) { garden.StartSalute(); };
    made["KillSalute"] = [](Garden& garden, const Message&) { garden.KillSalute(); };
    made["ClearPuddle"] = [](Garden& garden, const Message&) {
        // Puddles are addressed by name, numbered from 0: with a puddleCount of 3 the messages go
        // to "GardenPuddle0" to "GardenPuddle2".
        for (int i = 0; i < garden.puddleCount; ++i)
            garden.sendTo("GardenPuddle" + std::to_string(i), Message("Reset"));
    };
    made["SetSwingAngle"] = [](Garden& garden, const Message& m) {
        Message angle("SetAngle");
        angle.getVariables().setFloat("time", MessageFloat(m, "time"));
        garden.sendTo(garden.swingName(), angle);
    };
    made["SwingSwing"] = [](Garden& garden, const Message&) { garden.sendTo(garden.swingName(), Message("Swing")); };
}

// --- Group B ---------------------------------------------------------------------------------------

const Garden::Rows& Garden::groupB()
{
    static const Rows rows = [] {
        Rows made;
        made["SetActivePurchase"] = [](Garden& garden, const Message& m) { garden.SetActivePurchase(StringToInt(m.getData())); };
        made["SetDisActivePurchase"] = [](Garden& garden, const Message&) { garden.SetDisActivePurchase(); };
        made["ChangeTexOfPurchase"] = [](Garden& garden, const Message& m) {
            garden.ChangeTexOfPurchase(StringToInt(m.getData()));
        };
        // Unlike the empty handlers of group A, these run after the forwarding, so with the editor
        // off the objects have already had the message.
        made["SetDesignMode"] = made["SetNormalMode"] = made["Screen"] = [](Garden&, const Message&) {};
        made["DestroyGarden"] = [](Garden& garden, const Message&) { garden.DestroyGarden(); };
        // One handler serves both names and tells them apart by the message itself:
        // "UnScareButterflies" gives scare = false. Butterflies and birds get the same data, and
        // the flight paths are reset after both.
        made["ScareButterflies"] = made["UnScareButterflies"] = [](Garden& garden, const Message& m) {
            const bool scare = m.is("ScareButterflies");
            garden.ScareButterflies(scare, m.getData());
            garden.ScareBirds(scare, false, m.getData());
            garden.ResetUnboughtFlightPaths();
        };
        made["KeyPress"] = [](Garden& garden, const Message& m) { garden.KeyPress(m); };
        return made;
    }();
    return rows;
}

// --- Keys ------------------------------------------------------------------------------------------

void Garden::KeyPress(const Message& message)
{
    const int key = StringToInt(message.getData());
    // Tested before DevMode, so that any key leaves the screensaver for players too; the key does
    // nothing else then.
    if (gameInfo.IsScreenSaver()) {
        ExitScreensaver("Garden Key Press");
        return;
    }
    if (!gameInfo.getBool("DevMode"))
        return;
    switch (key) {
    case GardenKeyRain:
        // The key works as a switch: it ends a running rain, or else starts one from progress 0
        // with a random strength between 0.1 and 1.0.
        if (IsRain())
            FinishRain();
        else
            StartRain(kGardenDeveloperRainSeconds, 0.0f, math::RandomFloatRange(0.1f, 1.0f));
        break;
    case GardenKeyHall:
        CallLuaFunction("GoToHallRightNow");
        break;
    case GardenKeySounds:
        // The order matters: playing sounds stop before their samples are released, and the list
        // is read again before the new samples are uploaded.
        ambientSounds.StopAll();
        ambientSounds.ReleaseSamples();
        ambientSounds.Load("GardenSounds.txt");
        ambientSounds.UploadSamples();
        LoadGarden();
        break;
    case GardenKeyEditor:
        ToggleSceneEditor(editorMode, editorSelection, editorHover);
        break;
    case GardenKeyReload: {
        // Saving comes first because the objects are about to be made anew and LoadGarden below
        // reads the state back; without it, changes since the last save would be lost.
        SaveGarden();
        Xml::ReadOnlyDocument document;
        // Leaves before anything is replaced, so an unreadable file keeps the present objects. The
        // return also skips the editor's handling of the key.
        if (!document.load(DevDataReadPath("Garden_Purchases.xml")) || !document.root()) {
            logError("Garden: \"Garden_Purchases.xml\" could not be read; the garden is not reloaded");
            return;
        }
        // The node points into the document, which lives only until the end of this case, so it
        // must not be kept.
        if (const rapidxml::xml_node<char>* objectsElement = document.root()->first_node("Objects"))
            RecreateObjects(*objectsElement);
        // What depends on the objects or their data files is loaded again after they are
        // recreated. The new butler needs his settings and his links to the scene's objects before
        // LoadGarden; visibility is worked out last, from the restored state and positions.
        LoadButterflyBird();
        LoadRainPoints();
        LoadPuddles();
        // LoadSettings belongs to LittlePeople, hence the cast; BindSceneObjects below is called
        // through the base type. Both steps are skipped if there is no butler.
        if (auto* butler = dynamic_cast<LittlePeople*>(object("LittlePeople")))
            butler->LoadSettings();
        if (GardenObject* butler = object("LittlePeople"))
            butler->BindSceneObjects(objects);
        LoadGarden();
        LoadPositions();
        UpdateVisibility();
        break;
    }
    case GardenKeyEffects:
        EffectsLibrary::Load("GardenEff.pbi", "Common");
        break;
    case GardenKeyKennel:
        sendTo("Dog", Message("GoToKennel"));
        break;
    default:
        break;
    }
    // The mode is read after the switch, so a key that has just opened the editor is passed on to
    // it as well, while one that closed it is not.
    if (editorMode != 0)
        EditorKeyPress(key);
}
