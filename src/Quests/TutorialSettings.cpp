/*
 * Loads the shared tutorial values from an XML file into one program-wide object that steps and
 * drawing code read through get(). Read opens the document first and changes nothing if that
 * fails; then it takes curves, timers, the skip panel's place and the pictures in turn. Bad timers
 * and places are logged and replaced by a usable value, so one faulty attribute does not stop the
 * rest. Steps copy the timers when they are constructed, so Read has to run before them.
 */
#include "Quests/TutorialSettings.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

#include <cmath>
#include <cstdio>

namespace {

using TutorialSettingsNode = rapidxml::xml_node<char>;

// Empties the curve and gives it one key per "key" child of the root's first element of that name.
void readTutorialCurve(const TutorialSettingsNode& root, const char* element, SplinePath<float>& curve,
                       const std::string& fileName)
{
    // Cleared before the lookup, so a second Read does not append keys to the old ones, and a
    // missing element leaves an empty curve rather than the previous one.
    curve.Clear();
    const TutorialSettingsNode* node = root.first_node(element);
    if (!node) {
        logError(fileName + ": no curve \"" + element + "\"; it stays empty");
        return;
    }
    for (const TutorialSettingsNode* key = node->first_node("key"); key; key = key->next_sibling("key"))
        curve.addKey(Xml::getFloatAttribute(key, "value"));
    // Needs the full set of keys, so it runs once after the last one.
    curve.CalculateGradient(false);
}

// The skip panel's centre across the screen from the root's "skip_panel" x; the default without one,
// and with a value that is not a whole number on the screen (logged).
int readSkipPanelCentre(const TutorialSettingsNode& root, const std::string& fileName)
{
    const TutorialSettingsNode* panel = root.first_node("skip_panel");
    if (!panel || !Xml::hasAttribute(panel, "x"))
        return TutorialSettings::kDefaultSkipPanelCentreX;
    const std::string text = Xml::getStringAttribute(panel, "x");
    int value = 0;
    char rest = 0;
    // A result of 1 means that nothing but white space follows the number: "400 " passes, while
    // "400px" and "12.5" also fill rest, give 2 and are refused.
    if (std::sscanf(text.c_str(), "%d %c", &value, &rest) == 1 && value >= 0 && value <= 800)
        return value;
    logError(fileName + ": skip_panel x=\"" + text + "\" is not a place across the screen; the panel stays at "
             + std::to_string(TutorialSettings::kDefaultSkipPanelCentreX));
    return TutorialSettings::kDefaultSkipPanelCentreX;
}

} // namespace

float TutorialSettings::readTimer(const TutorialSettingsNode& timers, const char* attribute, float fallback,
                                  const std::string& where)
{
    if (!Xml::hasAttribute(&timers, attribute))
        return fallback;
    const std::string text = Xml::getStringAttribute(&timers, attribute);
    float value = 0.0f;
    // Only the start of the text has to be a number, so "0.5s" gives 0.5. The isfinite test is
    // needed because %f also accepts "nan" and "inf".
    if (std::sscanf(text.c_str(), "%f", &value) == 1 && std::isfinite(value) && value >= 0.0f)
        return value;
    logError(where + ": timer " + attribute + "=\"" + text + "\" is not a number of seconds; it stays "
             + std::to_string(fallback));
    return fallback;
}

TutorialSettings& TutorialSettings::get()
{
    // Built on the first call and kept until the program ends. Reset assigns into this same
    // object, so references held by callers stay valid.
    static TutorialSettings settings;
    return settings;
}

void TutorialSettings::Reset()
{
    *this = TutorialSettings();
}

bool TutorialSettings::Read(const std::string& fileName)
{
    Xml::ReadOnlyDocument document;
    TutorialSettingsNode* root = document.load(fileName) ? document.root() : nullptr;
    if (!root) {
        logError("Tutorial settings " + fileName + " are missing or unreadable; tutorials keep their values");
        return false;
    }
    readTutorialCurve(*root, "spline_dialog_appear", dialogAppear, fileName);
    readTutorialCurve(*root, "spline_dialog_hide", dialogHide, fileName);
    readTutorialCurve(*root, "spline_avatar_appear", avatarAppear, fileName);
    readTutorialCurve(*root, "spline_avatar_hide", avatarHide, fileName);
    if (const TutorialSettingsNode* timers = root->first_node("timers")) {
        // Each timer is its own fallback, which keeps the current value when the attribute is
        // absent or unusable.
        wait = readTimer(*timers, "wait", wait, fileName);
        appearAvatar = readTimer(*timers, "appear_avatar", appearAvatar, fileName);
        appearText = readTimer(*timers, "appear_text", appearText, fileName);
        show = readTimer(*timers, "show", show, fileName);
        hideText = readTimer(*timers, "hide_text", hideText, fileName);
        hideAll = readTimer(*timers, "hide_all", hideAll, fileName);
    }
    // Unlike the timers, a missing place goes back to the default and not to the value read
    // before.
    skipPanelCentreX = readSkipPanelCentre(*root, fileName);
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    hintWindow = resources.getTexture("#HintWindow", true);
    hintWindowShade = resources.getTexture("#HintWindowShade", true);
    circleFrame = resources.getTexture("#circle_frame", true);
    nextClick = resources.getTexture("#NextClick", true);
    nextClickButton = resources.getTexture("#NextClickButton", true);
    arrow = resources.getTexture("#ARROW", true);
    cancelPanel = resources.getTexture("#CancelPanel", true);
    // The lookup can come back null, and the drawing code tests for that as well.
    if (cancelPanel)
        cancelPanel->setAddressMode(1);
    return true;
}
