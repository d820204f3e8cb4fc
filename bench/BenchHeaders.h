// Headers most benchmark files include, parsed once for all of them (bench/CMakeLists.txt).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Core/App/EngineObjects.h"
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Recording/RecordingDevice.h"
#include "math/Random.h"
