/*
 * Draws the mouse cursor from animations read out of the settings file, with the engine's cursor
 * as the fallback. The state setters choose a frame range and restart the matching animation,
 * Update() advances it together with the fade, and Draw() picks the kind from the mode and the
 * current state. The kinds exist only after Load() or ReloadSettings(); before that a lookup finds
 * nothing and the engine's picture is drawn.
 */
#include "Shell/Cursor/MyCursor.h"

#include "Core/App/Application.h"
#include "Core/Util/Log.h"
#include "Render/Animations/Animation.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/ReadOnlyDocument.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cstdlib>

MyCursor* gameCursor = nullptr;

namespace {

const char* const kClick = "cursor_click";
const char* const kForbidden = "cursor_forbidden";
const char* const kPointer = "cursor_pointer";
// Indexed by mode. The entry for mode 0 is null because automaticKind() chooses there, so it must
// not be passed to needed(), which builds a string from it.
const char* const kModeKinds[] = {nullptr, "cursor_take", "cursor_finger", "cursor_gear"};

int intAttribute(rapidxml::xml_node<char>* element, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = element ? element->first_attribute(name) : nullptr;
    // A missing element or attribute and a value that is not a number all count as 0, so a kind
    // without "offset" has its hot spot at the picture's origin.
    return attribute ? std::atoi(attribute->value()) : 0;
}

bool customCursorOn() { return Core::application && Core::application->customCursorEnabled; }

} // namespace

// --- CursorInfo -----------------------------------------------------------------------------------

CursorInfo::CursorInfo(rapidxml::xml_node<char>* element)
    : animation(Render::Animation::Create(element))
{
    animation->Upload(true);
    rapidxml::xml_node<char>* hotSpot = element->first_node("offset");
    offset = IPoint(intAttribute(hotSpot, "x"), intAttribute(hotSpot, "y"));
}

CursorInfo::~CursorInfo() = default;

void CursorInfo::Draw(const IPoint& point)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f));
    // The matrix already stands at the mouse point, so the picture is moved back by the hot spot:
    // with the mouse at (100, 50) and an offset of (4, 6) its origin lands on (96, 44).
    animation->DrawAt(IPoint(-offset.x, -offset.y));
    device->PopMatrix();
}

void CursorInfo::Update(float dt) { animation->Update(dt); }

// --- MyCursor -------------------------------------------------------------------------------------

MyCursor::MyCursor() { gameCursor = this; }

MyCursor::~MyCursor()
{
    // A cursor constructed later has taken over the pointer, and destroying the older one must not
    // clear it.
    if (gameCursor == this)
        gameCursor = nullptr;
}

void MyCursor::Load()
{
    Core::Cursor::Load();
    readSettings();
}

void MyCursor::ReloadSettings()
{
    // This destroys the CursorInfo objects, so a pointer obtained from kind() before a reload must
    // not be used afterwards. Forgetting the reported names lets a kind that is still missing be
    // logged again.
    kinds.clear();
    reportedMissing.clear();
    readSettings();
}

void MyCursor::readSettings()
{
    Xml::ReadOnlyDocument document;
    if (!document.load(kSettingsFile))
        return; // no kinds: the engine's cursor is drawn
    rapidxml::xml_node<char>* root = document.root();
    for (rapidxml::xml_node<char>* element = root ? root->first_node("Cursor") : nullptr; element;
         element = element->next_sibling("Cursor")) {
        const rapidxml::xml_attribute<char>* id = element->first_attribute("id");
        if (!id) {
            logError(kSettingsFile, "A Cursor element without \"id\" is skipped");
            continue;
        }
        // When two elements share an id, the later one replaces the earlier.
        kinds[id->value()] = std::make_unique<CursorInfo>(element);
    }
    if (CursorInfo* take = kind("cursor_take"))
        take->getAnimation().setPlayback(Render::Animation::PingPong | Render::Animation::Loop);
}

CursorInfo* MyCursor::kind(const std::string& id)
{
    const auto found = kinds.find(id);
    return found == kinds.end() ? nullptr : found->second.get();
}

CursorInfo* MyCursor::needed(const std::string& id)
{
    CursorInfo* info = kind(id);
    // insert() reports true only for a name not yet in the set, so calls from each frame's
    // Update() and Draw() log a missing kind once.
    if (!info && reportedMissing.insert(id).second)
        logError(kSettingsFile, "The cursor kind \"" + id + "\" is not declared; the engine's cursor stands in");
    return info;
}

