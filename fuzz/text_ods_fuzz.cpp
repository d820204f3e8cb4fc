// The "content.xml" of an OpenDocument text table, read for a language, then again as a reload.
#include "FuzzSupport.h"
#include "Core/GameData/TextStore.h"
#include "Core/GameData/TextTables.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    Core::TextStore store;
    for (const bool reload : {false, true}) {
        std::vector<char> text(data, data + size);
        text.push_back('\0');
        Core::readOdsContent(text.data(), "English", reload, store);
    }
    return 0;
}
