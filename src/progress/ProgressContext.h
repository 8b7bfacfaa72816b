#pragma once
// Everything of the progress store that one Device holds: its settings, its local clock,
// the cipher with its kept keys, the digest and the secure values over the Device's
// preferences. The Device's set-up installs it with the settings and the local clock of that
// Device; a Device whose set-up installed none is a programming error.

#include <memory>

#include "progress/AES.h"
#include "progress/LocalClock.h"
#include "progress/ProgressSettings.h"
#include "progress/SecureValues.h"
#include "progress/Utilities.h"

namespace chicane {

class Analytics;
class Preferences;
class Runtime;

class ProgressContext {
 public:
  ProgressContext(Preferences& prefs, Analytics& analytics, ProgressSettings settings,
                  std::unique_ptr<LocalClock> clock);
  ProgressContext(const ProgressContext&) = delete;
  ProgressContext& operator=(const ProgressContext&) = delete;

  [[nodiscard]] static ProgressContext& Of(Runtime& runtime);
  // Replaces the Device's context; call before any component of the Device uses it.
  static ProgressContext& Install(Runtime& runtime, ProgressSettings settings, std::unique_ptr<LocalClock> clock);

  [[nodiscard]] const ProgressSettings& settings() const { return settings_; }
  [[nodiscard]] const LocalClock& clock() const { return *clock_; }
  [[nodiscard]] AES& aes() { return aes_; }
  [[nodiscard]] Utilities& utilities() { return utilities_; }
  [[nodiscard]] SecureValues& secureValues() { return secureValues_; }

 private:
  ProgressSettings settings_;
  std::unique_ptr<LocalClock> clock_;
  AES aes_;
  Utilities utilities_;
  SecureValues secureValues_;
};

}  // namespace chicane
