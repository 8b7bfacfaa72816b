/*
 * Turns the network's error and completion codes into fixed upper-case names; the views point at
 * string literals, so they stay valid for the whole run.
 */
#include "platform/AdNetworkA.h"

namespace chicane {

std::string_view Name(AdNetworkAError error) {
  switch (error) {
    case AdNetworkAError::InternalError: return "INTERNAL_ERROR";
    case AdNetworkAError::NoFill: return "NO_FILL";
    case AdNetworkAError::NotInitialized: return "NOT_INITIALIZED";
    case AdNetworkAError::NotReady: return "NOT_READY";
    case AdNetworkAError::InvalidArgument: return "INVALID_ARGUMENT";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UNKNOWN";
}

std::string_view Name(ShowCompletionState state) {
  switch (state) {
    case ShowCompletionState::Skipped: return "SKIPPED";
    case ShowCompletionState::Completed: return "COMPLETED";
    case ShowCompletionState::Unknown: return "UNKNOWN";
  }
  return "UNKNOWN";
}

}  // namespace chicane