void MyCursor::restart(const std::string& id, int first, int last, int flags)
{
    CursorInfo* info = needed(id);
    if (!info)
        return;
    Render::Animation& animation = info->getAnimation();
    animation.setFirstFrame(first);
    animation.setLastFrame(last);
    animation.setPlayback(flags);
    animation.Play(true);
}

// The state changes restart the click animation only when they change the state; the engine resets
// the cursor to normal for every event and the handlers raise it again, which restarts it as well.
void MyCursor::SetNormal()
{
    // Cleared before the early return: SetForbidden() leaves the engine state at normal, so the
    // return below would otherwise keep the forbidden cursor on.
    forbidden = false;
    if (!IsActive() && !IsHighlighted())
        return;
    Core::Cursor::SetNormal();
    if (mode == 0)
        restart(kClick, 0, 0, 0);
}

void MyCursor::SetActive()
{
    forbidden = false;
    if (IsActive())
        return;
    Core::Cursor::SetActive();
    if (mode == 0) {
        CursorInfo* click = kind(kClick);
        // The range starts at the frame now shown, so the click runs back from where it stood: at
        // frame 5 it goes from 5 to 0.
        restart(kClick, click ? click->getAnimation().getCurrentFrame() : 0, 0, Render::Animation::Backward);
    }
}

void MyCursor::SetPressed()
{
    forbidden = false;
    if (IsHighlighted())
        return;
    Core::Cursor::SetPressed();
    if (mode == 0) {
        CursorInfo* click = kind(kClick);
        const int current = click ? click->getAnimation().getCurrentFrame() : 0;
        // Frames count from 0. With 8 frames and frame 3 showing, the press continues from 3 to 7
        // instead of jumping to the start.
        const int last = click ? click->getAnimation().getFrameCount() - 1 : 0;
        restart(kClick, current, last, 0);
    }
}

void MyCursor::SetForbidden()
{
    if (forbidden)
        return;
    // The engine state has to be normal because automaticKind() asks for active and pressed first,
    // and either would hide the forbidden kind. The base version is called since the override
    // would also restart the click animation.
    Core::Cursor::SetNormal();
    forbidden = true;
    CursorInfo* shown = kind(kForbidden);
    const int current = shown ? shown->getAnimation().getCurrentFrame() : 0;
    const int last = shown ? shown->getAnimation().getFrameCount() - 1 : 0;
    restart(kForbidden, current, last, 0);
}

CursorInfo* MyCursor::automaticKind()
{
    if (IsActive() || IsHighlighted())
        return needed(kClick);
    if (forbidden)
        return needed(kForbidden);
    if (customCursorOn())
        return needed(kPointer);
    return nullptr;
}

void MyCursor::Update(float dt)
{
    // A mode outside 0 to 3 advances no animation and Draw() shows nothing for it, but the fade
    // below still runs.
    if (mode >= 1 && mode <= 3) {
        if (CursorInfo* info = needed(kModeKinds[mode]))
            info->Update(dt);
    } else if (mode == 0) {
        // The click runs at double speed; the forbidden kind stands still.
        if (IsActive() || IsHighlighted()) {
            if (CursorInfo* click = needed(kClick))
                click->Update(2.0f * dt);
        } else if (customCursorOn()) {
            if (CursorInfo* pointer = needed(kPointer))
                pointer->Update(dt);
        }
    }
    if (fadeMode == 0)
        alpha = std::min(1.0f, alpha + kFadeSpeed * dt);
    else if (fadeMode == 1)
        alpha = std::max(0.0f, alpha - kFadeSpeed * dt);
}

void MyCursor::Draw(const IPoint& point)
{
    if (mode < 0 || mode > 3)
        return;
    // The early return stands before this call so that BeginAlpha and EndAlpha stay paired. The
    // engine's fallback drawing lies between them too and fades in the same way.
    Render::BeginAlpha(alpha);
    CursorInfo* info = mode == 0 ? automaticKind() : needed(kModeKinds[mode]);
    if (info)
        info->Draw(point);
    else
        Core::Cursor::Draw(point);
    Render::EndAlpha();
}
