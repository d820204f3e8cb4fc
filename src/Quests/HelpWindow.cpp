/*
 * Runs the help overlay as a small state machine over three modes. Messages load the content and
 * show it, a press starts the closing, and Update() fades the darkening and decides when the
 * closing is over. The text of the settings file goes through ReadSettings(), which fills the
 * steps and the shade that Draw() then puts on the screen. The steps get the same messages, mouse
 * events and time as the window, and one of them finishing is what ends a closing window that has
 * steps.
 */
#include "Quests/HelpWindow.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Files/FileUtils.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "Platform/KeyCodes.h"
#include "Quests/HelpXml.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/ReadOnlyDocument.h"

#include <algorithm>
#include <memory>

namespace {

constexpr float kOverlayFadeSpeed = 3.0f; // a third of a second from clear to dark
constexpr float kShadeAlpha = 0.5f;
constexpr int kSideBarWidth = 208;
// A key press carries its code as text, with virtual keys negated, so the comparison is made
// between strings.
const std::string kF1KeyCode = std::to_string(-Platform::VirtualKey::F1);

// Without a render device the logical size stands in, so the shade can still be built.
int helpScreenWidth()
{
    return Render::device ? Render::device->GetScreenWidth() : Render::logicalScreenWidth();
}

int helpScreenHeight()
{
    return Render::device ? Render::device->GetScreenHeight() : Render::logicalScreenHeight();
}

} // namespace

