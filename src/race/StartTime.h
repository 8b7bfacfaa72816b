#pragma once
// Whether a race start received from the master is a moment on the shared clock that this
// device can count down to: finite, and no further from `now` than the countdown plus the
// slack that the devices' clock estimates and a late delivery need. Anything else (a NaN, a
// start a year away) would show junk digits or never start the race.

namespace chicane {

inline constexpr double kStartSlackSeconds = 30.0;

[[nodiscard]] bool IsPlausibleStart(double start, double now, double countdownSeconds);

}  // namespace chicane
