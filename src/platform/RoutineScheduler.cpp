#include "platform/RoutineScheduler.h"

#include <algorithm>

namespace chicane {

void RoutineScheduler::Start(const Component& owner, Routine routine) {
  routine.Resume();
  if (routine.Done()) return;
  Entry e{&owner, std::move(routine)};
  Arm(e);
  entries_.push_back(std::move(e));
}

void RoutineScheduler::Arm(Entry& e) const {
  // Every wait lasts at least until the next frame, so a routine never runs twice in one frame.
  e.resumeFrame = clock_.frameCount + 1;
  const RoutineWait& w = e.routine.Wait();
  if (w.kind == RoutineWait::Kind::Seconds) e.resumeAt = clock_.time + w.seconds;
}

bool RoutineScheduler::Due(const Entry& e) const {
  if (e.stopped || clock_.frameCount < e.resumeFrame) return false;
  const RoutineWait& w = e.routine.Wait();
  switch (w.kind) {
    case RoutineWait::Kind::Frame: return true;
    case RoutineWait::Kind::Seconds: return clock_.time >= e.resumeAt;
    case RoutineWait::Kind::Until: return !w.condition || w.condition();
  }
  return true;
}

void RoutineScheduler::ResumeDue() {
  resuming_ = true;
  // Routines started while resuming are appended and wait for the next frame anyway.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!Due(entries_[i])) continue;
    // Resuming may start routines and so reallocate: take the routine out while it runs.
    Routine r = std::move(entries_[i].routine);
    r.Resume();
    Entry& e = entries_[i];
    e.routine = std::move(r);
    if (e.routine.Done()) e.stopped = true;
    else if (!e.stopped) Arm(e);
  }
  resuming_ = false;
  std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
  for (Entry& e : entries_) {
    if (e.owner == &owner) e.stopped = true;
  }
  if (!resuming_) std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

std::size_t RoutineScheduler::Running() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace chicane
