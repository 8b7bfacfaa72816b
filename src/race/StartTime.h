#pragma once
// The rules of the race start on a device: which start times it counts down to, and what
// the countdown shows.

#include <cstdint>

namespace chicane {

inline constexpr double kStartSlackSeconds = 30.0;

// Whether a race start received from the master is a moment on the shared clock that this
// device can count down to: finite, and no further from `now` than the countdown plus the
// slack that the devices' clock estimates and a late delivery need. Anything else (a NaN, a
// start a year away) would show junk digits or never start the race.
[[nodiscard]] bool IsPlausibleStart(double start, double now, double countdownSeconds);

// The countdown digit shown while the race start is `secondsLeft` away: the whole seconds
// left plus one. It reads 4, 3, 2, 1 as the start comes; only at exactly 4 s left, the
// instant the master sends the start time, is it 5.
[[nodiscard]] std::int32_t CountdownDigit(double secondsLeft);

}  // namespace chicane
