/*
 * Keeps the window responsive and the load screen moving while loading occupies the main thread.
 * Begin looks up the layer and starts the clock; each Step then handles a pending window switch
 * and one event, or else adds up time until a redraw is due.
 */
#include "Shell/Splash/NoTreadLoadSreen.h"

#include "Core/App/Application.h"
#include "Core/App/Window.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Platform/Events.h"
#include "Render/RenderDeviceInterface.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/MyApplication.h"

#include <cstdlib>

NoTreadLoadSreen::NoTreadLoadSreen() = default;

// The layer is only borrowed from the GUI manager, so it is not deleted.
NoTreadLoadSreen::~NoTreadLoadSreen() { layer = nullptr; }

void NoTreadLoadSreen::Begin()
{
    layer = Core::GUIManager::getLayer("LoadScreen");
    accumulated = 0.0f;
    timer.restart();
}

void NoTreadLoadSreen::Step()
{
    MyApplication::AnswerSecondStarts();
    if (!layer)
        return;
    Core::Application* app = Core::application;
    Core::Window* window = app ? app->getWindow() : nullptr;
    if (window && window->isSwitchRequested()) {
        // A windowed window goes to full screen and the reverse.
        const bool toFullScreen = window->isWindowed();
        app->OnWindowModeChange(toFullScreen);
        window->setWindowed(toFullScreen ? 0 : 1);
        window->clearSwitchRequest();
    }
    Platform::WindowEvent event;
    if (Platform::pollWindowEvent(event)) {
        if (event.type == Platform::WindowEventType::Quit) {
            // Nothing is half-way safe to save while the scripts load: the process ends here.
            if (app)
                app->Stop();
            std::_Exit(0);
        }
        if (window)
            window->handleEvent(event);
        // The timer is not restarted on this path, so the time spent here is counted by a later
        // step.
        return;
    }
    gameInfo.CountLoadStep();
    accumulated += timer.elapsed();
    // After a slow item of 0.2 s the layer advances by 0.051 s only, which is still enough to
    // redraw at once.
    if (accumulated > 0.05f)
        accumulated = kLongestStep;
    timer.restart();
    if (accumulated <= kRedrawInterval)
        return;
    layer->Update(accumulated);
    accumulated = 0.0f;
    draw();
}

// Relies on Step having checked that layer is not null.
void NoTreadLoadSreen::draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->EnableBlending(true);
    device->SetBlendMode(Render::BLEND_ALPHA);
    device->ResetViewportToDevice();
    device->BeginFrame();
    device->SetFullViewport();
    device->Begin2D();
    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->PushMatrix();
    layer->Draw(1.0f, 0.0f);
    device->PopMatrix();
    device->End2D();
    device->EndFrame();
    device->Present();
}
