/*
 * Plays scripted dialogues read from an XML file, phrase by phrase, in window widgets that belong
 * to other layers. Load fills the dialogues and StartDialog begins the first phrase; then Update
 * (by time) and Advance (by click) step through the phrases, and when either finds the dialogue
 * over, close starts the fade-out and finishFadeOut tells Lua and the owner. The running dialogue
 * is known only by currentName. Its window pointers are borrowed, so the frame and mouse methods
 * call checkWindowsAlive before using them.
 */
#include "Characters/DialogContainer.h"

#include "Characters/DialogWindow.h"

#include "Characters/TextShowTime.h"
#include "Core/App/Message.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"
#include "Lua/CallLuaFunction.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

#include <algorithm>

namespace {

// The side bars of a wide display are this wide beyond each edge of the logical screen.
constexpr int kDialogSideBar = 208;

// The dialogue window of a layer, or null when the layer or its widget "DialogWindow" is missing.
// Asked quietly (the registry would log every look-up of a missing layer): a missing window is the
// container's to report, once per dialogue.
GUI::Widget* lookUpDialogWindow(const std::string& layerName)
{
    return Core::GUIManager::hasLayer(layerName) ? FindDialogWindow(layerName) : nullptr;
}

void hideDialogWindowOf(const std::string& layerName)
{
    if (Core::GUIManager::hasLayer(layerName))
        HideDialogWindow(layerName);
}

void sendToDialogWindow(GUI::Widget* window, const Message& message)
{
    if (window)
        window->AcceptMessage(message);
}

// Scales the text's own show time and raises it to at least kMinPhraseTime: 5 seconds at 0.8 give
// 4, while 2 seconds at 0.8 give 1.6 and so become 2.
float dialogPhraseTime(const std::string& textId, float timeScale)
{
    const Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    TText* text = nullptr;
    // hasText speaks only for the resource manager, so it is asked only while that manager is the
    // installed directory; another directory is searched directly. The text stays null when the
    // manager lacks the id.
    if (TextDirectory::installed() != &resources || resources.hasText(textId))
        text = TextDirectory::findText(textId);
    const float time = GetTextShowTime(text) * timeScale;
    // Written so that a scale that is not a number also gives the least time.
    return time >= DialogContainer::kMinPhraseTime ? time : DialogContainer::kMinPhraseTime;
}

DialogContainer::Dialog readDialogEntry(const TiXmlElement& element, const std::string& file, const std::string& name)
{
    DialogContainer::Dialog dialog;
    dialog.script = Xml::getStringAttribute(&element, "script");
    dialog.skipByClick = Xml::getStringAttribute(&element, "skip_by_click") == "true";
    dialog.startSelf = Xml::getStringAttribute(&element, "startSelf") == "true";
    dialog.textWalkPhone = Xml::getStringAttribute(&element, "textWalkPhone");
    const float timeScale = Xml::getFloatAttribute(&element, "time_scale", 0.8f);
    for (const TiXmlElement* phrase = element.FirstChildElement("Phrase"); phrase;
         phrase = phrase->NextSiblingElement("Phrase"))
    {
        DialogContainer::Phrase entry;
        entry.nameWindow = Xml::getStringAttribute(phrase, "nameWindow");
        entry.textId = Xml::getStringAttribute(phrase, "textId");
        if (entry.nameWindow.empty() || entry.textId.empty())
        {
            logError("Dialogues", file + ": a phrase of \"" + name + "\" lacks nameWindow or textId; skipped");
            continue;
        }
        entry.time = dialogPhraseTime(entry.textId, timeScale);
        dialog.phrases.push_back(entry);
    }
    if (dialog.phrases.empty())
        logError("Dialogues", file + ": \"" + name + "\" has no phrases; it ends as soon as it starts");
    return dialog;
}

} // namespace

// --- Reading ---------------------------------------------------------------------------------------

void DialogContainer::Load(GUI::Widget* newOwner, const std::string& file)
{
    owner = newOwner;
    Load(file);
}

void DialogContainer::Load(const std::string& file)
{
    // The running dialogue has to be wound up before the maps are cleared, because the list of
    // windows to hide lives inside its Dialog entry.
    if (state != Idle)
    {
        // The dialogues are replaced: the running one cannot go on, but its owner must hear the end.
        if (Dialog* dialog = currentDialog())
            hideShownWindows(*dialog);
        state = Idle;
        fade = 0.0f;
        pictures.letGo();
        if (owner)
            owner->AcceptMessage(Message("OnKillDialog"));
    }
    // The replaced dialogue's end function is dropped without being called.
    endFunction.clear();
    dialogs.clear();
    names.clear();
    currentName.clear();
    readFile(file);
}

