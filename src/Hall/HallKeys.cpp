// The hall's keys. In screensaver mode every key ends the screensaver; otherwise only a developer
// ("DevMode") has keys here: rain, tracks, the dialogue list's mode, the scene editor, reloading the
// room from its purchases file, the effects and the dialogue settings, and stepping the story back.
#include "Hall/Hall.h"

#include <rapidxml.hpp>

#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Core/App/InputState.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Estate/SceneRoutines.h"
#include "Effects/EffectsLibrary.h"
#include "Lua/CallLuaFunction.h"
#include "Platform/KeyCodes.h"
#include "Shell/DevDataFolder.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

// The keys: typed characters by their code, pressed keys by their negated virtual-key code.
enum Key : int {
    KeyRain = 'z',
    KeyTrackC = 'c',
    KeyTrackV = 'v',
    KeyTrackB = 'b',
    KeyDialogList = -Platform::VirtualKey::F9,
    KeyNothing = 'g',
    KeyGarden = 'x',
    KeyEditor = 'e',
    KeyReload = 'u',
    KeyEffects = 'y',
    KeyDialogueSettings = 'k',
    KeyFinishLevel = 'n',
    KeyStoryBack = 'p',
};

// A rain of 200 s from its start, at strength 3.
constexpr float kDeveloperRainSeconds = 200.0f;
constexpr float kDeveloperRainStrength = 3.0f;

// The collector's story steps, newest first.
constexpr int kStorySteps = 20;

} // namespace

void Hall::KeyPress(const Message& message)
{
    const int key = StringToInt(message.getData());
    if (gameInfo.IsScreenSaver()) {
        exitScreensaver("Hall Key Press");
        return;
    }
    if (!gameInfo.getBool("DevMode"))
        return;
    switch (key) {
    case KeyRain:
        if (IsRain())
            FinishRain();
        else
            StartRain(kDeveloperRainSeconds, 0.0f, kDeveloperRainStrength);
        return;
    case KeyTrackC:
    case KeyTrackV:
    case KeyTrackB:
        CallLuaFunctionWithMessage("PlayGardenTrackOnKey", Message(std::string(1, static_cast<char>(key))));
        return;
    case KeyDialogList:
        sendToShop("DialogList", Message("SwitchMode"));
        return;
    case KeyNothing:
        return;
    case KeyGarden:
        CallLuaFunction("GoToGardenRightNow");
        break;
    case KeyEditor:
        ToggleSceneEditor(editorMode, editorSelection, editorHover);
        return;
    case KeyReload:
        SaveHall();
        ReloadPurchases();
        return;
    case KeyEffects:
        EffectsLibrary::Load("GardenEff.pbi", "Common");
        return;
    case KeyDialogueSettings:
        persController.Load(ScriptCharacters::currentButler(), ScriptCharacters::currentDog());
        return;
    case KeyFinishLevel:
        CallLuaFunction("HotFinishLevel");
        return;
    case KeyStoryBack:
        if (!StepStoryBack())
            return;
        break;
    default:
        break;
    }
    if (editorMode != 0)
        EditorKeyPress(key);
}

bool Hall::ReloadPurchases()
{
    const std::string file = purchasesFile();
    Xml::ReadOnlyDocument document;
    if (!document.load(DevDataReadPath(file)) || !document.root()) {
        logError("Hall: \"" + file + "\" could not be read; the room is not reloaded");
        return false;
    }
    const rapidxml::xml_node<char>& root = *document.root();
    if (const rapidxml::xml_node<char>* objectsElement = root.first_node("Objects"))
        RecreateObjects(*objectsElement);
    LoadPurchases(root.first_node("Purchases"));
    LoadButterflyBird();
    // A design phase open on a purchase the file no longer has ends here.
    if (!purchaseAt(purchases, designPurchase))
        designPurchase = -1;
    LoadHall();
    LoadPositions();
    return true;
}

bool Hall::StepStoryBack()
{
    for (int step = kStorySteps; step >= 1; --step)
        for (const char* when : {"After", "Before"}) {
            const std::string history = "Collector" + std::to_string(step) + when;
            if (gameInfo.HistoryWasNotShow(history))
                continue;
            gameInfo.KillSomeHistory(history);
            return ReloadPurchases();
        }
    return true;
}
