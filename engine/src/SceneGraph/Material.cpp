/*
 * Copies a material's colours and power; both copies refer to the same textures.
 */
#include "SceneGraph/Material.h"

namespace SceneGraph {

std::shared_ptr<Material> Material::clone() const { return std::make_shared<Material>(*this); }

} // namespace SceneGraph