void DialogContainer::readFile(const std::string& file)
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(file))
    {
        logError("Dialogues", "\"" + file + "\" could not be read (" + document.ErrorText() + "); no dialogues");
        return;
    }
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* element = root ? root->FirstChildElement("Dialogs") : nullptr; element;
         element = element->NextSiblingElement("Dialogs"))
    {
        if (!Xml::hasAttribute(element, "Name"))
        {
            logError("Dialogues", file + ": a dialogue without Name; skipped");
            continue;
        }
        const std::string name = Xml::getStringAttribute(element, "Name");
        // The name is noted before the test for a duplicate, so names keeps the file's order with
        // repeats while dialogs holds one entry for each name: A, B, A gives three names and two
        // dialogues. Each listed name has an entry, which StartDialog relies on.
        names.push_back(name);
        if (dialogs.count(name))
        {
            logError("Dialogues", file + ": a second dialogue \"" + name + "\"; the first one is kept");
            continue;
        }
        dialogs.emplace(name, readDialogEntry(*element, file, name));
    }
}

const DialogContainer::Dialog* DialogContainer::findDialog(const std::string& name) const
{
    const auto found = dialogs.find(name);
    return found == dialogs.end() ? nullptr : &found->second;
}

DialogContainer::Dialog* DialogContainer::currentDialog()
{
    const auto found = dialogs.find(currentName);
    return found == dialogs.end() ? nullptr : &found->second;
}

bool DialogContainer::IsStartSelf(const std::string& name) const
{
    if (const Dialog* dialog = findDialog(name))
        return dialog->startSelf;
    ReportAssertionFailure("Assertion failed", "No such phone dialog: " + name, __FILE__, __LINE__);
    return false;
}

std::string DialogContainer::GetTextWalkPhone(const std::string& name) const
{
    if (const Dialog* dialog = findDialog(name))
        return dialog->textWalkPhone;
    ReportAssertionFailure("Assertion failed", "No such phone dialog: " + name, __FILE__, __LINE__);
    return std::string();
}

// --- Starting and ending ---------------------------------------------------------------------------

void DialogContainer::StartDialog(const std::string& name, const std::string& endFunctionName, int shade)
{
    // The shade is kept within 0 to 255, so 300 becomes 255. It is stored before the name is
    // checked and so also changes a dialogue that is already running.
    shadeAlpha = std::clamp(shade, 0, 255);
    endFunction = endFunctionName;
    if (std::find(names.begin(), names.end(), name) == names.end())
    {
        logError("Dialogues", "No dialogue \"" + name + "\" to start");
        // A running dialogue ends as usual, with this end function; otherwise it ends now, so that
        // nobody waits for a dialogue that never comes.
        if (state != Idle)
            return;
        // The member is emptied before Lua runs, so that a dialogue started from inside that
        // function keeps the end function it sets.
        endFunction.clear();
        if (!endFunctionName.empty())
            CallLuaFunction(endFunctionName.c_str());
        if (owner)
            owner->AcceptMessage(Message("OnKillDialog"));
        return;
    }
    currentName = name;
    startCurrent();
    fade = 0.0f;
    state = FadingIn;
    logMessage("Dialogue started: " + name);
    pictures.hold();
}

// Puts the stored entry back to its starting state, since the same Dialog is used again on a later
// start. currentDialog is dereferenced without a test: StartDialog has found the name in names,
// and each of those has an entry.
void DialogContainer::startCurrent()
{
    Dialog& dialog = *currentDialog();
    dialog.windows.clear();
    dialog.missingWindowReported = false;
    windowsClearCount = Core::GUIManager::getClearCount();
    for (Phrase& phrase : dialog.phrases)
    {
        phrase.clickGuard = kClickGuard;
        phrase.state = Phrase::Off;
        phrase.elapsed = 0.0f;
        phrase.window = nullptr;
    }
    // Zero even without phrases: updateDialog and advanceDialog return false for a negative index
    // before they test for an empty list, so -1 would keep an empty dialogue from ending.
    dialog.current = 0;
    if (!dialog.phrases.empty())
        beginPhrase(dialog, 0);
}

void DialogContainer::beginPhrase(Dialog& dialog, int index)
{
    Phrase& phrase = dialog.phrases[static_cast<std::size_t>(index)];
    phrase.clickGuard = kClickGuard;
    phrase.elapsed = 0.0f;
    phrase.window = lookUpDialogWindow(phrase.nameWindow);
    if (!phrase.window && !dialog.missingWindowReported)
    {
        logError("Dialogues", "\"" + currentName + "\": no DialogWindow in the layer \"" + phrase.nameWindow +
                                  "\"; its phrases are skipped");
        dialog.missingWindowReported = true;
    }
    Message parameters("SetParam");
    parameters.getVariables().setString("speach", phrase.textId);
    parameters.getVariables().setString("text", phrase.textId);
    parameters.getVariables().setFloat("timeSpeak", phrase.time);
    sendToDialogWindow(phrase.window, parameters);
    phrase.state = Phrase::Showing;
    // Several phrases may share a window, and this list is walked for Update and Draw, so a second
    // entry would run the window's animation at double speed.
    if (phrase.window && std::find(dialog.windows.begin(), dialog.windows.end(), phrase.window) == dialog.windows.end())
        dialog.windows.push_back(phrase.window);
    dialog.phraseReported = false;
}

