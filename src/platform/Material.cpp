/*
 * Looks up a material's colours and textures by property name; an unset colour reads as opaque
 * white, an unset texture as a default-constructed one, and neither look-up adds an entry.
 */
#include "platform/Material.h"

namespace chicane {

Color Material::GetColor(std::string_view property) const {
  const auto it = colors_.find(property);
  return it == colors_.end() ? Color::White() : it->second;
}

bool Material::HasColor(std::string_view property) const {
  return colors_.find(property) != colors_.end();
}

Texture Material::GetTexture(std::string_view property) const {
  const auto it = textures_.find(property);
  return it == textures_.end() ? Texture{} : it->second;
}

}  // namespace chicane
