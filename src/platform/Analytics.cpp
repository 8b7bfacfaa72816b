/*
 * Tallies one event name by scanning the whole record on each call.
 */
#include "platform/Analytics.h"

#include <algorithm>

namespace chicane {

int Analytics::Count(std::string_view eventName) const {
  return static_cast<int>(std::count(events_.begin(), events_.end(), eventName));
}

}  // namespace chicane
