/*
 * Builds a sliding shop panel from XML, then moves, draws and feeds input to it frame by frame.
 * The shared coordinate is elapsed, which counts seconds away from the in end: 0 is fully in,
 * duration is fully out, and the position on the path, the opacity and the progress all follow
 * from it. Move normally just picks the direction and stores the end message; later Update calls
 * shift elapsed until finishMove settles the state and delivers that message. Panels with a tiny
 * duration skip this and finish inside Move. Nothing is drawn while the panel is out, and presses
 * reach the buttons only when it is fully in.
 */
#include "Shop/ShopPanelSet.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/Cursor/MyCursor.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shop/EyeButton.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"
#include "math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace {

// Durations below this many seconds count as no movement. Negative durations fall below it too, so
// the divisions by duration behind switchesAtOnce never see zero or less.
constexpr float kAtOnceBelow = 0.0001f;
constexpr float kEaseShare = 0.2f;

void logPanel(const std::string& panel, const std::string& what)
{
    logError("ShopPanelSet", "panel \"" + panel + "\": " + what);
}

// A null element, an absent attribute and an empty one all come back as an empty string, so
// callers need a single check. The null test matters because a std::string must not be built from
// a null pointer.
std::string attributeOf(const TiXmlElement* element, const char* attribute)
{
    const char* value = element ? element->Attribute(attribute) : nullptr;
    return value ? value : "";
}

// A missing position element, or a missing coordinate in it, leaves the default value of IPoint in
// place.
IPoint panelButtonPosition(const TiXmlElement* button)
{
    IPoint point;
    if (const TiXmlElement* position = button->FirstChildElement("position")) {
        position->QueryIntAttribute("x", &point.x);
        position->QueryIntAttribute("y", &point.y);
    }
    return point;
}

// A picture the resource manager could not load has no size; it is reported once here.
Render::Texture* panelPicture(const std::string& panel, const std::string& id)
{
    if (id.empty())
        return nullptr;
    Render::Texture* texture = Core::ResourceManagerImpl::instance().getTexture(id, true);
    // Only reported, not rejected: a texture without a size is still returned, so callers that
    // need a usable one test it with hasSize.
    if (!texture || texture->getBitmapRect().width <= 0)
        logPanel(panel, "picture \"" + id + "\" is missing");
    return texture;
}

bool hasSize(Render::Texture* texture) { return texture && texture->getBitmapRect().width > 0; }

} // namespace

ShopPanelSet::ShopPanelSet(GUI::Widget* parentWidget, const TiXmlElement* element,
                           HandButtonWithBlick::Registry* registry, const std::string& panelName)
    : parent(parentWidget), name(panelName)
{
    if (!element) {
        logPanel(name, "the panel element is missing; the panel stays empty");
        // The state is already Out by default; elapsed must match it, so that GetProgress gives 1
        // and the opacity 0.
        elapsed = duration;
        return;
    }
    readPictures(element);
    // The path and the duration must both be known before SetState below, which takes the position
    // from the path and, for "out", copies duration into elapsed.
    readPath(element);
    double time = 1.0;
    if (element->QueryDoubleAttribute("time", &time) != TIXML_SUCCESS)
        logPanel(name, "no \"time\"; a move takes 1 second");
    // An infinite or NaN time would spoil every later elapsed / duration, so it becomes 1 second.
    duration = std::isfinite(time) ? static_cast<float>(time) : 1.0f;
    if (attributeOf(element, "state") == "in")
        SetState("in");
    else
        SetState("out");
    readButtons(element, registry);
    readCaption(element);
}

// The panel owns the buttons that readButtons creates with new, which is why copying is deleted in
// the class. Picture and caption pointers come from the resource manager and are not deleted here.
ShopPanelSet::~ShopPanelSet()
{
    for (HandButton* button : buttons)
        delete button;
}

void ShopPanelSet::readPictures(const TiXmlElement* element)
{
    const TiXmlElement* textures = element->FirstChildElement("Textures");
    for (const TiXmlElement* entry = textures ? textures->FirstChildElement("Texture") : nullptr; entry;
         entry = entry->NextSiblingElement("Texture")) {
        Picture picture;
        picture.texture = panelPicture(name, attributeOf(entry, "texture"));
        // Entries with a null texture must not get into the list, since drawPictures calls each
        // texture without a check.
        if (!picture.texture) {
            logPanel(name, "a picture without \"texture\" is left out");
            continue;
        }
        // The offset is taken only when both coordinates parse; with just x given, the picture
        // keeps its default offset.
        IPoint offset;
        if (entry->QueryIntAttribute("x", &offset.x) == TIXML_SUCCESS
            && entry->QueryIntAttribute("y", &offset.y) == TIXML_SUCCESS)
            picture.offset = offset;
        picture.wideOnly = attributeOf(entry, "drawOnlyIfWideScreen") == "true";
        pictures.push_back(picture);
    }
}

