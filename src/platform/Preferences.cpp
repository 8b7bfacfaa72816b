/*
 * Nested batches share one depth count: the outermost begins, then commits or undoes for all.
 */
#include "platform/Preferences.h"

#include <exception>

namespace chicane {

Preferences::Batch::Batch(Preferences& prefs) : prefs_(prefs), exceptionsAtStart_(std::uncaught_exceptions()) {
  if (prefs_.batchDepth_ == 0) {
    prefs_.BeginBatch();
    prefs_.batchFailed_ = false;
  }
  ++prefs_.batchDepth_;
}

Preferences::Batch::~Batch() noexcept(false) {
  // Comparing counts, not testing for any exception, lets a batch opened during an earlier
  // unwinding still commit.
  if (std::uncaught_exceptions() > exceptionsAtStart_) prefs_.batchFailed_ = true;
  if (--prefs_.batchDepth_ > 0) return;
  if (prefs_.batchFailed_) prefs_.UndoBatch();
  else prefs_.CommitBatch();
}

}  // namespace chicane
