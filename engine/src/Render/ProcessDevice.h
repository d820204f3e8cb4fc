#pragma once
// The process's own render device (the OpenGL one), built on the first call and destroyed at exit in
// the reverse order of building. The program builds it in its order of objects
// (Core/App/EngineObjects.h), which also points Render::device at it; once it is destroyed,
// Render::device is null, so whatever is torn down after it finds no device rather than a
// destroyed one.
#include "Render/RenderDeviceInterface.h"

namespace Render {

RenderDeviceInterface& processDevice();

} // namespace Render
