#pragma once
// The operating system's local time, in the time zone the process runs in.

#include "progress/LocalClock.h"

namespace chicane {

class SystemLocalClock final : public LocalClock {
 public:
  [[nodiscard]] LocalDateTime Now() const override;
};

}  // namespace chicane
