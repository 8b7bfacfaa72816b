/*
 * Runs the client's side of the games service as a state machine over one transport. A public
 * method builds a request, Call numbers it, stores its answer in pending_ and sends it, and
 * DeliverIncoming matches each reply to its answer by that number. Work that cannot be sent fails
 * through later_, so its callback runs from DeliverIncoming and not inside the caller.
 * DeliverIncoming must be called regularly, since it alone polls the transport and runs callbacks.
 */
#include "services/GamesClient.h"

#include <charconv>

#include "platform/PreferenceKeys.h"

namespace chicane::games {

namespace {

constexpr std::string_view kScheme = "games://";
constexpr std::string_view kPicturePath = "/avatar/";
constexpr std::int32_t kScreenRows = 10;

// The reply of the type `T`, or null when there was none or it was refused.
template <typename T>
const T* Accepted(const Reply* reply) {
  const T* m = reply ? std::get_if<T>(reply) : nullptr;
  return m && m->refusal == Refusal::None ? m : nullptr;
}

std::vector<GamesScore> ScoresOf(const Scores& m) {
  std::vector<GamesScore> out;
  for (const ScoreRow& row : m.rows) {
    out.push_back({static_cast<std::int32_t>(row.rank), std::to_string(row.account), row.displayName, row.score});
  }
  return out;
}

std::vector<GamesAchievement> AchievementsOf(const Achievements& m) {
  std::vector<GamesAchievement> out;
  for (const AchievementRow& row : m.rows) {
    out.push_back({row.id, row.name, row.incremental, static_cast<std::int32_t>(row.steps),
                   static_cast<std::int32_t>(row.total), row.unlocked});
  }
  return out;
}

}  // namespace

GamesClient::GamesClient(std::unique_ptr<rooms::ClientTransport> transport, std::string address, Preferences& prefs,
                         const FrameClock& clock)
    : transport_(std::move(transport)), address_(std::move(address)), prefs_(prefs), clock_(clock) {}

GamesClient::~GamesClient() {
  // Idle means that no connection was opened or that it is already lost. Callbacks still waiting
  // are destroyed without being called.
  if (state_ != State::Idle) transport_->Close();
}

void GamesClient::Later(std::function<void()> work) { later_.push_back(std::move(work)); }

void GamesClient::SignIn(std::string_view wantedName, Done done) {
  // Already signed in: the wanted name is ignored and nothing is sent.
  if (state_ == State::SignedIn) {
    Later([done = std::move(done)] { done(true); });
    return;
  }
  // While a sign-in is under way the callback only joins the queue, and FinishSignIn gives every
  // waiter the same result.
  signInWaiters_.push_back(std::move(done));
  wantedName_ = std::string(wantedName);
  retriedWithoutToken_ = false;
  if (state_ == State::Idle) {
    state_ = State::Connecting;
    transport_->Open(clock_.unscaledTime);
  } else if (state_ == State::Connected) {
    SendSignIn();
  }
}

void GamesClient::SendSignIn() {
  // The state must change before Call, which refuses to send while the state is still Connecting.
  state_ = State::SigningIn;
  games::SignIn m;
  m.token = prefs_.GetString(keys::GamesToken(address_), "");
  // Cut to 32 bytes, since Encode refuses a longer name and the sign-in would fail.
  m.wantedName = wantedName_.substr(0, kMaxNameBytes);
  Call(std::move(m), [this](const Reply* reply) {
    // Accepted would hide the refusal, and the code below must tell an unknown token from other
    // refusals.
    const auto* m = reply ? std::get_if<SignedIn>(reply) : nullptr;
    if (!m) {
      FinishSignIn(false);
      return;
    }
    if (m->refusal == Refusal::UnknownToken && !retriedWithoutToken_) {
      // The service has forgotten this profile's account (a new store): it gets a new one.
      retriedWithoutToken_ = true;
      // With the key gone, the next SendSignIn reads an empty token, which asks for a new account.
      // The flag allows this once for each SignIn, so a second UnknownToken ends in failure
      // instead of a loop.
      prefs_.DeleteKey(keys::GamesToken(address_));
      SendSignIn();
      return;
    }
    if (m->refusal != Refusal::None) {
      FinishSignIn(false);
      return;
    }
    SignedInAs(*m);
  });
}

void GamesClient::SignedInAs(const SignedIn& reply) {
  // A returning player gets an empty token back, which must not overwrite the stored one.
  if (!reply.token.empty()) prefs_.SetString(keys::GamesToken(address_), reply.token);
  user_ = {std::to_string(reply.account), reply.displayName, PictureUrl(reply.account), {}};
  FinishSignIn(true);
  LoadPicture(reply.account, [this, account = reply.account](bool ok, std::vector<std::uint8_t>) {
    // The player may have signed out or changed account before the picture arrived, so the avatar
    // is set only if the user is still the one it was asked for. The bytes are not used here; the
    // texture carries just the address.
    if (ok && user_.userName == std::to_string(account)) user_.avatar = Texture{user_.avatarUrl};
  });
}

void GamesClient::FinishSignIn(bool ok) {
  // A failure keeps Idle when ConnectionLost has set it, and otherwise falls back to Connected,
  // from where SignIn can send again without reopening. The state is set first so that the waiters
  // see the outcome.
  state_ = ok ? State::SignedIn : (state_ == State::Idle ? State::Idle : State::Connected);
  std::vector<Done> waiters;
  // Swapped out so that a callback that calls SignIn adds to a fresh list, not to the one being
  // walked.
  waiters.swap(signInWaiters_);
  for (Done& done : waiters) done(ok);
}

void GamesClient::SignOut() {
  if (state_ != State::SignedIn) return;
  // Takes effect at once, without waiting for the service. The token stays in the preferences, so
  // the next sign-in returns to the same account.
  state_ = State::Connected;
  user_ = {};
  Call(games::SignOut{}, nullptr);
}

void GamesClient::Call(Request request, Answer answer) {
  const std::uint32_t number = nextRequest_++;
  // Replaces the 0 that callers put in the request field, whichever message the variant holds.
  std::visit([number](auto& m) { m.request = number; }, request);
  std::vector<std::uint8_t> bytes;
  const bool connected = state_ == State::SignedIn || state_ == State::SigningIn || state_ == State::Connected;
  // Not connected, or a field beyond its limit: nothing is sent, and the answer gets null later,
  // as it does when the connection is lost.
  if (!connected || !Encode(request, bytes)) {
    if (answer) Later([answer = std::move(answer)] { answer(nullptr); });
    return;
  }
  if (answer) pending_[number] = std::move(answer);
  transport_->Send(rooms::Channel::Reliable, bytes);
}

void GamesClient::ReportScore(std::int64_t score, std::string_view board, Done done) {
  if (state_ != State::SignedIn) {
    Later([done = std::move(done)] { done(false); });
    return;
  }
  Call(games::ReportScore{0, std::string(board), score},
       [done = std::move(done)](const Reply* reply) { done(Accepted<games::Done>(reply) != nullptr); });
}

void GamesClient::ReportProgress(std::string_view achievement, double percent, Done done) {
  Advance(games::ReportProgress{0, std::string(achievement), percent}, achievement, std::move(done));
}

void GamesClient::IncrementAchievement(std::string_view achievement, std::int32_t steps, Done done) {
  Advance(games::Increment{0, std::string(achievement), steps}, achievement, std::move(done));
}

void GamesClient::Advance(Request request, std::string_view achievement, Done done) {
  if (state_ != State::SignedIn) {
    Later([done = std::move(done)] { done(false); });
    return;
  }
  Call(std::move(request), [this, id = std::string(achievement), done = std::move(done)](const Reply* reply) {
    const auto* m = Accepted<games::Done>(reply);
    // The listener hears of the unlock before the request's own callback runs.
    if (m && m->unlocked && unlocked_) unlocked_(id, m->name);
    done(m != nullptr);
  });
}

void GamesClient::LoadScores(std::string_view board, std::int32_t top,
                             std::function<void(bool, std::vector<GamesScore>)> done) {
  // A top of zero or less is refused before the cast to unsigned, which would turn -1 into
  // 4294967295.
  if (state_ != State::SignedIn || top <= 0) {
    Later([done = std::move(done)] { done(false, {}); });
    return;
  }
  Call(games::LoadScores{0, std::string(board), static_cast<std::uint32_t>(top)},
       [done = std::move(done)](const Reply* reply) {
         const auto* m = Accepted<Scores>(reply);
         done(m != nullptr, m ? ScoresOf(*m) : std::vector<GamesScore>{});
       });
}

void GamesClient::LoadAchievements(std::function<void(bool, std::vector<GamesAchievement>)> done) {
  if (state_ != State::SignedIn) {
    Later([done = std::move(done)] { done(false, {}); });
    return;
  }
  Call(games::LoadAchievements{}, [done = std::move(done)](const Reply* reply) {
    const auto* m = Accepted<Achievements>(reply);
    done(m != nullptr, m ? AchievementsOf(*m) : std::vector<GamesAchievement>{});
  });
}

void GamesClient::ShowAchievementsUI() {
  LoadAchievements([this](bool ok, std::vector<GamesAchievement> rows) {
    // The screen is replaced only when the rows have arrived; a failed load leaves the previous
    // one in place.
    if (ok) screen_ = GamesScreen{GamesScreen::Kind::Achievements, "Achievements", std::move(rows), {}, {}};
  });
}

void GamesClient::ShowLeaderboardUI(std::string_view board) {
  LoadScores(board, kScreenRows, [this, title = std::string(board)](bool ok, std::vector<GamesScore> rows) {
    if (ok) screen_ = GamesScreen{GamesScreen::Kind::Leaderboard, title, {}, std::move(rows), {}};
  });
}

void GamesClient::ShowLeaderboardsUI() {
  // There is no callback to fail, so a signed-out call simply does nothing.
  if (state_ != State::SignedIn) return;
  Call(games::LoadBoards{}, [this](const Reply* reply) {
    const auto* m = Accepted<Boards>(reply);
    if (!m) return;
    GamesScreen screen{GamesScreen::Kind::Leaderboards, "Leaderboards", {}, {}, {}};
    for (const BoardRow& row : m->rows) screen.boards.push_back(row.id + "  " + row.name);
    screen_ = std::move(screen);
  });
}

void GamesClient::OnUnlocked(std::function<void(const std::string&, const std::string&)> listener) {
  unlocked_ = std::move(listener);
}

std::string GamesClient::PictureUrl(std::uint32_t account) const {
  return std::string(kScheme) + address_ + std::string(kPicturePath) + std::to_string(account);
}

std::optional<std::uint32_t> GamesClient::PictureAccount(std::string_view url) const {
  const std::string prefix = std::string(kScheme) + address_ + std::string(kPicturePath);
  if (!url.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = url.substr(prefix.size());
  std::uint32_t account = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), account);
  if (error != std::errc() || end != digits.data() + digits.size() || account == 0) return std::nullopt;
  return account;
}