void ShopPanelSet::readPath(const TiXmlElement* element)
{
    const TiXmlElement* path = element->FirstChildElement("path");
    for (const TiXmlElement* key = path ? path->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        double time = 0.0, x = 0.0, y = 0.0;
        if (key->QueryDoubleAttribute("time", &time) != TIXML_SUCCESS
            || key->QueryDoubleAttribute("x", &x) != TIXML_SUCCESS
            || key->QueryDoubleAttribute("y", &y) != TIXML_SUCCESS) {
            logPanel(name, "a path key without \"time\", \"x\" or \"y\" is left out");
            continue;
        }
        // Screen places are small numbers: a larger one (or one that overflows a float) would make
        // the panel's corner a place no pixel has.
        constexpr double kLargestPlace = 100000.0;
        // Written as a negated <= because every comparison with NaN is false: NaN thus fails the
        // test and is dropped, which a plain > would let through. Exactly 100000 still passes.
        if (!(std::fabs(time) <= kLargestPlace) || !(std::fabs(x) <= kLargestPlace) || !(std::fabs(y) <= kLargestPlace)) {
            logPanel(name, "a path key that is not a number or is out of range is left out");
            continue;
        }
        // Both splines get a key for each accepted entry, so they always have the same size and
        // times. That is why other code asks only pathX for its size.
        pathX.addKey(static_cast<float>(time), static_cast<float>(x));
        pathY.addKey(static_cast<float>(time), static_cast<float>(y));
    }
    if (pathX.size() == 0)
        logPanel(name, "no path; the panel stays at (0, 0)");
    // Gradients are computed once all keys are in. A single key needs none, because pathAt returns
    // its value directly.
    if (pathX.size() >= 2) {
        pathX.CalculateGradient(false);
        pathY.CalculateGradient(false);
    }
}

void ShopPanelSet::readButtons(const TiXmlElement* element, HandButtonWithBlick::Registry* registry)
{
    for (const TiXmlElement* entry = element->FirstChildElement("button"); entry;
         entry = entry->NextSiblingElement("button")) {
        const std::string type = attributeOf(entry, "type");
        const std::string buttonName = attributeOf(entry, "name");
        const TiXmlElement* textures = entry->FirstChildElement("texture");
        // Reports a missing picture but still returns the empty id; panelPicture turns that into a
        // null texture without logging a second time.
        auto picture = [&](const char* state) {
            const std::string id = attributeOf(textures, state);
            if (id.empty())
                logPanel(name, "button \"" + buttonName + "\" has no " + state + " picture");
            return id;
        };
        const IPoint at = panelButtonPosition(entry);
        HandButtonSimple* button = nullptr;
        if (type == "simple") {
            button = new HandButtonSimple(buttonName, parent, at.x, at.y, panelPicture(name, picture("normal")),
                                          panelPicture(name, picture("active")),
                                          panelPicture(name, picture("pressed")));
        } else if (type == "withblick") {
            // This type reads its settings from the XML entry itself, so the name, position and
            // pictures gathered above are not passed on. Its owner is set separately.
            button = new HandButtonWithBlick(entry, registry);
            button->owner = parent;
        } else if (type == "eye") {
            button = new EyeButton(parent, buttonName, at.x, at.y, picture("normal"), picture("active"),
                                   picture("pressed"), picture("disable"));
        } else {
            logPanel(name, "button \"" + buttonName + "\" of unknown type \"" + type + "\" is left out");
            continue;
        }
        // Without a normal picture the button has no size: it is never hovered.
        if (!hasSize(button->shownTexture())) {
            logPanel(name, "button \"" + buttonName + "\" has no picture; it takes no mouse");
            // The button is hidden but stays in the list, so FindButton still returns it and the
            // destructor still deletes it.
            button->visible = false;
        }
        buttons.push_back(button);
    }
}

void ShopPanelSet::readCaption(const TiXmlElement* element)
{
    const TiXmlElement* caption = element->FirstChildElement("Text");
    if (!caption)
        return;
    const std::string id = attributeOf(caption, "name");
    if (id.empty()) {
        logPanel(name, "a caption without \"name\" is left out");
        return;
    }
    text = Core::ResourceManagerImpl::instance().getText(id);
    if (const TiXmlElement* position = caption->FirstChildElement("position")) {
        position->QueryIntAttribute("x", &textPos.x);
        position->QueryIntAttribute("y", &textPos.y);
    }
}

