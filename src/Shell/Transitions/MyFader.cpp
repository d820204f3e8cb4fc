/*
 * Draws an iris over the screen from two values, a radius and an overlay alpha. A message picks
 * the mode and restarts the clock, Update advances it, and Draw turns mode and time into a Look
 * through lookAt, which depends on nothing but its arguments. The circle's picture covers only its
 * own square, so Draw fills the rest with black bands and then lays the overlay on top.
 */
#include "Shell/Transitions/MyFader.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kHalfPi = 1.57079632679f;
}

MyFader::MyFader(const std::string& name, const TiXmlElement*) : Widget(name)
{
    shade = Core::ResourceManagerImpl::instance().getTexture("FaderShade", true);
}

void MyFader::AcceptMessage(const Message& message)
{
    if (message.is("Fade_In"))
        mode = Closing;
    else if (message.is("Fade_Out"))
        mode = Opening;
    else
        return;
    // A command during a running fade starts the new one from its beginning, not from the current
    // radius.
    done = false;
    time = 0.0f;
}

void MyFader::Update(float dt)
{
    if (mode == Idle)
        return;
    time += dt;
    if (time > duration)
    {
        done = true;
        // Holding time at duration keeps the final look on screen until the next command.
        time = duration;
    }
}

MyFader::Look MyFader::lookAt(int mode, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    Look look;
    if (mode == Closing)
    {
        // The radius shrinks quickly at first: at t = 0.5 it is already down from 1500 to about
        // 439. The overlay is at 0.75 then and fully black from t = 2/3.
        look.radius = math::lerp<int>(kMaxRadius, 0, std::sin(t * kHalfPi));
        look.alpha = std::clamp(1.5f * t, 0.0f, 1.0f);
    }
    else if (mode == Opening)
    {
        // Opening starts slowly: at t = 0.5 the radius is about 439 and the overlay is down to
        // 0.25, gone from t = 2/3.
        look.radius = math::lerp<int>(0, kMaxRadius, 1.0f - std::cos(t * kHalfPi));
        look.alpha = std::max(0.0f, 1.0f - std::min(1.0f, 1.5f * t));
    }
    // Idle keeps the defaults, radius 0 and alpha 0; the black then comes from the bands, which
    // meet in the middle.
    return look;
}

MyFader::Look MyFader::currentLook() const { return lookAt(mode, duration > 0.0f ? time / duration : 1.0f); }

void MyFader::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    const Look look = currentLook();
    const int r = look.radius;
    const int width = device->GetScreenWidth();
    const int height = device->GetScreenHeight();

    BeginWideScreenDraw();
    device->PushMatrix();
    device->Translate(math::Vector3(width / 2.0f, height / 2.0f, 0.0f));
    if (shade)
        shade->Bind(0, 0);
    Render::DrawRect(IRect(-r, -r, 2 * r, 2 * r));
    device->PopMatrix();

    // Everything outside the shade's square is black; the bands reach into the side areas too.
    device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 0, 255));
    // With width 1024 and r = 439 this is 281: the left band runs from -208 to 73, the square's
    // left edge, and the right one from 951 to 1232. From r = 720 on it is no longer positive and
    // the side bands are skipped.
    const int sideWidth = static_cast<int>(kSideReach - r + width / 2.0f);
    const int bandHeight = static_cast<int>(height / 2.0f - r);
    const int fullWidth = width + 2 * kSideReach + 224; // beyond the right edge, as the left one
    const int fullHeight = height + 168;                // and beyond the top
    if (sideWidth > 0)
    {
        Render::DrawRect(IRect(-kSideReach, 0, sideWidth, fullHeight));
        Render::DrawRect(IRect(static_cast<int>(r + width / 2.0f), 0, sideWidth, fullHeight));
    }
    if (bandHeight > 0)
    {
        Render::DrawRect(IRect(-kSideReach, 0, fullWidth, bandHeight));
        Render::DrawRect(IRect(-kSideReach, static_cast<int>(r + height / 2.0f), fullWidth, bandHeight));
    }
    Render::BeginAlpha(look.alpha);
    Render::DrawRect(IRect(-kSideReach, 0, fullWidth, fullHeight));
    Render::EndAlpha();
    Render::EndColor();
    device->EnableTexturing(true);
    EndWideScreenDraw();
}
