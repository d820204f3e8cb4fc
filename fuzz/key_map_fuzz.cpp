// The key map ("KeyMap.xml": a script for each key), read by the application.
#include "FuzzSupport.h"
#include "Core/App/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static Core::Application* application = [] {
        auto* made = new Core::Application(nullptr, 0, false, nullptr);
        made->saveCaches = false;
        return made;
    }();
    fuzz::writeFile("KeyMap.xml", data, size);
    application->LoadKeyMap();
    return 0;
}
