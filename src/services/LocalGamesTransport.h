#pragma once
// The games service inside the player's own program, for offline play: the same rules over a
// store in the player's profile folder, reached as a connection is. Its replies arrive at the
// next poll, never inside the send, as a remote service's would.

#include <filesystem>
#include <memory>
#include <vector>

#include "rooms/ClientTransport.h"
#include "services/GamesServer.h"
#include "services/GamesStore.h"

namespace chicane::games {

class LocalGamesTransport final : public rooms::ClientTransport, private rooms::ServerOutput {
 public:
  // Throws GamesStoreError when the store cannot be opened.
  explicit LocalGamesTransport(const std::filesystem::path& storeFile);

  void Open(double now) override;
  void Close() override;
  void Send(rooms::Channel channel, std::span<const std::uint8_t> bytes) override;
  void Poll(double now, std::vector<rooms::TransportEvent>& events) override;

 private:
  static constexpr ConnectionId kPlayer = 1;

  void Send(rooms::PeerId peer, rooms::Channel channel, std::span<const std::uint8_t> bytes) override;
  void Drop(rooms::PeerId peer, rooms::DropKind kind) override;
  [[nodiscard]] std::size_t QueuedBytes(rooms::PeerId) const override { return 0; }

  GamesStore store_;
  GamesServer server_;
  std::vector<rooms::TransportEvent> waiting_;
  double now_ = 0;
  bool open_ = false;
};

}  // namespace chicane::games
