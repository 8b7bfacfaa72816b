#pragma once
// The games service as a Device reaches it: one connection, local or remote, over which the
// client signs in with the token its profile keeps (a first sign-in gets one and stores it),
// sends reports and loads screens and pictures. Replies are handled at the start of a frame,
// and every completion runs there; one asked for while signed out completes, as failed, at
// the next frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DeviceSystem.h"
#include "platform/GamesService.h"
#include "platform/Preferences.h"
#include "platform/FrameClock.h"
#include "rooms/ClientTransport.h"
#include "services/GamesProtocol.h"

namespace chicane::games {

class GamesClient final : public GamesService, public DeviceSystem {
 public:
  // `address` names the service: "local", or the HOST:PORT the transport connects to.
  GamesClient(std::unique_ptr<rooms::ClientTransport> transport, std::string address, Preferences& prefs,
              const FrameClock& clock);
  ~GamesClient() override;

  // GamesService
  void SignIn(std::string_view wantedName, Done done) override;
  [[nodiscard]] bool IsSignedIn() const override { return state_ == State::SignedIn; }
  [[nodiscard]] const GamesUser& LocalUser() const override { return user_; }
  void SignOut() override;
  void ReportScore(std::int64_t score, std::string_view board, Done done) override;
  void ReportProgress(std::string_view achievement, double percent, Done done) override;
  void IncrementAchievement(std::string_view achievement, std::int32_t steps, Done done) override;
  void LoadScores(std::string_view board, std::int32_t top,
                  std::function<void(bool ok, std::vector<GamesScore>)> done) override;
  void LoadAchievements(std::function<void(bool ok, std::vector<GamesAchievement>)> done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI(std::string_view board) override;
  void ShowLeaderboardsUI() override;
  [[nodiscard]] const GamesScreen* screen() const override { return screen_ ? &*screen_ : nullptr; }
  void OnUnlocked(std::function<void(const std::string& id, const std::string& name)> listener) override;

  // DeviceSystem
  void DeliverIncoming() override;

  [[nodiscard]] const std::string& address() const { return address_; }
  // The address of an account's picture at this service, and the account of such an address;
  // an address of any other service names nothing.
  [[nodiscard]] std::string PictureUrl(std::uint32_t account) const;
  [[nodiscard]] std::optional<std::uint32_t> PictureAccount(std::string_view url) const;
  // The PNG of an account's picture. Needs a connection, not a sign-in: pictures are public.
  void LoadPicture(std::uint32_t account, std::function<void(bool ok, std::vector<std::uint8_t> png)> done);

 private:
  enum class State : std::uint8_t {
    Idle = 0,        // no connection
    Connecting = 1,  // the transport is opening; a sign-in waits for it
    SigningIn = 2,   // the sign-in request is out
    Connected = 3,   // connected, not signed in (signed out, or the sign-in was refused)
    SignedIn = 4,
  };
  using Answer = std::function<void(const Reply* reply)>;  // null: no reply will come

  void Call(Request request, Answer answer);
  // A request that moves an achievement on, telling the unlock listener when it unlocks.
  void Advance(Request request, std::string_view achievement, Done done);
  void SendSignIn();
  void SignedInAs(const SignedIn& reply);
  void FinishSignIn(bool ok);
  void ConnectionLost();
  void Later(std::function<void()> work);

  std::unique_ptr<rooms::ClientTransport> transport_;
  std::string address_;
  Preferences& prefs_;
  const FrameClock& clock_;
  State state_ = State::Idle;
  GamesUser user_;
  std::string wantedName_;
  bool retriedWithoutToken_ = false;
  std::vector<Done> signInWaiters_;
  std::uint32_t nextRequest_ = 1;
  std::map<std::uint32_t, Answer> pending_;
  std::vector<std::function<void()>> later_;
  std::optional<GamesScreen> screen_;
  std::function<void(const std::string&, const std::string&)> unlocked_;
  std::vector<rooms::TransportEvent> events_;
};

}  // namespace chicane::games
