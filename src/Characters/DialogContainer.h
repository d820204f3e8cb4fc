#pragma once
// The scripted dialogues of a screen (the level screen, the shop, a quest, the butler's phone).
// A dialogue file names dialogues, each a list of phrases; a started dialogue darkens the screen,
// shows each phrase in the "DialogWindow" widget of the layer the phrase names, moves on by time
// or by click, tells the dialogue's script about every phrase that ended ("KillTrainWindow"), and
// when it is over fades the shade out, calls the caller's end function and tells the owner widget
// "OnKillDialog". The owner forwards its frame updates, drawing and mouse to the container.
//
// Bad data never stalls an owner: a phrase whose window does not exist is skipped (reported once
// per dialogue), a missing or broken file leaves the container empty, and starting a dialogue the
// file does not hold ends it at once.
#include "Core/Resources/GroupHold.h"
#include "math/IPoint.h"

#include <map>
#include <string>
#include <vector>

namespace GUI {
class Widget;
}

class DialogContainer
{
public:
    struct Phrase
    {
        enum State
        {
            Off,
            Showing,
            Ended
        };
        std::string nameWindow;
        std::string textId;
        State state = Off;
        // How long the phrase shows by itself (seconds), fixed when the file is read.
        float time = 2.0f;
        float elapsed = 0.0f;
        // Clicks count only once this is below zero (half a second into the phrase).
        float clickGuard = 0.5f;
        // Looked up when the phrase begins; null when its layer or window does not exist.
        GUI::Widget* window = nullptr;
    };

    struct Dialog
    {
        bool skipByClick = false;
        std::string script;
        std::vector<Phrase> phrases;
        // The windows shown so far, each once, in the order they were first used.
        std::vector<GUI::Widget*> windows;
        int current = -1;
        bool startSelf = false;
        std::string textWalkPhone;
        bool phraseReported = false;
        bool missingWindowReported = false;
    };

    enum State
    {
        Idle,
        FadingIn,
        FadingOut,
        Shown
    };

    static constexpr float kMinPhraseTime = 2.0f;
    static constexpr float kClickGuard = 0.5f;

    DialogContainer() = default;
    explicit DialogContainer(GUI::Widget* owner) : owner(owner) {}

    // Reads the dialogue file anew (the owner stays, or becomes the given one). A dialogue that
    // runs meanwhile ends at once: its windows hide and the owner gets "OnKillDialog".
    void Load(const std::string& file);
    void Load(GUI::Widget* newOwner, const std::string& file);

    // Starts the named dialogue (restarting any that runs) with a shade of that alpha (0..255);
    // the end function, a global Lua function, runs when it is over (empty for none).
    void StartDialog(const std::string& name, const std::string& endFunction, int shadeAlpha);
    // Drops the end function and closes the running dialogue; the owner still hears "OnKillDialog".
    void ResetDialog();
    void Update(float dt);
    void Draw();
    void MouseMove(const IPoint& point);
    // A click anywhere moves the dialogue on; so does the butler's Advance.
    void MouseDown(const IPoint& point);
    void Advance();

    bool IsActive() const { return state != Idle; }
    bool HasDialog(const std::string& name) const { return dialogs.count(name) != 0; }
    // The phone dialogues' flags; an unknown name is reported and answers false or "".
    bool IsStartSelf(const std::string& name) const;
    std::string GetTextWalkPhone(const std::string& name) const;

    // For the owner's tests and logs.
    const std::string& getName() const { return currentName; }
    State getState() const { return state; }
    float getFade() const { return fade; }
    const std::vector<std::string>& getNames() const { return names; }
    const Dialog* findDialog(const std::string& name) const;

private:
    void readFile(const std::string& file);
    Dialog* currentDialog();
    // Forgets the windows of the current dialogue when the layer registry was cleared since
    // they were found (they were deleted with their layers).
    void checkWindowsAlive();

    void startCurrent();
    void beginPhrase(Dialog& dialog, int index);
    void hidePhrase(Phrase& phrase);
    void reportPhrase(Dialog& dialog, const Phrase& phrase);
    void hideShownWindows(Dialog& dialog);
    // True when the dialogue is over.
    bool updateDialog(Dialog& dialog, float dt);
    bool advanceDialog(Dialog& dialog);
    void close();
    void finishFadeOut();

    GUI::Widget* owner = nullptr;
    std::map<std::string, Dialog> dialogs;
    std::vector<std::string> names;
    std::string currentName;
    State state = Idle;
    float fade = 0.0f;
    std::string endFunction;
    int shadeAlpha = 100;
    unsigned windowsClearCount = 0;
    // The windows' pictures ("Tutorial": frames, heads) are on the device while a dialogue runs.
    Core::GroupHold pictures{"Tutorial"};
};