void DialogContainer::hidePhrase(Phrase& phrase)
{
    phrase.state = Phrase::Off;
    hideDialogWindowOf(phrase.nameWindow);
}

// Calls the dialogue's script at most once for a phrase: the flag is raised here, also when there
// is no script, and lowered again by beginPhrase.
void DialogContainer::reportPhrase(Dialog& dialog, const Phrase& phrase)
{
    if (!dialog.script.empty() && !dialog.phraseReported)
    {
        Message ended("KillTrainWindow", phrase.textId);
        CallLuaFunctionWithMessage(dialog.script.c_str(), ended);
    }
    dialog.phraseReported = true;
}

void DialogContainer::hideShownWindows(Dialog& dialog)
{
    for (GUI::Widget* window : dialog.windows)
        sendToDialogWindow(window, Message("Hide"));
}

// Compares the layer registry's clear count with the one noted earlier. After a clearing the
// pointers are dropped without being touched; the phrase on show then has no window, so
// updateDialog ends it at once and the next phrase looks up its own window afresh.
void DialogContainer::checkWindowsAlive()
{
    if (windowsClearCount == Core::GUIManager::getClearCount())
        return;
    windowsClearCount = Core::GUIManager::getClearCount();
    if (Dialog* dialog = currentDialog())
    {
        dialog->windows.clear();
        for (Phrase& phrase : dialog->phrases)
            phrase.window = nullptr;
    }
}

void DialogContainer::close()
{
    state = FadingOut;
    fade = 1.0f;
    if (owner && owner->getName() == "Hall")
        ScriptCharacters::SendToCurrentButler(Message("StopTalkPhone"));
}

void DialogContainer::finishFadeOut()
{
    fade = 0.0f;
    state = Idle;
    pictures.letGo();
    if (!currentName.empty())
        logMessage("Dialogue over: " + currentName);
    // Copied and emptied before the call, because the Lua function may start the next dialogue,
    // which sets endFunction anew; clearing it afterwards would lose that value. The state is
    // already Idle for the same reason.
    const std::string function = endFunction;
    endFunction.clear();
    if (!function.empty())
        CallLuaFunction(function.c_str());
    if (owner)
        owner->AcceptMessage(Message("OnKillDialog"));
}

// The end function is dropped in any state, but only a dialogue that is fading in or shown is
// closed. One already fading out just finishes its fade. The script hears nothing about the
// phrases hidden here.
void DialogContainer::ResetDialog()
{
    endFunction.clear();
    if (state != FadingIn && state != Shown)
        return;
    checkWindowsAlive();
    if (Dialog* dialog = currentDialog())
        for (Phrase& phrase : dialog->phrases)
            hidePhrase(phrase);
    close();
}

// --- Running ---------------------------------------------------------------------------------------

bool DialogContainer::updateDialog(Dialog& dialog, float dt)
{
    // Moves the dialogue on by time. A phrase goes from Showing to Ended when its time is up and
    // to Off on the following pass. The windows are updated first, also during the fade-out, so
    // their folding and closing animations keep running.
    for (GUI::Widget* window : dialog.windows)
        window->Update(dt);
    if (dialog.current < 0)
        return false;
    if (dialog.phrases.empty())
        return true;
    for (std::size_t i = 0; i < dialog.phrases.size(); ++i)
    {
        Phrase& phrase = dialog.phrases[i];
        if (phrase.state == Phrase::Off)
            continue;
        phrase.clickGuard -= dt;
        phrase.elapsed += dt;
        if (phrase.state == Phrase::Ended)
        {
            phrase.state = Phrase::Off;
            continue;
        }
        // A phrase without a window goes at once: nobody could read or click it.
        const bool timeUp = phrase.elapsed > phrase.time || !phrase.window;
        if (!timeUp)
            continue;
        phrase.state = Phrase::Ended;
        // With skipByClick time alone does not lead on: the phrase becomes Ended and later Off,
        // but dialog.current and the open window stay until advanceDialog gets a click. Only a
        // phrase without a window still passes.
        if (dialog.skipByClick && phrase.window)
            continue;
        reportPhrase(dialog, phrase);
        if (static_cast<int>(i) + 1 >= static_cast<int>(dialog.phrases.size()))
        {
            hideShownWindows(dialog);
            ScriptCharacters::SendToCurrentButler(Message("StopTalkPhone"));
            return true;
        }
        // The phrase is Ended already; its window folds its bubble away.
        sendToDialogWindow(phrase.window, Message("SetNoActive"));
        // The next phrase is begun inside the loop, so the following turn already counts dt for
        // it. If it has no window it ends in that same turn: three such phrases in a row are gone
        // within one Update.
        dialog.current = static_cast<int>(i) + 1;
        beginPhrase(dialog, dialog.current);
    }
    return false;
}

