// Binary model files: read, then one frame and a clone.
#include "ModelTarget.h"
#include "SceneGraph/BinaryContentProvider.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    std::vector<std::uint8_t> bytes(data, data + size);
    fuzz::playModelAndClone(SceneGraph::BinaryContentProvider().loadBytes(std::move(bytes), "model.bin"));
    return 0;
}
