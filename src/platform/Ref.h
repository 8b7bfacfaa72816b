#pragma once
// A reference to a scene object or component that knows whether its target still lives.
// Game code keeps Ref where the target can end before the holder (a car of a player who
// left, an entry of a list that is rebuilt); a plain pointer is enough for parts of the
// same object or template, which end together.

#include <memory>

namespace chicane {

// Base of everything a Ref can point at: carries the token whose expiry marks the end.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  [[nodiscard]] std::weak_ptr<const void> Token() const { return token_; }

 private:
  std::shared_ptr<const void> token_ = std::make_shared<char>();
};

template <typename T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(T* target) : target_(target) {  // NOLINT: converting from a pointer is the point
    if (target) token_ = target->Token();
  }

  // The target, or nullptr once it has ended.
  [[nodiscard]] T* get() const { return token_.expired() ? nullptr : target_; }
  [[nodiscard]] T* operator->() const { return get(); }
  [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace chicane
