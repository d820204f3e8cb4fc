// Game variables as stored under an element ("DataElem" children of every type), loaded, read
// through scoped names and written back.
#include "FuzzSupport.h"
#include "Core/GameData/IGameInfo.h"
#include "Xml/TinyXml.h"

namespace {

// The engine's variables alone, without the game's GameInfo (whose header the targets' precompiled
// headers hold: hence a name of its own).
class EngineGameInfo : public IGameInfo
{
public:
    std::string getLocalString(const std::string&, const std::string& fallback) override { return fallback; }
    void setLocalString(const std::string&, const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Xml::TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.RootElement() == nullptr)
        return 0;
    EngineGameInfo info;
    info.loadGlobals(document.RootElement());
    for (const auto& entry : info.getGlobals()) {
        info.getGlobalInt(entry.first, 1);
        info.getGlobalFloat(entry.first, 1.0f);
        info.getString("global:" + entry.first, "");
    }
    TiXmlElement out("Globals");
    info.saveGlobals(&out);
    EngineGameInfo again;
    again.loadGlobals(&out);
    return 0;
}
