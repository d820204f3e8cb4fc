// The headers nearly every file of the engine and the game parses, precompiled once per large
// target (cmake/Precompiled.cmake). Only widely used, stable headers belong here: each change to
// this list recompiles everything.
#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/variant.hpp>
