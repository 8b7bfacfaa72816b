/*
 * Subscribers live in a list that is never changed in place: a writer copies it, edits the copy
 * and swaps it in, while Raise walks the list it loaded.
 */
#include "social/AuthResultEvent.h"

#include <algorithm>

namespace chicane {

AuthResultEvent::Subscription AuthResultEvent::Subscribe(AuthResultDelegate subscriber) {
  const Subscription id = next_.fetch_add(1);
  std::shared_ptr<const List> old = list_.load();
  for (;;) {
    auto next = std::make_shared<List>(*old);
    // Copied, not moved, because a failed exchange needs the subscriber again.
    next->push_back({id, subscriber});
    // A failed exchange loads the current list into `old`, so the next round builds on it.
    if (list_.compare_exchange_weak(old, std::move(next))) return id;
  }
}

void AuthResultEvent::Unsubscribe(Subscription subscription) {
  std::shared_ptr<const List> old = list_.load();
  for (;;) {
    auto next = std::make_shared<List>(*old);
    std::erase_if(*next, [&](const Entry& e) { return e.id == subscription; });
    if (list_.compare_exchange_weak(old, std::move(next))) return;
  }
}

void AuthResultEvent::Raise(bool signedIn) const {
  const std::shared_ptr<const List> subscribers = list_.load();
  for (const Entry& e : *subscribers) e.call(signedIn);
}

bool AuthResultEvent::HasSubscribers() const { return !list_.load()->empty(); }

}  // namespace chicane
