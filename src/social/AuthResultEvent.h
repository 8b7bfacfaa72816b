#pragma once
// The games-service client's sign-in event: subscribers are called on the main thread with
// the result of every sign-in attempt. Subscribing and unsubscribing replace the whole list
// in one atomic exchange, so they may come from any thread while the event is raised.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace chicane {

class AuthResultEvent {
 public:
  using AuthResultDelegate = std::function<void(bool signedIn)>;
  using Subscription = std::uint64_t;

  Subscription Subscribe(AuthResultDelegate subscriber);
  void Unsubscribe(Subscription subscription);
  void Raise(bool signedIn) const;
  [[nodiscard]] bool HasSubscribers() const;

 private:
  struct Entry {
    Subscription id;
    AuthResultDelegate call;
  };
  using List = std::vector<Entry>;

  std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
  std::atomic<Subscription> next_{1};
};

}  // namespace chicane
