#pragma once
// A material as named values: colours and textures by property name ("_Color", "_MainTex",
// "_Illum", "_Cube" …). Each renderer holds its own instance, so painting one car never
// paints another made from the same template.

#include <map>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Texture.h"

namespace chicane {

class Material {
 public:
  std::string name;

  [[nodiscard]] Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  [[nodiscard]] Texture mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture t) { SetTexture("_MainTex", std::move(t)); }

  [[nodiscard]] Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color c) { colors_[std::string(property)] = c; }
  [[nodiscard]] bool HasColor(std::string_view property) const;
  [[nodiscard]] Texture GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, Texture t) { textures_[std::string(property)] = std::move(t); }

  friend bool operator==(const Material&, const Material&) = default;

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Texture, std::less<>> textures_;
};

}  // namespace chicane
