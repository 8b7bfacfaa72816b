#pragma once
// Pictures fetched from an address, such as a player's games-service avatar. Reached through
// Services; a Device without it fetches nothing. A request completes on the main thread, between
// frames; whoever holds it releases it by dropping it, which also abandons an unfinished fetch.

#include <memory>
#include <string_view>

#include "platform/Texture.h"

namespace chicane {

struct TextureRequest {
  bool done = false;    // the fetch has ended, one way or the other
  bool failed = false;  // it ended without a picture
  Texture texture;      // the picture, once done and not failed
};

class TextureDownloads {
 public:
  virtual ~TextureDownloads() = default;
  [[nodiscard]] virtual std::shared_ptr<const TextureRequest> Start(std::string_view url) = 0;
};

}  // namespace chicane
