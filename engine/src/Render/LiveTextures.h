#pragma once
// Every texture alive, for the memory figures: who holds pictures, who holds device memory.
#include <functional>

namespace Render {

class Texture;

// Calls visit on every texture alive, under a lock that every texture's construction and
// destruction takes (visit must not make or delete textures).
void forEachLiveTexture(const std::function<void(const Texture&)>& visit);

} // namespace Render