void GamesClient::LoadPicture(std::uint32_t account, std::function<void(bool, std::vector<std::uint8_t>)> done) {
  Call(games::LoadPicture{0, account}, [done = std::move(done)](const Reply* reply) {
    const auto* m = Accepted<Picture>(reply);
    done(m != nullptr, m ? m->png : std::vector<std::uint8_t>{});
  });
}

void GamesClient::ConnectionLost() {
  // Idle comes first: a pending sign-in answer ends in FinishSignIn, which keeps that state, and a
  // Call made by any answer fails through Later instead of being sent.
  state_ = State::Idle;
  user_ = {};
  std::map<std::uint32_t, Answer> pending;
  // Answers may lead to new calls, so they are walked in a map that no longer belongs to the
  // client.
  pending.swap(pending_);
  for (auto& [number, answer] : pending) answer(nullptr);
  // Needed when the connection fails while still opening: no sign-in request is pending then, yet
  // callbacks wait. Otherwise the list is usually empty by now.
  FinishSignIn(false);
}

void GamesClient::DeliverIncoming() {
  if (state_ != State::Idle) {
    events_.clear();
    transport_->Poll(clock_.unscaledTime, events_);
    for (rooms::TransportEvent& e : events_) {
      // An earlier event of this batch may have ended the connection, and the rest came from it.
      if (state_ == State::Idle) break;
      switch (e.kind) {
        case rooms::TransportEvent::Kind::Connected:
          if (state_ == State::Connecting) SendSignIn();
          break;
        case rooms::TransportEvent::Kind::Received: {
          Reply reply;
          if (!Decode(e.bytes, reply)) {
            // A service that speaks nonsense is not one to stay connected to.
            transport_->Close();
            ConnectionLost();
            break;
          }
          const auto it = pending_.find(RequestNumber(reply));
          // No answer is waiting, as for the reply to a SignOut, which is sent without one.
          if (it == pending_.end()) break;
          Answer answer = std::move(it->second);
          // Erased before the call, because the answer may send a new request and so change
          // pending_.
          pending_.erase(it);
          answer(&reply);
          break;
        }
        case rooms::TransportEvent::Kind::Disconnected: ConnectionLost(); break;
      }
    }
  }
  std::vector<std::function<void()>> later;
  // Runs even when Idle, so failures are still reported. Work queued by these callbacks goes into
  // the emptied list and waits for the next call.
  later.swap(later_);
  for (auto& work : later) work();
}

}  // namespace chicane::games
