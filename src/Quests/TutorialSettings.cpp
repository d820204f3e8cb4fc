#include "Quests/TutorialSettings.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

using SettingsNode = rapidxml::xml_node<char>;

// Empties the curve and gives it one key per "key" child of the root's first element of that name.
void readTutorialCurve(const SettingsNode& root, const char* element, SplinePath<float>& curve)
{
    curve.Clear();
    const SettingsNode* node = root.first_node(element);
    if (!node) {
        logError(std::string(TutorialSettings::kFileName) + ": no curve \"" + element + "\"; it stays empty");
        return;
    }
    for (const SettingsNode* key = node->first_node("key"); key; key = key->next_sibling("key"))
        curve.addKey(Xml::getFloatAttribute(key, "value"));
    curve.CalculateGradient(false);
}

} // namespace

TutorialSettings& TutorialSettings::get()
{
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
    SettingsNode* root = document.load(fileName) ? document.root() : nullptr;
    if (!root) {
        logError("Tutorial settings " + fileName + " are missing or unreadable; tutorials keep their values");
        return false;
    }
    readTutorialCurve(*root, "spline_dialog_appear", dialogAppear);
    readTutorialCurve(*root, "spline_dialog_hide", dialogHide);
    readTutorialCurve(*root, "spline_avatar_appear", avatarAppear);
    readTutorialCurve(*root, "spline_avatar_hide", avatarHide);
    if (const SettingsNode* timers = root->first_node("timers")) {
        wait = Xml::getFloatAttribute(timers, "wait", wait);
        appearAvatar = Xml::getFloatAttribute(timers, "appear_avatar", appearAvatar);
        appearText = Xml::getFloatAttribute(timers, "appear_text", appearText);
        show = Xml::getFloatAttribute(timers, "show", show);
        hideText = Xml::getFloatAttribute(timers, "hide_text", hideText);
        hideAll = Xml::getFloatAttribute(timers, "hide_all", hideAll);
    }
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    hintWindow = resources.getTexture("#HintWindow", true);
    hintWindowShade = resources.getTexture("#HintWindowShade", true);
    circleFrame = resources.getTexture("#circle_frame", true);
    nextClick = resources.getTexture("#NextClick", true);
    nextClickButton = resources.getTexture("#NextClickButton", true);
    arrow = resources.getTexture("#ARROW", true);
    cancelPanel = resources.getTexture("#CancelPanel", true);
    if (cancelPanel)
        cancelPanel->setAddressMode(1);
    return true;
}
