/*
 * Builds the parts of the progress store for one runtime and hands them to its services, from
 * which Of fetches them again.
 */
#include "progress/ProgressContext.h"

#include "platform/Runtime.h"

namespace chicane {

// Members are built in the order the header declares them. The parameters are moved from first, so
// the later members must read settings_ and *clock_; secureValues_ is handed aes_, settings_ and
// the clock, so it comes last.
ProgressContext::ProgressContext(Preferences& prefs, Analytics& analytics, ProgressSettings settings,
                                 std::unique_ptr<LocalClock> clock)
    : settings_(std::move(settings)),
      clock_(std::move(clock)),
      aes_(settings_.saltKey, settings_.viKey, settings_.keepDerivedKeys),
      utilities_(settings_.randomString, settings_.moneyVerifyField),
      secureValues_(prefs, analytics, aes_, settings_, *clock_) {}

ProgressContext& ProgressContext::Of(Runtime& runtime) { return runtime.services().Get<ProgressContext>(); }

ProgressContext& ProgressContext::Install(Runtime& runtime, ProgressSettings settings,
                                          std::unique_ptr<LocalClock> clock) {
  return runtime.services().Keep(std::make_unique<ProgressContext>(runtime.prefs(), runtime.analytics(),
                                                                   std::move(settings), std::move(clock)));
}

}  // namespace chicane