HelpWindow::HelpWindow(const std::string& name, const TiXmlElement*) : Widget(name)
{
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::AcceptMessage(const Message& message)
{
    if (message.is("Hide")) {
        for (HelpFade& step : steps)
            step.AcceptMessage(message);
    } else if (message.is("Init")) {
        if (notLoadedYet) {
            // Cleared before the load, because a successful load sends "Init" back into this
            // method; with the flag still set, that "Init" would load again, without end.
            notLoadedYet = false;
            AcceptMessage(Message("LoadSettings")); // ends with "Init" when it loads
            // Without its content the window still shows (empty), so that a click can close it and
            // its layer: left hidden, it would take no click and its layer would never leave.
            if (mode == Shown)
                return;
        }
        overlayAlpha = 0.0f;
        mode = Shown;
        for (HelpFade& step : steps)
            step.AcceptMessage(message);
    } else if (message.is("LoadSettings")) {
        loadSettings();
    } else if (message.is("KeyPress")) {
        if (ShellWidgets::devMode() && message.getData() == kF1KeyCode)
            AcceptMessage(Message("LoadSettings"));
    }
}

// A successful load ends in "Init", so a reload also starts the fade again from clear and brings
// the window back to Shown, whatever mode it was in. A failed one sends nothing and leaves the
// mode alone.
void HelpWindow::loadSettings()
{
    std::size_t size = 0;
    const std::unique_ptr<char[]> bytes = Core::readWholeFile(kSettingsFile, &size);
    if (!bytes) {
        logError("HelpWindow", std::string(kSettingsFile) + " is missing or unreadable; no help for layer "
                                   + getLayerName());
        return;
    }
    if (ReadSettings(std::string(bytes.get(), size)))
        AcceptMessage(Message("Init"));
}

bool HelpWindow::ReadSettings(const std::string& text)
{
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.parse(text, kSettingsFile) ? document.root() : nullptr;
    if (!root)
        return false;
    const rapidxml::xml_node<char>* layer = root->first_node("Layer");
    while (layer && HelpXml::text(layer, "name") != getLayerName())
        layer = layer->next_sibling("Layer");
    if (!layer) {
        logError("HelpWindow", std::string(kSettingsFile) + " has no \"Layer\" named " + getLayerName());
        return false;
    }
    // A matching layer without "Controls" or "HelpWindow" still counts as read: the steps and the
    // shade come out empty and the result is true.
    const rapidxml::xml_node<char>* controls = layer->first_node("Controls");
    const rapidxml::xml_node<char>* window = controls ? controls->first_node("HelpWindow") : nullptr;
    readSteps(window);
    shade.Rebuild(window ? window->first_node("Rects") : nullptr, helpScreenWidth(), helpScreenHeight());
    overlayAlpha = 0.0f;
    return true;
}

void HelpWindow::readSteps(const rapidxml::xml_node<char>* window)
{
    steps.clear();
    if (!window)
        return;
    for (const auto* fade = window->first_node("HelpFade"); fade; fade = fade->next_sibling("HelpFade")) {
        // A step lays out and draws its text: one without a text has nothing to show.
        if (HelpXml::text(fade, "textId").empty()) {
            logError("HelpWindow", std::string(kSettingsFile) + ": a \"HelpFade\" of layer " + getLayerName()
                                       + " has no \"textId\"; skipped");
            continue;
        }
        steps.emplace_back(fade);
    }
}

bool HelpWindow::MouseDown(const IPoint&)
{
    if (mode == Hidden)
        return false;
    // Only the change from Shown to Closing posts "press", so further clicks during the closing do
    // not repeat it.
    if (mode == Shown) {
        Core::MessageManagerImpl::putMessage(Message("HelpWindow", "press"));
        mode = Closing;
    }
    return true;
}

void HelpWindow::MouseUp(const IPoint& point)
{
    for (HelpFade& step : steps)
        step.MouseUp(point);
}

void HelpWindow::MouseMove(const IPoint& point)
{
    for (HelpFade& step : steps)
        step.MouseMove(point);
}

void HelpWindow::Update(float dt)
{
    // With dt 0.1 each call adds 0.3, so the fourth would reach 1.2 and is held at 1.
    if (mode == Shown)
        overlayAlpha = std::min(overlayAlpha + kOverlayFadeSpeed * dt, 1.0f);
    else if (mode == Closing)
        overlayAlpha = std::max(overlayAlpha - kOverlayFadeSpeed * dt, 0.0f);
    for (HelpFade& step : steps)
        step.Update(dt);
    // The end depends on the steps, not on the alpha: a darkening already faded to 0 stays in
    // Closing until some step reports that it has finished.
    const bool anyFinished =
        std::any_of(steps.begin(), steps.end(), [](const HelpFade& step) { return step.isFinished(); });
    // With no steps nothing can finish popping out: closing ends at once.
    if (mode == Closing && (anyFinished || steps.empty())) {
        // Leaving Closing here makes sure "hidden" is posted once per closing, not on every later
        // update.
        mode = Hidden;
        Core::MessageManagerImpl::putMessage(Message("HelpWindow", "hidden"));
        clearHoverBelow();
    }
}

void HelpWindow::clearHoverBelow() const
{
    // The estate's buttons kept the hover they had when the overlay came; the pointer has moved since.
    if (!Core::GUIManager::getLayer("Shop") || !Core::screen)
        return;
    // The point (-1, -1) lies off the screen, so nothing placed on the screen can take it as a
    // pointer above it.
    if (Layer* below = Core::screen->getPreviousLayer())
        below->MouseMove(IPoint(-1, -1));
}

void HelpWindow::Draw()
{
    if (!Render::device)
        return;
    BeginWideScreenDraw();
    // The outer alpha is the fade and spans both the shade and the side bars; each of them opens
    // and closes its own kShadeAlpha inside it. The begin and end calls must stay paired in this
    // order.
    Render::BeginAlpha(std::clamp(overlayAlpha, 0.0f, 1.0f));
    Render::BeginAlpha(kShadeAlpha);
    shade.Draw();
    Render::EndAlpha();
    if (IsWideScreen())
        drawSideBars();
    Render::EndAlpha();
    EndWideScreenDraw();
    // Drawn last and outside the fade, so the steps lie on top of the darkening and do not take
    // its alpha.
    for (HelpFade& step : steps)
        step.Draw();
}

void HelpWindow::drawSideBars() const
{
    const int height = helpScreenHeight();
    Render::BeginAlpha(kShadeAlpha);
    // The left bar runs from -208 to 0 and the right one starts at the screen's width, so both
    // touch the screen area without covering any of it.
    FadeRectBase(IRect(-kSideBarWidth, 0, kSideBarWidth, height)).Draw();
    FadeRectBase(IRect(helpScreenWidth(), 0, kSideBarWidth, height)).Draw();
    Render::EndAlpha();
}
