#pragma once
// Texture downloads of players' pictures from the games service this Device is connected to.
// An address is a player property that another device published, so it is taken only in the
// form this service's own pictures have: any other address fails at once and fetches nothing.
// A picture is a PNG the service sent, read into the texture's pixels; anything else fails.

#include <memory>
#include <string_view>

#include "platform/TextureDownloads.h"
#include "services/GamesClient.h"

namespace chicane::games {

class GamesPictures final : public TextureDownloads {
 public:
  explicit GamesPictures(GamesClient& client) : client_(client) {}

  [[nodiscard]] std::shared_ptr<const TextureRequest> Start(std::string_view url) override;

 private:
  GamesClient& client_;
};

}  // namespace chicane::games
