#pragma once
// One tutorial step as a step file ("Tutorial_Shop.xml", "Tutorial_HO.xml") describes it: a speech
// window with a text and an animated avatar, optional arrows, an OK button and other buttons, a
// highlighted area (aura) or a pass-through rectangle, a control of the owner it points at, and its
// timers. The steps of a tutorial live in a table keyed by name; the tutorial's pending list points
// into that table, so a step is never copied.
#include "Quests/TutorialArrow.h"
#include "Shell/HandButtons/HandButtonList.h"
#include "math/IPoint.h"
#include "math/IRect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TrainPortrait;
class TText;
namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}
namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Xml {
class ReadOnlyDocument;
}

class TutorialStep
{
public:
    // Window offset from the "pos" of the file: right of the point for a right-facing avatar.
    static constexpr int kPosShiftX = 144;
    static constexpr int kPosShiftY = -33;
    static constexpr float kClickDelay = 0.5f;

    // Empty strings, no buttons, arrows or avatar, timers from TutorialSettings.
    TutorialStep();
    ~TutorialStep();
    TutorialStep(const TutorialStep&) = delete;
    TutorialStep& operator=(const TutorialStep&) = delete;

    // Fills the step from one "tutorial_info" element; owner is the parent of the step's buttons.
    void Read(const rapidxml::xml_node<char>& element, GUI::Widget* owner);

    bool hasAvatar() const { return avatar != nullptr; }
    bool hasButtons() const { return !buttons.getButtons().empty(); }
    bool hasAura() const { return auraTexture != nullptr; }

    std::string name;        // the "name", or the aura's "name" when the step has an aura
    TText* text = nullptr;   // owned by the resource manager; null without "textId"
    float textShowTime = 0.0f;

    bool orientRight = true; // false mirrors the window: the avatar sits on its left
    IPoint pos;              // the window position
    int minWidth = 0;        // smallest window width; 0 for none

    // Timers, in seconds.
    float wait = 0.0f;
    float appearAvatar = 0.0f;
    float appearText = 0.0f;
    float show = 0.0f;
    float hideText = 0.0f;
    float hideAll = 0.0f;

    std::unique_ptr<TrainPortrait> avatar; // null without "Avatar"
    bool useSpeak = false;
    float speechPause = 0.0f;

    bool continueFlag = false;           // "continue": an OK button, a click continues
    bool continueWithoutButton = false;  // a click anywhere continues and tells the owner
    bool mouseDownBlock = false;         // presses nothing in the step took are consumed
    bool mouseMoveBlock = false;         // so are moves
    float clickDelay = kClickDelay;      // seconds before a click may continue
    bool autoHide = false;               // no attribute sets it: hides itself after show seconds
    bool skip = false;                   // the skip panel shows while the step is up
    bool paused = false;                 // after hiding, the tutorial holds
    bool skipWait = false;               // a click during the wait is handled
    bool needSwitch = true;              // the window and avatar hide fully before this step

    std::vector<TutorialArrow> arrows;
    HandButtonList buttons;              // the OK button "Train-OK" and the "Button" elements

    Render::Texture* auraTexture = nullptr; // the highlighted area's picture; null without "Aura"
    IPoint auraPos;
    std::string auraScript;              // global Lua function called when the aura is clicked
    // The scene shows through this rectangle; a step read without "Field" gets (-100, -100, 10, 10),
    // whose x lies below every threshold, so nothing shows through.
    IRect field;

    std::string controlName;             // the owner's control the step points at; "" for none

private:
    void readTimers(const rapidxml::xml_node<char>& element);
    void readAvatar(const rapidxml::xml_node<char>& element);
    void readArrows(const rapidxml::xml_node<char>& element);
    // "pos", "minWidth" and "skip".
    void readPosition(const rapidxml::xml_node<char>& element);
    // The OK button of a "continue" step, then the "Button" elements.
    void readButtons(const rapidxml::xml_node<char>& element, GUI::Widget* owner);
    void readAuraOrField(const rapidxml::xml_node<char>& element);
};

// The steps of one tutorial by name.
using TutorialSteps = std::map<std::string, TutorialStep>;

// A step file ("tutorials" root): the names of the tutorial's show and hide script functions and its
// steps. Reading happens in two stages so that the tutorial can drop every pointer into its table
// between them: Load leaves the table untouched when the file cannot be read.
class TutorialStepFile
{
public:
    TutorialStepFile();
    ~TutorialStepFile();

    // False (logged), the table untouched, when the file is missing, empty or not XML.
    bool Load(const std::string& fileName);
    // The root's "funciton_on_show" (spelt so in the files) and "function_on_hide".
    const std::string& getShowFunction() const { return showFunction; }
    const std::string& getHideFunction() const { return hideFunction; }
    // Destroys every step of the table, then reads the file's steps into it in document order; a
    // second element of one name reads into the same step again.
    void ReadSteps(TutorialSteps& steps, GUI::Widget* owner);

private:
    std::unique_ptr<Xml::ReadOnlyDocument> document;
    rapidxml::xml_node<char>* root = nullptr;
    std::string showFunction;
    std::string hideFunction;
};
