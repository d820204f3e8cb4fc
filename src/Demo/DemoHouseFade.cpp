#include "Demo/DemoHouseFade.h"

#include "Auvo/Manager.h"
#include "Core/App/Message.h"
#include "Core/Util/Log.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Target.h"

#include <algorithm>

namespace Demo {

namespace {
// The room the zoom flies into, in plan pixels (its centre).
constexpr int kRoomX = 290;
constexpr int kRoomY = 90;
}

DemoHouseFade::DemoHouseFade(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element) {}

DemoHouseFade::~DemoHouseFade() { plan.Free(); }

void DemoHouseFade::AcceptMessage(const Message& message)
{
    if (message.is("Init"))
    {
        appear = 0.0f;
        zoom = 0.0f;
        loading = false;
        zooming = false;
        Auvo::Manager::Instance().PlaySample("WindowMovingIn", false);
    }
    else if (message.is("UPLOADING"))
        loading = true;
    else if (message.is("ToScale"))
    {
        zooming = true;
        Auvo::Manager::Instance().PlaySample("WindowMovingOut", false);
        Core::Log::instance().write("demo: the house plan zooms into the room");
    }
}

void DemoHouseFade::Update(float dt)
{
    appear = std::min(1.0f, appear + dt * 3.0f);
    if (zooming)
        zoom = std::min(1.0f, zoom + dt / kZoomTime);
}

void DemoHouseFade::composePlan()
{
    Render::RenderDeviceInterface* device = Render::device;
    // The plan: a house front with a roof line and six rooms; the chosen room is lit while loading.
    if (!plan.BeginRender(0xFF283C50u))
        return;
    device->EnableTexturing(false);
    Render::BeginColor(Color(200, 180, 140, 255));
    Render::DrawRect(IRect(40, 20, 320, 220));
    Render::EndColor();
    Render::BeginColor(Color(140, 60, 50, 255));
    Render::DrawRect(IRect(20, 240, 360, 40));
    Render::EndColor();
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const IRect room(60 + column * 100, 40 + row * 100, 80, 80);
            const bool chosen = room.x <= kRoomX && kRoomX < room.x + room.width && room.y <= kRoomY
                                && kRoomY < room.y + room.height;
            Render::BeginColor(chosen && loading ? Color(250, 220, 90, 255) : Color(90, 110, 130, 255));
            Render::DrawRect(room);
            Render::EndColor();
        }
    device->EnableTexturing(true);
    plan.EndRender();
    composedLoading = loading;
}

void DemoHouseFade::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    if (!plan.IsValid() || plan.NeedsRedraw() || composedLoading != loading)
        composePlan();
    if (!plan.IsValid())
        return;
    // The plan springs up at the screen's centre, then grows about the chosen room until the room
    // fills the screen, fading as it goes.
    const float screenX = device->GetScreenWidth() / 2.0f;
    const float screenY = device->GetScreenHeight() / 2.0f;
    const float scale = (0.6f + 0.4f * appear) * (1.0f + 5.0f * zoom * zoom);
    const float pivotX = kPlanWidth / 2.0f + (kRoomX - kPlanWidth / 2.0f) * zoom;
    const float pivotY = kPlanHeight / 2.0f + (kRoomY - kPlanHeight / 2.0f) * zoom;
    device->PushMatrix();
    device->Translate(math::Vector3(screenX, screenY, 0.0f));
    device->ScaleUniform(scale);
    device->Translate(math::Vector3(-pivotX, -pivotY, 0.0f));
    plan.Bind();
    // A target larger than its picture holds it in its lower-left part.
    FPoint corner(1.0f, 1.0f);
    plan.getTarget()->scaleUV(corner);
    Render::BeginAlpha(1.0f - zoom);
    Render::DrawRectUV(IRect(0, 0, kPlanWidth, kPlanHeight), 0.0f, corner.x, 0.0f, corner.y);
    Render::EndAlpha();
    device->PopMatrix();
}

} // namespace Demo
