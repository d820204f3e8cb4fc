#pragma once
// Text tables (OpenDocument and Excel XML): each input is read for a language, then again as a
// reload over what the first read stored.
#include "FuzzSupport.h"
#include "Core/GameData/TextStore.h"
#include "Core/GameData/TextTables.h"

#include <vector>

namespace fuzz {

template <class Read>
void readTextTableTwice(const std::uint8_t* data, std::size_t size, Read read)
{
    setUp();
    Core::TextStore store;
    for (const bool reload : {false, true}) {
        std::vector<char> text(data, data + size);
        text.push_back('\0');
        read(text.data(), "English", reload, store);
    }
}

} // namespace fuzz