bool DialogContainer::advanceDialog(Dialog& dialog)
{
    if (dialog.current < 0)
        return false;
    if (dialog.phrases.empty())
        return true;
    Phrase& phrase = dialog.phrases[static_cast<std::size_t>(dialog.current)];
    // The guard starts at 0.5 and falls only in updateDialog, so the click that opened this phrase
    // cannot also skip it. With a dt of 0.2 it is about -0.1 after the third Update, and clicks
    // count from then on.
    if (!(phrase.clickGuard < 0.0f))
        return false;
    if (dialog.current + 1 >= static_cast<int>(dialog.phrases.size()))
    {
        for (Phrase& each : dialog.phrases)
            hidePhrase(each);
        reportPhrase(dialog, phrase);
        return true;
    }
    // SetNoActive goes out before beginPhrase sends SetParam. When both phrases use one window,
    // this order folds the old phrase and then wakes the window for the new one; reversed, the new
    // phrase would be folded away.
    sendToDialogWindow(phrase.window, Message("SetNoActive"));
    // Ended keeps updateDialog from timing this phrase out as well, which would begin the next one
    // a second time.
    phrase.state = Phrase::Ended;
    reportPhrase(dialog, phrase);
    ++dialog.current;
    beginPhrase(dialog, dialog.current);
    return false;
}

void DialogContainer::Update(float dt)
{
    if (state == Idle)
        return;
    checkWindowsAlive();
    // While it fades out the dialogue still updates (its windows close), but it ends only once.
    if (Dialog* dialog = currentDialog(); dialog && updateDialog(*dialog, dt) && state != FadingOut)
        close();
    if (state == FadingIn)
    {
        fade += dt;
        if (fade > 1.0f)
        {
            fade = 1.0f;
            state = Shown;
        }
    }
    else if (state == FadingOut)
    {
        fade -= dt;
        if (fade < 0.0f)
            finishFadeOut();
    }
}

void DialogContainer::MouseDown(const IPoint&)
{
    Advance();
}

void DialogContainer::Advance()
{
    // Clicks during the fade-out are ignored, as one could otherwise reach close again and restart
    // the fade.
    if (state != FadingIn && state != Shown)
        return;
    checkWindowsAlive();
    if (Dialog* dialog = currentDialog(); dialog && advanceDialog(*dialog))
        close();
}

void DialogContainer::MouseMove(const IPoint& point)
{
    if (state == Idle)
        return;
    checkWindowsAlive();
    Dialog* dialog = currentDialog();
    if (!dialog || dialog->current < 0 || dialog->current >= static_cast<int>(dialog->phrases.size()))
        return;
    if (GUI::Widget* window = dialog->phrases[static_cast<std::size_t>(dialog->current)].window)
        window->MouseMove(point);
}

// --- Drawing ---------------------------------------------------------------------------------------

void DialogContainer::Draw()
{
    if (state == Idle)
        return;
    checkWindowsAlive();
    BeginWideScreenDraw();
    // The shade follows the fade: a shadeAlpha of 100 at a fade of 0.5 is drawn with alpha 50.
    const int alpha = state == Shown ? shadeAlpha : static_cast<int>(fade * static_cast<float>(shadeAlpha));
    const Color shade(0, 0, 0, static_cast<unsigned char>(std::clamp(alpha, 0, 255)));
    // The shade is made of flat rectangles, so texturing goes off for them. It is back on, and the
    // shade's colour off the stack, before the windows draw over it.
    Render::device->EnableTexturing(false);
    Render::BeginColor(shade);
    Render::DrawRect(IRect(0, 0, 800, 600));
    if (IsWideScreen())
    {
        const int width = Render::device->GetScreenWidth();
        const int height = Render::device->GetScreenHeight();
        Render::DrawRect(IRect(-kDialogSideBar, 0, kDialogSideBar, height));
        Render::DrawRect(IRect(width, 0, kDialogSideBar, height));
    }
    Render::EndColor();
    Render::device->EnableTexturing(true);
    if (Dialog* dialog = currentDialog())
        for (GUI::Widget* window : dialog->windows)
            window->Draw();
    EndWideScreenDraw();
}
