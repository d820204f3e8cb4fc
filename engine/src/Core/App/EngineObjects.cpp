/*
 * Touches the engine's process-wide objects one after another so that their order is set here, and
 * reports each name through an optional hook. For most of them the call's result is thrown away:
 * asking is what makes the function build its static. Moving a line changes both the building
 * order and the reverse order of destruction at exit.
 */
#include "Core/App/EngineObjects.h"

#include "Auvo/Manager.h"
#include "Core/App/ControllerFactory.h"
#include "Core/App/ControllerManager.h"
#include "Core/App/EffectObserver.h"
#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/App/TimeMachine.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Effects/EffectsLibrary.h"
#include "GUI/TimeFactor.h"
#include "GUI/WidgetFactory.h"
#include "Lua/LuaThreadManager.h"
#include "Render/ColorStack.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/ProcessDevice.h"
#include "Render/VertexBufferIndexed.h"

namespace Core {

void createEngineObjects(EngineObjectBuilt builtHook)
{
    // Wraps the hook so that the default null pointer simply reports nothing.
    auto built = [builtHook](const char* name) {
        if (builtHook)
            builtHook(name);
    };
    // Each line builds its object on first use; the order of the lines is the order of building.
    (void)Render::colorStackEmpty();
    built("colour stack");
    // Render::device is null-tested elsewhere, as in InputState::setMousePixel, so code can run
    // before this assignment; from here on it names the process's device.
    Render::device = &Render::processDevice();
    built("render device");
    (void)&controllerManager;
    // Taking the address builds nothing; the line only gives the object its place in the reported
    // sequence. The effect observer and the delayed-job scheduler are handled the same way.
    built("controller manager");
    (void)InputState::getMousePos();
    built("input state");
    (void)MessageManagerImpl::instance();
    built("message manager");
    (void)ResourceManagerImpl::instance();
    built("resource manager");
    screen = &processScreen();
    built("screen");
    (void)&effectObserver;
    built("effect observer");
    (void)Log::instance();
    built("log");
    (void)LocaleSettings::getLanguageFolder();
    built("locale settings");
    (void)GUI::TimeFactor::GetFactor();
    built("game-speed factor");
    (void)LuaThreadManager::Global();
    built("script-thread list");
    (void)EffectsLibrary::size();
    built("effects library");
    (void)Auvo::Manager::Instance();
    built("sound manager");
    (void)GUIManager::instance();
    built("layer registry");
    (void)controllerFactory();
    (void)GUI::WidgetFactory::isRegistered(""); // builds the type map
    // One report covers both maps, the controller factory's and the widget factory's.
    built("factory maps");
    (void)Render::imageInfoCacheEntries();
    built("image-information map");
    (void)Render::quadBatchBuffer();
    built("particle shared objects");
    (void)&timeMachine;
    built("delayed-job scheduler");
}

} // namespace Core
