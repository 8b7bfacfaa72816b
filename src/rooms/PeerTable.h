#pragma once
// Values by connection, looked up for every message a server receives. One flat array of ids
// and value pointers, open addressing with linear probing: a look-up reads one slot and then
// the value, where a node-based map reads a bucket, the node before it and the node, each
// likely a cache miss among thousands of clients. Values stay where they were made while
// others come and go, so a reference to one stays good until it is erased itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "rooms/ServerOutput.h"

namespace chicane::rooms {

template <typename T>
class PeerTable {
 public:
  PeerTable() : slots_(kFirstSlots) {}

  [[nodiscard]] T* Find(PeerId id) {
    for (std::size_t i = Home(id);; i = Next(i)) {
      if (slots_[i].id == id) return slots_[i].value.get();
      if (slots_[i].id == kNoPeer) return nullptr;
    }
  }
  [[nodiscard]] const T* Find(PeerId id) const { return const_cast<PeerTable*>(this)->Find(id); }
  [[nodiscard]] bool Contains(PeerId id) const { return Find(id) != nullptr; }

  // The value of `id`, made when there is none; `id` is a connection, never kNoPeer.
  T& operator[](PeerId id) {
    if (T* found = Find(id)) return *found;
    if (2 * (size_ + 1) > slots_.size()) Grow();
    ++size_;
    return *Place(id, std::make_unique<T>());
  }

  // Forgets `id` and its value, if it has one.
  void Erase(PeerId id) {
    std::size_t hole = Home(id);
    while (slots_[hole].id != id) {
      if (slots_[hole].id == kNoPeer) return;
      hole = Next(hole);
    }
    slots_[hole] = Slot{};
    --size_;
    // Later entries of the same run move back into the hole unless their home lies after it,
    // so that no look-up stops at the hole before reaching them.
    for (std::size_t i = Next(hole); slots_[i].id != kNoPeer; i = Next(i)) {
      const std::size_t home = Home(slots_[i].id);
      const bool stays = hole < i ? hole < home && home <= i : hole < home || home <= i;
      if (stays) continue;
      slots_[hole] = std::move(slots_[i]);
      slots_[i] = Slot{};
      hole = i;
    }
  }

  [[nodiscard]] std::size_t Size() const { return size_; }

  // Calls `visit(id, value)` for every entry, in no particular order; the table must not
  // change meanwhile.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Slot& slot : slots_)
      if (slot.id != kNoPeer) visit(slot.id, static_cast<const T&>(*slot.value));
  }

 private:
  struct Slot {
    PeerId id = kNoPeer;  // kNoPeer: free
    std::unique_ptr<T> value;
  };
  static constexpr std::size_t kFirstSlots = 16;  // a power of two, as every size after

  // Fibonacci hashing: transports number their connections in ways (a serial, a slot under a
  // serial) whose low bits alone would crowd some slots.
  [[nodiscard]] std::size_t Home(PeerId id) const {
    return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  [[nodiscard]] std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  T* Place(PeerId id, std::unique_ptr<T> value) {
    std::size_t i = Home(id);
    while (slots_[i].id != kNoPeer) i = Next(i);
    slots_[i] = Slot{id, std::move(value)};
    return slots_[i].value.get();
  }

  void Grow() {
    std::vector<Slot> old(2 * slots_.size());
    old.swap(slots_);
    --shift_;
    for (Slot& slot : old)
      if (slot.id != kNoPeer) Place(slot.id, std::move(slot.value));
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  int shift_ = 60;  // 64 less log2 of the slots
};

}  // namespace chicane::rooms
