#pragma once
// A texture, known by its resource name or by the address it was downloaded from; a
// downloaded one carries its pixels, since no content holds them.

#include <memory>
#include <string>
#include <utility>

#include "platform/PicturePixels.h"

namespace chicane {

struct Texture {
  Texture() = default;
  explicit Texture(std::string resource, std::shared_ptr<const PicturePixels> downloaded = nullptr)
      : name(std::move(resource)), pixels(std::move(downloaded)) {}

  std::string name;
  std::shared_ptr<const PicturePixels> pixels;  // none: the content's picture of that name
  [[nodiscard]] bool empty() const { return name.empty(); }
  friend bool operator==(const Texture&, const Texture&) = default;
};

}  // namespace chicane
