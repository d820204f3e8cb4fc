/*
 * Runs one icon through Hidden, Appearing and Shown. SetUp must succeed first, since it loads the
 * picture and builds the movement curves and the tool tip; Appear then starts the entrance and
 * Update advances it. Mouse input counts in the Shown state, where MouseMove records whether the
 * icon is hovered, and the press and release handlers rely on that record instead of taking a
 * point.
 */
#include "Bonus/KuvoIcon.h"

#include "Bonus/KuvoDescription.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "GUI/WidgetSound.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shop/MyToolTip.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

#include <algorithm>

KuvoIcon::KuvoIcon(const std::string& iconName, std::vector<std::string> iconLinks)
    : name(iconName), links(std::move(iconLinks)),
      frame(Core::ResourceManagerImpl::instance().getTexture("Kuvo_RamkaMoreGamesAdd", true))
{
}

KuvoIcon::~KuvoIcon() = default;

bool KuvoIcon::SetUp(const rapidxml::xml_node<char>* resource, const IPoint& at, const std::string& dir, float wait)
{
    const std::string path = Xml::getStringAttribute(resource, "mainTexture", "");
    description = ReadKuvoDescription(resource, "the icon \"" + name + "\"");
    // Leaving before the picture is loaded keeps isSetUp() false, which is how the panel knows to
    // drop the icon.
    if (path.empty() || !description) {
        logError("MoreGames", "the icon \"" + name + "\" has no picture or description and is dropped");
        return false;
    }
    position = at;
    picture = LoadKuvoTexture(path);
    delay = countdown = wait;
    // With side 1 the icon starts 40 units right of its place, swings to 3 left of it and settles
    // at 0, while the tilt goes from 3 to 0; "right" mirrors all of this.
    const float side = dir == "right" ? -1.0f : 1.0f;
    slide.Clear();
    tilt.Clear();
    for (float key : {40.0f * side, -3.0f * side, 0.0f})
        slide.addKey(key);
    for (float key : {3.0f * side, 0.0f})
        tilt.addKey(key);
    slide.CalculateGradient(false);
    tilt.CalculateGradient(false);
    toolTip = std::make_unique<MyToolTip>("EmptyText", IPoint(0, 0), IPoint(0, 0), 200, "#QuestTooltipTexture", true);
    toolTip->SetText(description.get());
    const IPoint size = description->getSize();
    // Centres the text over the picture, less 15: with at.x 100, a picture 80 wide and a text 120
    // wide, x is 40 + 100 - 60 - 15 = 65.
    toolTip->SetPosition(IPoint(picture->getBitmapRect().width / 2 + at.x - size.x / 2 - 15, at.y - size.y - 24));
    toolTip->SetWaitTime(0.0f);
    return true;
}

void KuvoIcon::Appear()
{
    state = Appearing;
    countdown = delay;
    hover = 0.0f;
}

void KuvoIcon::Update(float dt)
{
    if (state == Appearing) {
        countdown -= dt;
        // The delay runs out first; after that countdown stays below zero and appear gathers time
        // until it is capped at kAppearTime, which keeps t in Draw at most 1.
        if (countdown < 0.0f) {
            countdown = -1.0f;
            appear += dt;
            if (appear > kAppearTime) {
                appear = kAppearTime;
                state = Shown;
            }
        }
    } else if (state == Shown) {
        // Growing and shrinking take the same 0.15 s, and a mouse leaving halfway shrinks the icon
        // from where it was.
        hover = std::clamp(hover + (hovered ? dt : -dt), 0.0f, kMaxHover);
    }
    if (state != Hidden && toolTip)
        toolTip->Update(dt);
}

bool KuvoIcon::HitTest(const IPoint& p) const
{
    if (!picture)
        return false;
    const IRect size = picture->getBitmapRect();
    return position.x < p.x && p.x < position.x + size.width && position.y < p.y && p.y < position.y + size.height;
}

void KuvoIcon::MouseMove(const IPoint& point)
{
    if (state != Shown)
        return;
    const bool was = hovered;
    hovered = HitTest(point);
    if (hovered && !was)
        GUI::playSample("ButtonOnMouse");
    if (!toolTip)
        return;
    if (hovered && !toolTip->IsShown())
        toolTip->Show(false);
    else if (!hovered && toolTip->IsShown())
        toolTip->Hide(0.0f);
}

bool KuvoIcon::MouseDown()
{
    if (state != Shown || !hovered)
        return false;
    GUI::playSample("ButtonClick");
    pressed = true;
    return true;
}

void KuvoIcon::MouseUp()
{
    if (state != Shown)
        return;
    // A press and a release both over the icon open a link; letting go elsewhere cancels, as
    // pressed is cleared either way.
    if (hovered && pressed)
        OpenRandomKuvoLink(links);
    pressed = false;
}

void KuvoIcon::Draw()
{
    if (state == Hidden || !picture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const IRect size = picture->getBitmapRect();
    const math::Vector3 half(size.width / 2.0f, size.height / 2.0f, 0.0f);
    device.SetMatrixMode(1);
    if (state == Appearing) {
        const float t = appear / kAppearTime;
        const float e = ease(t, 0.4f, 0.4f);
        Render::BeginAlpha(lerp(0.0f, 1.0f, t));
        device.PushMatrix();
        device.Translate(math::Vector3(position.x + slide.getGlobalFrame(e), static_cast<float>(position.y), 0.0f));
        device.PushMatrix();
        // Moving the origin to the centre and back makes the picture tilt about its middle, not
        // its corner.
        device.Translate(half);
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), tilt.getGlobalFrame(e));
        device.Translate(math::Vector3(-half.x, -half.y, 0.0f));
        picture->DrawAtPoint(IPoint(0, 0));
        if (frame)
            frame->DrawAtPoint(IPoint(0, 0));
        device.PopMatrix();
        device.PopMatrix();
        Render::EndAlpha();
        return;
    }
    const float e = ease(hover / kMaxHover, 0.4f, 0.4f);
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    device.PushMatrix();
    device.Translate(half);
    const float scale = lerp(1.0f, 1.05f, e);
    device.Scale(scale, scale, 1.0f);
    device.Translate(math::Vector3(-half.x, -half.y, 0.0f));
    picture->DrawAtPoint(IPoint(0, 0));
    if (frame) {
        frame->DrawAtPoint(IPoint(0, 0));
        // A second, blended copy of the frame makes the glow, up to half opacity; the mode must go
        // back to 0 for whatever draws next.
        device.SetBlendMode(2);
        Render::BeginAlpha(lerp(0.0f, 0.5f, e));
        frame->DrawAtPoint(IPoint(0, 0));
        device.SetBlendMode(0);
        Render::EndAlpha();
    }
    device.PopMatrix();
    device.PopMatrix();
    if (toolTip)
        toolTip->Draw();
}