// Copes with a path of any length: no keys give (0, 0), one key pins the panel to that place
// whatever t is, and two or more are interpolated.
FPoint ShopPanelSet::pathAt(float t) const
{
    if (pathX.size() == 0)
        return FPoint(0.0f, 0.0f);
    if (pathX.size() == 1)
        return FPoint(pathX.getKeys().front().value, pathY.getKeys().front().value);
    return FPoint(pathX.getValue(t), pathY.getValue(t));
}

bool ShopPanelSet::switchesAtOnce() const { return duration < kAtOnceBelow; }

// Sets state, elapsed and position together so that they agree without waiting for an Update. With
// duration 0.5, "out" gives elapsed 0.5 and the path's point at time 1.
void ShopPanelSet::SetState(const std::string& direction)
{
    if (direction == "in") {
        state = In;
        elapsed = 0.0f;
        position = pathAt(0.0f);
    } else if (direction == "out") {
        state = Out;
        elapsed = duration;
        position = pathAt(1.0f);
    }
}

bool ShopPanelSet::moveAtOnce(const std::string& direction, const Message* endMessage, GUI::Widget* receiver)
{
    const State before = state;
    SetState(direction == "in" ? "in" : "out");
    // The message goes out within the call, even if the panel was already at that end.
    // pendingMessage and owner are not involved.
    if (endMessage) {
        if (receiver)
            receiver->AcceptMessage(*endMessage);
        else
            Core::MessageManagerImpl::putMessage(*endMessage);
    }
    return state != before;
}

// Decides which end message survives a new move. A new message replaces the old one; without one,
// the old is dropped unless it came from a refused move. Example: Move("out", m) on a panel that
// is out does not start but keeps m; a following Move("in") without a message also keeps it, and m
// is delivered when the panel is in.
void ShopPanelSet::takeEndMessage(const Message* endMessage, GUI::Widget* receiver)
{
    if (endMessage) {
        pendingMessage = std::make_unique<Message>(*endMessage);
        pendingFromRefusedMove = false;
        if (receiver)
            owner = receiver;
    } else if (!pendingFromRefusedMove) {
        pendingMessage.reset();
    }
}

bool ShopPanelSet::Move(const std::string& direction, const Message* endMessage, GUI::Widget* receiver)
{
    if (switchesAtOnce())
        return moveAtOnce(direction, endMessage, receiver);
    takeEndMessage(endMessage, receiver);
    bool started = false;
    if (direction == "in") {
        state = GoingIn;
        // Restarts from the out end even if the panel is partly or fully in, unlike "inIfNeed",
        // which leaves elapsed alone.
        elapsed = duration;
        started = true;
    } else if (direction == "out") {
        // elapsed is kept, so a move can turn around midway: with duration 0.5 and elapsed 0.2
        // while going in, the way out takes the remaining 0.3 seconds.
        started = state != Out;
        if (started)
            state = GoingOut;
    } else if (direction == "inIfNeed") {
        started = state != In;
        if (started)
            state = GoingIn;
    }
    // Once a move starts, the kept message belongs to it, so the next move without a message may
    // drop it again.
    if (started)
        pendingFromRefusedMove = false;
    else if (pendingMessage)
        pendingFromRefusedMove = true;
    return started;
}

FPoint ShopPanelSet::GetPosition(const std::string& direction) const
{
    if (direction == "in")
        return pathAt(0.0f);
    if (direction == "out")
        return pathAt(1.0f);
    return position;
}

float ShopPanelSet::GetProgress() const
{
    if (duration < 0.001f)
        return state == In ? 0.0f : 1.0f;
    return elapsed / duration;
}

std::string ShopPanelSet::GetStateName() const
{
    // Indexed by the State value, so the order must match the enum; a new state needs its name at
    // the same index.
    static const char* const names[] = {"out", "go in", "in", "go out"};
    return names[state];
}

HandButton* ShopPanelSet::FindButton(const std::string& buttonName) const
{
    for (HandButton* button : buttons)
        if (button->name == buttonName)
            return button;
    return nullptr;
}

void ShopPanelSet::finishMove(State reached)
{
    // The state is settled before delivery, so a receiver that asks the panel already sees the end
    // that was reached.
    state = reached;
    // Taken first: the receiver may start the next move from its handler.
    std::unique_ptr<Message> message = std::move(pendingMessage);
    GUI::Widget* receiver = owner;
    owner = nullptr;
    pendingFromRefusedMove = false;
    if (!message)
        return;
    if (receiver)
        receiver->AcceptMessage(*message);
    else
        Core::MessageManagerImpl::putMessage(*message);
}

