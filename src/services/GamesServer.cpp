/*
 * Turns the bytes of each connection into requests, applies them to the store and sends back
 * replies. OnConnect opens a session; OnReceive then checks size, decoding and rate before Answer
 * picks the Handle overload for the request's type, and Send encodes what that returns. The
 * account a session holds, 0 until a sign-in succeeds, is what the handlers act for. Writes stay
 * in the store's open transaction until Update commits them, so a reply is handed to the output
 * before its write is committed.
 */
#include "services/GamesServer.h"

#include <cmath>

#include "services/AvatarPicture.h"
#include "services/GamesCatalogue.h"
#include "services/GamesRules.h"
#include "services/GamesTokens.h"

namespace chicane::games {

GamesServer::GamesServer(GamesStore& store, rooms::ServerOutput& output, GamesLimits limits, LogLine log)
    : store_(store), output_(output), limits_(limits), log_(std::move(log)) {}

void GamesServer::OnConnect(ConnectionId connection, std::string_view, double now) {
  // Assigning replaces a session still held under the same id, so a reused id starts signed out.
  sessions_[connection] = Session{0, rooms::TokenBucket(limits_.requestBurst, now)};
}

void GamesServer::OnDisconnect(ConnectionId connection, std::string_view reason, double) {
  const auto it = sessions_.find(connection);
  // A connection that DropClient removed has no session left, so a later disconnect for it is
  // ignored here.
  if (it == sessions_.end()) return;
  // The log function may be empty, and calling an empty std::function throws, hence the test
  // before each call.
  if (it->second.account != 0 && log_) {
    log_("games: account " + std::to_string(it->second.account) + " left: " + std::string(reason));
  }
  sessions_.erase(it);
}

// Erasing the session invalidates iterators and references to it, so callers return right after
// this.
void GamesServer::DropClient(ConnectionId connection, std::string_view reason) {
  if (log_) log_("games: dropped connection " + std::to_string(connection) + ": " + std::string(reason));
  sessions_.erase(connection);
  output_.Drop(connection, rooms::DropKind::Discard);
}

void GamesServer::OnReceive(ConnectionId connection, std::span<const std::uint8_t> bytes, double now) {
  const auto it = sessions_.find(connection);
  if (it == sessions_.end()) return;
  // The size is checked before decoding, so an oversized request costs no parsing.
  if (bytes.size() > kMaxRequestBytes) {
    DropClient(connection, "a request of " + std::to_string(bytes.size()) + " bytes");
    return;
  }
  Request request;
  if (!Decode(bytes, request)) {
    DropClient(connection, "a request that does not decode");
    return;
  }
  // The rate is checked after decoding because the refusal must carry the request's number. A
  // request refused here never reaches the store.
  if (!it->second.requests.Take(now, limits_.requestsPerSecond, limits_.requestBurst)) {
    Send(connection, Done{RequestNumber(request), Refusal::TooFrequent, false, {}});
    return;
  }
  Send(connection, Answer(connection, request));
}

Reply GamesServer::Answer(ConnectionId connection, Request& request) {
  // Indexing creates a signed-out session when the connection has none, so Answer also works
  // without OnConnect.
  Session& session = sessions_[connection];
  // The overload is chosen at compile time for each alternative of Request, so a new request type
  // does not build until it has a Handle.
  return std::visit([&](auto& m) { return Handle(session, m); }, request);
}

// All connections share buffer_, which holds just the latest encoded reply. A reply that cannot be
// encoded ends the connection instead of leaving its request unanswered.
void GamesServer::Send(ConnectionId connection, const Reply& reply) {
  if (!Encode(reply, buffer_)) {
    DropClient(connection, "a reply beyond the protocol's limits");
    return;
  }
  output_.Send(connection, rooms::Channel::Reliable, buffer_);
}

Reply GamesServer::Handle(Session& session, SignIn& m) {
  SignedIn reply{m.request, Refusal::None, {}, 0, {}};
  const std::string name = CleanDisplayName(m.wantedName);
  // An empty token asks for a new account. The store receives only the hash, so this reply is the
  // one place where the token itself is handed out.
  if (m.token.empty()) {
    reply.token = NewToken();
    session.account = store_.CreateAccount(HashToken(reply.token), name);
    if (log_) log_("games: new account " + std::to_string(session.account) + " \"" + name + "\"");
  } else {
    // A malformed token skips the lookup and gets the same refusal as a well-formed one that no
    // account has.
    const auto account = IsWellFormedToken(m.token) ? store_.AccountOf(HashToken(m.token)) : std::nullopt;
    if (!account) {
      // A failed sign-in also ends an earlier one on this connection, so later requests cannot go
      // on acting for the previous account.
      session.account = 0;
      reply.refusal = Refusal::UnknownToken;
      return reply;
    }
    session.account = *account;
    // The test is on the raw name: cleaning an empty one yields "Player", which would otherwise
    // overwrite the stored name of a client that sent none.
    if (!m.wantedName.empty()) store_.Rename(session.account, name);
  }
  reply.account = session.account;
  reply.displayName = store_.NameOf(session.account).value_or(name);
  return reply;
}

Reply GamesServer::Handle(Session& session, SignOut& m) {
  session.account = 0;
  return Done{m.request, Refusal::None, false, {}};
}

Reply GamesServer::Handle(Session& session, ReportScore& m) {
  if (session.account == 0) return Done{m.request, Refusal::NotSignedIn, false, {}};
  if (!store_.HasLeaderboard(m.board)) return Done{m.request, Refusal::UnknownId, false, {}};
  const auto best = store_.Best(m.board, session.account);
  // A score that is no improvement is still answered as a success, without a write. An equal score
  // does not replace the old one, which so keeps its earlier place among ties.
  if (Improves(best ? std::optional(best->score) : std::nullopt, m.score)) store_.SetBest(m.board, session.account, m.score);
  return Done{m.request, Refusal::None, false, {}};
}

// Both progress handlers end here. The achievement must exist, since `info` is used without a null
// test; the callers check that first.
Done GamesServer::Advance(std::uint32_t request, std::uint32_t account, std::string_view achievement,
                          std::int32_t steps) {
  const AchievementInfo* info = store_.Achievement(achievement);
  ProgressInfo progress = store_.Progress(account, achievement);
  // Steps never go back: with 7 of 10 stored, a report of 5 leaves 7.
  const std::int32_t next = std::max(progress.steps, std::min(steps, info->totalSteps));
  const bool unlocks = !progress.unlocked && next >= info->totalSteps;
  // Unchanged steps can still unlock. If 12 steps were stored under a total of 20 and the
  // catalogue now says 10, `next` stays 12 but reaches the total, so the write must go ahead.
  if (next == progress.steps && !unlocks) return Done{request, Refusal::None, false, {}};
  progress.steps = next;
  progress.unlocked = progress.unlocked || unlocks;
  store_.SetProgress(account, achievement, progress);
  return Done{request, Refusal::None, unlocks, unlocks ? info->name : std::string()};
}

Reply GamesServer::Handle(Session& session, ReportProgress& m) {
  if (session.account == 0) return Done{m.request, Refusal::NotSignedIn, false, {}};
  const AchievementInfo* info = store_.Achievement(m.achievement);
  if (!info) return Done{m.request, Refusal::UnknownId, false, {}};
  // NaN would pass both range comparisons in StepsForPercent and reach the cast to an integer,
  // which is undefined for it.
  if (!std::isfinite(m.percent)) return Done{m.request, Refusal::BadValue, false, {}};
  // A percentage suits both kinds of achievement: with a total of 1, 99 percent gives 0 steps and
  // 100 gives the 1 that unlocks.
  return Advance(m.request, session.account, m.achievement, StepsForPercent(m.percent, info->totalSteps));
}

Reply GamesServer::Handle(Session& session, Increment& m) {
  if (session.account == 0) return Done{m.request, Refusal::NotSignedIn, false, {}};
  const AchievementInfo* info = store_.Achievement(m.achievement);
  if (!info) return Done{m.request, Refusal::UnknownId, false, {}};
  if (!info->incremental) return Done{m.request, Refusal::WrongKind, false, {}};
  if (m.steps <= 0) return Done{m.request, Refusal::BadValue, false, {}};
  const ProgressInfo progress = store_.Progress(session.account, m.achievement);
  // The stored steps are the base, so a repeated increment counts again, whereas a repeated
  // percentage changes nothing.
  return Advance(m.request, session.account, m.achievement, StepsAfter(progress.steps, m.steps, info->totalSteps));
}

Reply GamesServer::Handle(Session& session, LoadScores& m) {
  if (session.account == 0) return Scores{m.request, Refusal::NotSignedIn, {}};
  if (!store_.HasLeaderboard(m.board)) return Scores{m.request, Refusal::UnknownId, {}};
  if (m.top == 0) return Scores{m.request, Refusal::BadValue, {}};
  // One row fewer than kMaxRows is asked for, which leaves room for the player's own row below.
  Scores reply{m.request, Refusal::None, store_.Top(m.board, std::min<std::uint32_t>(m.top, kMaxRows - 1))};
  // The player's own row after the top ones, when it is not among them.
  bool listed = false;
  for (const ScoreRow& row : reply.rows) listed = listed || row.account == session.account;
  if (!listed) {
    // A player without a score on this board gets no extra row. Otherwise the row carries its real
    // rank, so the ranks can jump, say from 10 to 57.
    if (const auto best = store_.Best(m.board, session.account)) {
      reply.rows.push_back({store_.RankOf(m.board, *best), session.account,
                            store_.NameOf(session.account).value_or(std::string()), best->score});
    }
  }
  return reply;
}

Reply GamesServer::Handle(Session& session, LoadAchievements& m) {
  if (session.account == 0) return Achievements{m.request, Refusal::NotSignedIn, {}};
  return Achievements{m.request, Refusal::None, store_.AchievementsOf(session.account)};
}

// The session is not consulted, so pictures can be loaded before signing in. The picture is made
// from the account number, and the name lookup only proves that the account exists.
Reply GamesServer::Handle(Session&, LoadPicture& m) {
  if (m.account == 0 || !store_.NameOf(m.account)) return Picture{m.request, Refusal::NoSuchPicture, {}};
  return Picture{m.request, Refusal::None, AvatarPng(m.account)};
}

// Needs no sign-in either, and reads the catalogue directly instead of the store.
Reply GamesServer::Handle(Session&, LoadBoards& m) {
  Boards reply{m.request, Refusal::None, {}};
  for (const LeaderboardDefinition& board : LeaderboardCatalogue()) reply.rows.push_back({std::string(board.id), std::string(board.name)});
  return reply;
}

}  // namespace chicane::games
