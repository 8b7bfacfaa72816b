/*
 * Turns a picture address into a texture request that is filled in when the games client answers.
 * Start returns at once; the caller keeps the request and watches its done flag, which comes
 * already set, with failed, for an address that PictureAccount rejects.
 */
#include "services/GamesPictures.h"

#include <optional>
#include <utility>

#include "services/AvatarPicture.h"

namespace chicane::games {

std::shared_ptr<const TextureRequest> GamesPictures::Start(std::string_view url) {
  auto request = std::make_shared<TextureRequest>();
  const auto account = client_.PictureAccount(url);
  if (!account) {
    request->done = true;
    request->failed = true;
    return request;
  }
  // Held weakly: a request its holder has dropped is abandoned, and its answer goes nowhere.
  client_.LoadPicture(*account, [weak = std::weak_ptr<TextureRequest>(request), name = std::string(url)](
                                    bool ok, std::vector<std::uint8_t> png) {
    const auto held = weak.lock();
    if (!held) return;
    held->done = true;
    std::optional<PicturePixels> pixels = ok ? DecodePng(png) : std::nullopt;
    // A refused request, a lost connection and bytes that do not decode all end here as the same
    // failure.
    held->failed = !pixels;
    if (pixels) held->texture = Texture{name, std::make_shared<const PicturePixels>(std::move(*pixels))};
  });
  return request;
}

}  // namespace chicane::games
