#include "Core/App/EngineObjects.h"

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
#include "GUI/TimeFactor.h"
#include "Lua/LuaThreadManager.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"

namespace Core {

void createEngineObjects()
{
    // Each line builds its object on first use; the order of the lines is the order of building.
    (void)Render::colorStackEmpty();
    (void)Render::device;
    (void)&controllerManager;
    (void)InputState::getMousePos();
    (void)MessageManagerImpl::instance();
    (void)ResourceManagerImpl::instance();
    (void)screen;
    (void)&effectObserver;
    (void)Log::instance();
    (void)LocaleSettings::getLanguageFolder();
    (void)GUI::TimeFactor::GetFactor();
    (void)LuaThreadManager::Global();
    (void)GUIManager::instance();
    (void)&timeMachine;
}

} // namespace Core
