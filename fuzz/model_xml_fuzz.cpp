// XML model files: read, then one frame and a clone.
#include "ModelTarget.h"
#include "SceneGraph/XmlContentProvider.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::playModelAndClone(SceneGraph::XmlContentProvider().loadText(text, "model.xml"));
    return 0;
}
