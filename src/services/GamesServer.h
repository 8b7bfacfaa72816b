#pragma once
// The games service's rules over its store, for every connection at once, whatever carries
// the bytes: the ENet host of `chicane server` or the in-process link of offline play.
//
// A connection signs in with a token the service issued (a new account gets one), and from
// then on every request acts for that account alone: no request names an account. Unknown
// achievement and leaderboard ids are refused, incremental steps stop at the total, an unlock
// happens once, a board keeps each account's best score. Requests are bounded in size and
// rate per connection: one that does not decode drops its connection; one beyond the rate
// is refused, and the others are served on.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rooms/ServerInput.h"
#include "rooms/TokenBucket.h"
#include "services/GamesProtocol.h"
#include "services/GamesStore.h"

namespace chicane::games {

using ConnectionId = rooms::PeerId;

struct GamesLimits {
  // A race's end sends about ten reports at once and the odometer one every ten seconds.
  double requestsPerSecond = 10;
  double requestBurst = 40;
};

class GamesServer final : public rooms::ServerInput {
 public:
  using LogLine = std::function<void(std::string_view)>;

  GamesServer(GamesStore& store, rooms::ServerOutput& output, GamesLimits limits, LogLine log);

  void OnConnect(ConnectionId connection, std::string_view address, double now) override;
  void OnReceive(ConnectionId connection, std::span<const std::uint8_t> bytes, double now) override;
  void OnDisconnect(ConnectionId connection, std::string_view reason, double now) override;
  // After each pass over the connections: what the pass wrote is committed.
  void Update(double) override { store_.Commit(); }

  // The answer to one request of a connection, applied to the store; exposed for the
  // measurements, which drive the rules without a transport.
  [[nodiscard]] Reply Answer(ConnectionId connection, Request& request);

  [[nodiscard]] std::size_t ConnectionCount() const { return sessions_.size(); }

 private:
  struct Session {
    std::uint32_t account = 0;  // 0: not signed in
    rooms::TokenBucket requests;
  };

  [[nodiscard]] Reply Handle(Session& session, SignIn& m);
  [[nodiscard]] Reply Handle(Session& session, SignOut& m);
  [[nodiscard]] Reply Handle(Session& session, ReportScore& m);
  [[nodiscard]] Reply Handle(Session& session, ReportProgress& m);
  [[nodiscard]] Reply Handle(Session& session, Increment& m);
  [[nodiscard]] Reply Handle(Session& session, LoadScores& m);
  [[nodiscard]] Reply Handle(Session& session, LoadAchievements& m);
  [[nodiscard]] Reply Handle(Session& session, LoadPicture& m);
  [[nodiscard]] Reply Handle(Session& session, LoadBoards& m);
  // Moves `achievement` to `steps` (at most its total), unlocking it when they reach it.
  [[nodiscard]] Done Advance(std::uint32_t request, std::uint32_t account, std::string_view achievement,
                             std::int32_t steps);
  void Send(ConnectionId connection, const Reply& reply);
  void DropClient(ConnectionId connection, std::string_view reason);

  GamesStore& store_;
  rooms::ServerOutput& output_;
  GamesLimits limits_;
  LogLine log_;
  std::unordered_map<ConnectionId, Session> sessions_;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace chicane::games
