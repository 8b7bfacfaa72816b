#pragma once
// Runs the routines of one scene. A routine runs at once up to its first wait when it is
// started, then resumes in frame step 4 whenever its wait is over.

#include <cstdint>
#include <vector>

#include "platform/FrameClock.h"
#include "platform/Routine.h"

namespace chicane {

class Component;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}

  void Start(const Component& owner, Routine routine);
  // Frame step 4: resumes every routine whose wait is over.
  void ResumeDue();
  // Ends every routine of `owner`; safe while routines run.
  void StopOwnedBy(const Component& owner);

  [[nodiscard]] std::size_t Running() const;

 private:
  struct Entry {
    const Component* owner;
    Routine routine;
    double resumeAt = 0;           // scaled time, for Seconds
    std::int64_t resumeFrame = 0;  // first frame in which it may resume
    bool stopped = false;
  };
  void Arm(Entry& e) const;
  [[nodiscard]] bool Due(const Entry& e) const;

  const FrameClock& clock_;
  std::vector<Entry> entries_;
  bool resuming_ = false;
};

}  // namespace chicane