void ShopPanelSet::Update(float dt)
{
    if (state == GoingIn || state == GoingOut) {
        if (state == GoingIn) {
            elapsed -= dt;
            if (elapsed <= 0.0f) {
                // Clamped before finishMove, because its receiver may call Move and set elapsed
                // anew; clamping afterwards would overwrite that start.
                elapsed = 0.0f;
                finishMove(In);
            }
        } else {
            elapsed += dt;
            if (elapsed >= duration) {
                elapsed = duration;
                finishMove(Out);
            }
        }
        // Read after finishMove, so if the receiver has started another move, the position already
        // follows the new elapsed.
        const float t = switchesAtOnce() ? (elapsed > 0.0f ? 1.0f : 0.0f) : elapsed / duration;
        const float e = ease(t, kEaseShare, kEaseShare);
        position = pathAt(e);
    }
    if (state != Out)
        for (HandButton* button : buttons)
            button->Update(dt);
}

float ShopPanelSet::alpha() const
{
    if (switchesAtOnce())
        return state == Out ? 0.0f : 1.0f;
    // Linear in elapsed, without the easing used for the position: with duration 0.5 and elapsed
    // 0.125 the opacity is 0.75.
    return std::clamp(1.0f - elapsed / duration, 0.0f, 1.0f);
}

void ShopPanelSet::drawPictures(bool wideAware)
{
    const bool wide = IsWideScreen();
    // Pictures are drawn in XML order, so later ones cover earlier ones. With wideAware set, a
    // wideOnly picture is skipped on a screen that is not wide.
    for (const Picture& picture : pictures)
        if (!wideAware || wide || !picture.wideOnly)
            picture.texture->Draw(picture.offset.x, picture.offset.y);
}

void ShopPanelSet::drawCaption()
{
    if (text)
        text->Draw(static_cast<float>(textPos.x), static_cast<float>(textPos.y));
}

void ShopPanelSet::Draw()
{
    if (state == Out)
        return;
    // Projection, matrix and alpha are opened in this order and closed in reverse below. The early
    // return for Out must stay above them, so that nothing is left open.
    BeginWideScreenDraw();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    Render::BeginAlpha(alpha());
    drawPictures(true);
    const IPoint origin(static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y)));
    drawCaption();
    for (HandButton* button : buttons)
        button->Draw(origin, 1.0f);
    Render::EndAlpha();
    Render::device->PopMatrix();
    EndWideScreenDraw();
}

void ShopPanelSet::DrawTextures()
{
    if (state == Out)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    drawPictures(true);
    Render::device->PopMatrix();
}

void ShopPanelSet::DrawButtons()
{
    if (state == Out)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    const IPoint origin(static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y)));
    for (HandButton* button : buttons)
        button->Draw(origin, 1.0f);
    Render::device->PopMatrix();
}

void ShopPanelSet::MouseMove(const IPoint& point, bool* handled)
{
    if (state != In) {
        hover = false;
        // A local flag that is already true stands in for the caller's handled, which stays
        // untouched while the panel is out or moving. The point (-1, -1) replaces the real mouse
        // place, so no button reacts to it.
        bool taken = true;
        for (HandButton* button : buttons)
            button->MouseMove(IPoint(-1, -1), &taken);
        return;
    }
    // Buttons get the move before the pictures are tested, so they see handled as the caller
    // passed it, not as set by the panel's own background.
    for (HandButton* button : buttons)
        button->MouseMove(point, handled);
    hover = false;
    const IPoint corner(static_cast<int>(position.x), static_cast<int>(position.y));
    for (const Picture& picture : pictures) {
        const IPoint local(point.x - corner.x - picture.offset.x, point.y - corner.y - picture.offset.y);
        // Hit testing goes by pixel: the point is made local to the picture, and transparent spots
        // do not count as hovering. The size test comes first, which also guards against a null
        // texture.
        if (!hasSize(picture.texture) || picture.texture->isTransparentAt(local.x, local.y))
            continue;
        if (gameCursor)
            gameCursor->setMode(0);
        hover = true;
        if (handled)
            *handled = true;
    }
}

bool ShopPanelSet::MouseDown(const IPoint& point)
{
    // The first button that takes the press ends the search, so earlier buttons in the XML have
    // priority. Otherwise the answer is the hover result of the last MouseMove.
    if (state == In)
        for (HandButton* button : buttons)
            if (button->MouseDown(point))
                return true;
    return hover;
}

void ShopPanelSet::MouseUp(const IPoint& point)
{
    if (state != In)
        return;
    // Every button hears the release, with no early exit as in MouseDown, so one pressed earlier
    // is told even when the mouse has left it.
    for (HandButton* button : buttons)
        button->MouseUp(point);
}
