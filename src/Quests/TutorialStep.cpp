/*
 * Turns the "tutorial_info" elements of a step file into TutorialStep objects.
 * TutorialStepFile::Load parses the document and keeps its root; ReadSteps then empties the
 * caller's steps and lets each one read its own element. A step starts with the timers of
 * TutorialSettings and replaces them by those its element gives. Settings must therefore be read
 * before any step is made, and pointers to old steps must be dropped before ReadSteps.
 */
#include "Quests/TutorialStep.h"

#include "Characters/TextShowTime.h"
#include "Characters/TrainPortrait.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Quests/TutorialSettings.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

#include <algorithm>
#include <cstdlib>

namespace {

using TutorialStepNode = rapidxml::xml_node<char>;

Render::Texture* stepPicture(const std::string& id)
{
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

// Coordinates far beyond any screen are cut down: the tutorial offsets and adds them, and an int near
// its limits would overflow there.
int stepCoordinate(const TutorialStepNode* node, const char* attribute)
{
    // A coordinate of 250000 becomes 100000, and sums of a few such values stay far inside an int.
    constexpr int kLimit = 100000;
    return std::clamp(Xml::getIntAttribute(node, attribute), -kLimit, kLimit);
}

IPoint stepPoint(const TutorialStepNode* node)
{
    return IPoint(stepCoordinate(node, "x"), stepCoordinate(node, "y"));
}

// A button of the step, parent the owner widget, with its three pictures.
HandButtonSimple* stepButton(const std::string& name, GUI::Widget* owner, const IPoint& at, const std::string& normal,
                             const std::string& active, const std::string& pressed)
{
    // The new button belongs to no one yet; both callers pass it straight to buttons.Add.
    return new HandButtonSimple(name, owner, at.x, at.y, stepPicture(normal), stepPicture(active),
                                stepPicture(pressed));
}

} // namespace

// The timers are copied, so a later change of the settings does not reach a step that already
// exists.
TutorialStep::TutorialStep()
{
    const TutorialSettings& settings = TutorialSettings::get();
    wait = settings.wait;
    appearAvatar = settings.appearAvatar;
    appearText = settings.appearText;
    show = settings.show;
    hideText = settings.hideText;
    hideAll = settings.hideAll;
}

// Defined here because TrainPortrait is a complete type in this file, which deleting the avatar
// requires.
TutorialStep::~TutorialStep() = default;

// The order counts: name comes first because the timer and button errors quote it, orientRight
// before the avatar and the position, and continueFlag before the buttons, since those readers use
// them. The aura comes after them and may replace the name.
void TutorialStep::Read(const rapidxml::xml_node<char>& element, GUI::Widget* owner)
{
    name = Xml::getStringAttribute(&element, "name");
    readTimers(element);
    orientRight = Xml::getStringAttribute(&element, "orient", "right") == "right";
    const std::string textId = Xml::getStringAttribute(&element, "textId");
    if (!textId.empty())
        text = Core::ResourceManagerImpl::instance().getText(textId);
    readAvatar(element);
    textShowTime = GetTextShowTime(text);
    continueWithoutButton = Xml::getBoolAttribute(&element, "continueWithoutButton", false);
    continueFlag = Xml::getBoolAttribute(&element, "continue", false);
    mouseDownBlock = Xml::getBoolAttribute(&element, "mouse_down_block", false);
    mouseMoveBlock = Xml::getBoolAttribute(&element, "mouse_move_block", false);
    clickDelay = kClickDelay;
    readArrows(element);
    readPosition(element);
    readButtons(element, owner);
    readAuraOrField(element);
    // Only the first "button" child is used, so a step points at one control at most.
    const TutorialStepNode* controls = element.first_node("control_buttons");
    if (const TutorialStepNode* control = controls ? controls->first_node("button") : nullptr)
        controlName = Xml::getStringAttribute(control, "name");
    paused = Xml::getBoolAttribute(&element, "paused", false);
    skipWait = Xml::getBoolAttribute(&element, "skip_wait", false);
}

void TutorialStep::readTimers(const rapidxml::xml_node<char>& element)
{
    const TutorialStepNode* timers = element.first_node("timers");
    if (!timers)
        return;
    const TutorialSettings& defaults = TutorialSettings::get();
    const std::string where = "Tutorial step \"" + name + "\"";
    // A missing or unusable timer falls back to the shared default, and the error names the step
    // it was found in.
    wait = TutorialSettings::readTimer(*timers, "wait", defaults.wait, where);
    appearAvatar = TutorialSettings::readTimer(*timers, "appear_avatar", defaults.appearAvatar, where);
    appearText = TutorialSettings::readTimer(*timers, "appear_text", defaults.appearText, where);
    show = TutorialSettings::readTimer(*timers, "show", defaults.show, where);
    hideText = TutorialSettings::readTimer(*timers, "hide_text", defaults.hideText, where);
    hideAll = TutorialSettings::readTimer(*timers, "hide_all", defaults.hideAll, where);
}

void TutorialStep::readAvatar(const rapidxml::xml_node<char>& element)
{
    // Without this element the step shows no head and no round frame, as the drawing code tests
    // avatar for both.
    const TutorialStepNode* node = element.first_node("Avatar");
    if (!node)
        return;
    avatar = std::make_unique<TrainPortrait>();
    // The portrait faces the window: a right-hand avatar is the mirrored picture.
    avatar->Load(Xml::getStringAttribute(node, "name"), orientRight, false);
    // Only the exact text "true" turns this on; "1" or "True" does not.
    useSpeak = Xml::getStringAttribute(node, "use_speak") == "true";
    speechPause = Xml::getFloatAttribute(node, "speechPause", 0.0f);
}

void TutorialStep::readArrows(const rapidxml::xml_node<char>& element)
{
    // Emptied first, so reading an element into an existing step does not pile up arrows.
    arrows.clear();
    for (const TutorialStepNode* node = element.first_node("arrow"); node; node = node->next_sibling("arrow"))
        arrows.emplace_back(Xml::getFloatAttribute(node, "angle", 0.0f),
                            Xml::getFloatAttribute(node, "size", TutorialArrow::kDefaultSize),
                            Xml::getFloatAttribute(node, "delay", 0.0f), stepPoint(node));
}

void TutorialStep::readPosition(const rapidxml::xml_node<char>& element)
{
    const TutorialStepNode* node = element.first_node("pos");
    // Both coordinates are required; with only one of them pos keeps its value.
    if (node && Xml::hasAttribute(node, "x") && Xml::hasAttribute(node, "y")) {
        const IPoint at = stepPoint(node);
        // The sideways shift follows the orientation: it is added for a right-hand step and
        // subtracted for a mirrored one, while the height shift is the same for both.
        pos = IPoint(orientRight ? at.x + kPosShiftX : at.x - kPosShiftX, at.y + kPosShiftY);
    }
    if (Xml::hasAttribute(&element, "minWidth")) {
        // A leading decimal number, as "%d" reads it; a huge one is cut to a width a window can have.
        const std::string text = Xml::getStringAttribute(&element, "minWidth");
        char* end = nullptr;
        // "120px" gives 120 and "-5" is raised to 0. "wide" has no digits, so end stays at the
        // start and minWidth is left alone. A number too long for long long comes back as its
        // limit and is then cut to 100000.
        const long long width = std::strtoll(text.c_str(), &end, 10);
        if (end != text.c_str())
            minWidth = static_cast<int>(std::clamp(width, 0LL, 100000LL));
    }
    skip = Xml::getBoolAttribute(&element, "skip", false);
}

void TutorialStep::readButtons(const rapidxml::xml_node<char>& element, GUI::Widget* owner)
{
    // The OK button is added before the step's own buttons and always under the name "Train-OK".
    if (continueFlag) {
        const TutorialStepNode* okNode = element.first_node("posOk");
        if (!okNode)
            logError("Tutorial step \"" + name
                     + "\" continues with a button but has no \"posOk\"; the button sits at (0, 0)");
        const IPoint at = stepPoint(okNode);
        buttons.Add(stepButton("Train-OK", owner, at, "#Ok_Normal", "#Ok_Active", "#Ok_Pressed"));
        buttons.SetButtonPosition("Train-OK", at.x, at.y);
    }
    // Elements are matched by exact case: "Button" here is a button to show, while the "button"
    // inside "control_buttons" names a control of the owner.
    for (const TutorialStepNode* node = element.first_node("Button"); node; node = node->next_sibling("Button")) {
        const TutorialStepNode* state = node->first_node("state");
        buttons.Add(stepButton(Xml::getStringAttribute(node, "name"), owner, stepPoint(node->first_node("position")),
                               Xml::getStringAttribute(state, "normal"), Xml::getStringAttribute(state, "active"),
                               Xml::getStringAttribute(state, "pressed")));
    }
}

void TutorialStep::readAuraOrField(const rapidxml::xml_node<char>& element)
{
    // Clears what an earlier read left, so a step read again without an "Aura" does not stay an
    // aura step.
    auraScript.clear();
    auraTexture = nullptr;
    if (const TutorialStepNode* aura = element.first_node("Aura")) {
        auraTexture = stepPicture(Xml::getStringAttribute(aura, "texture"));
        auraPos = stepPoint(aura);
        auraScript = Xml::getStringAttribute(aura, "script");
        // Scripts and callers know an aura step by the aura's name.
        if (Xml::hasAttribute(aura, "name"))
            name = Xml::getStringAttribute(aura, "name");
        // A step has either an aura or a field; when both are present the "Field" is not read.
        return;
    }
    const TutorialStepNode* fieldNode = element.first_node("Field");
    field = fieldNode ? IRect(stepCoordinate(fieldNode, "x"), stepCoordinate(fieldNode, "y"),
                              stepCoordinate(fieldNode, "width"), stepCoordinate(fieldNode, "height"))
                      : IRect(-100, -100, 10, 10);
}

TutorialStepFile::TutorialStepFile() : document(std::make_unique<Xml::ReadOnlyDocument>()) {}

// Defined here, where Xml::ReadOnlyDocument is complete and can be deleted.
TutorialStepFile::~TutorialStepFile() = default;

bool TutorialStepFile::Load(const std::string& fileName)
{
    // root points into document, so it is good only until the next Load. A failed load makes it
    // null and leaves both function names as they were.
    root = document->load(fileName) ? document->root() : nullptr;
    if (!root) {
        logError("Tutorial steps file " + fileName + " is missing or unreadable; the steps stay as they were");
        return false;
    }
    showFunction = Xml::getStringAttribute(root, "funciton_on_show");
    hideFunction = Xml::getStringAttribute(root, "function_on_hide");
    return true;
}

// Call it only after Load has returned true: without a root it still empties the steps and adds
// none.
void TutorialStepFile::ReadSteps(TutorialSteps& steps, GUI::Widget* owner)
{
    steps.clear();
    if (!root)
        return;
    const char* element = "tutorial_info";
    for (const TutorialStepNode* node = root->first_node(element); node; node = node->next_sibling(element)) {
        const std::string stepName = Xml::getStringAttribute(node, "name");
        if (stepName.empty()) {
            // A step without a name could never be asked for, and "" means "no step" to callers.
            logError("A tutorial step without a \"name\" is left out");
            continue;
        }
        // A name that occurs twice is read into the step already there instead of making a second
        // one. The key is the element's own name, whereas Read may set the step's name to its
        // aura's, so the two can differ.
        steps.try_emplace(stepName).first->second.Read(*node, owner);
    }
}
