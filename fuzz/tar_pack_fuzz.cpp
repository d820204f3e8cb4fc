// Tar packs: the index of every header, then each member looked up and viewed.
#include "FuzzSupport.h"
#include "Core/Files/PackManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("fuzz.tar", data, size);
    std::unique_ptr<Core::PackIndex> pack = Core::PackIndex::open("fuzz.tar");
    if (!pack)
        return 0;
    unsigned sum = 0;
    for (const Core::PackEntry& entry : pack->getEntries()) {
        const Core::PackEntry* found = pack->find(entry.name);
        if (found == nullptr)
            continue;
        const Core::PackedView view = pack->view(*found);
        for (std::uint32_t i = 0; i < view.size; i += 512)
            sum += view.data[i];
        if (view.size > 0)
            sum += view.data[view.size - 1];
    }
    // Keeps the reads of every member's bytes.
    volatile unsigned kept = sum;
    (void)kept;
    return 0;
}
