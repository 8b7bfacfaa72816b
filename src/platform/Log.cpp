#include "platform/Log.h"

#include <algorithm>

namespace chicane {

void Log::Write(std::string line) {
  if (echo_) echo_(line);
  lines_.push_back(std::move(line));
  // Trimmed in batches, so that a write costs the same on average however full the log is.
  if (lines_.size() >= 2 * kKeptLines) lines_.erase(lines_.begin(), lines_.end() - kKeptLines);
}

bool Log::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace chicane
