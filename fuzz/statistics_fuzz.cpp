// The statistics definitions ("StatInfo.xml") and a statistics file read back at start: the input
// is the definitions, then "\n--\n", then the file's text.
#include "FuzzSupport.h"
#include "Shell/GameState/StatisticsFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const auto [definitions, file] = fuzz::splitInput(data, size);
    for (auto& [name, table] : StatisticsFiles::ReadDefinitions(definitions, "UN-1")) {
        table.ParseRows(file);
        (void)table.ToText();
        (void)table.GetValue("Click");
    }
    StatRecord loose;
    loose.header = file.substr(0, file.find('\n') + 1);
    loose.ParseRows(file);
    (void)loose.ToText();
    return 0;
}
