#pragma once
// The per-Device home of what game code calls static: a race manager's `instance`, the ads
// scheduler's `Instance` and the like. One slot per type; a slot empties by itself when its
// component ends, so "is it alive" is a null test.

#include <any>
#include <typeindex>
#include <unordered_map>

#include "platform/Ref.h"

namespace chicane {

class Singletons {
 public:
  template <typename T>
  [[nodiscard]] T* Get() const {
    const auto it = slots_.find(typeid(T));
    return it == slots_.end() ? nullptr : std::any_cast<const Ref<T>&>(it->second).get();
  }
  template <typename T>
  void Set(T* value) {
    slots_[typeid(T)] = Ref<T>(value);
  }

 private:
  std::unordered_map<std::type_index, std::any> slots_;
};

}  // namespace chicane
