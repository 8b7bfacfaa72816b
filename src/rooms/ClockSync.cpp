#include "rooms/ClockSync.h"

#include <algorithm>

namespace chicane::rooms {

void ClockSync::AddSample(double sentAt, double serverTime, double receivedAt) {
  const double roundTrip = receivedAt - sentAt;
  // A pong for a ping of another connection, or a clock that went back, says nothing.
  if (roundTrip < 0) return;
  samples_.push_back({roundTrip, serverTime + roundTrip / 2 - receivedAt});
  if (samples_.size() > kSamples) samples_.pop_front();
}

const ClockSync::Sample* ClockSync::Best() const {
  if (samples_.empty()) return nullptr;
  return &*std::min_element(samples_.begin(), samples_.end(),
                            [](const Sample& a, const Sample& b) { return a.roundTrip < b.roundTrip; });
}

double ClockSync::Offset() const {
  const Sample* best = Best();
  return best ? best->offset : 0;
}

double ClockSync::RoundTrip() const {
  const Sample* best = Best();
  return best ? best->roundTrip : 0;
}

}  // namespace chicane::rooms
