#pragma once
// Ad network A as the game uses it: named placements that the game loads explicitly and
// shows by name. Every notification reaches the listener on the main thread, on a frame after
// the call that caused it, never inside that call.

#include <cstdint>
#include <string>
#include <string_view>

namespace chicane {

// Why network A could not initialise, load or show.
enum class AdNetworkAError : std::uint8_t {
  InternalError,   // the network failed on its side
  NoFill,          // the network had no advert for the placement
  NotInitialized,  // asked before initialisation completed
  NotReady,        // shown before the placement loaded
  InvalidArgument, // an unknown placement or an empty project identifier
};

[[nodiscard]] std::string_view Name(AdNetworkAError error);

// How far the player watched a shown placement.
enum class ShowCompletionState : std::uint8_t {
  Skipped,    // closed before its end
  Completed,  // watched to the end
  Unknown,    // ended without the network knowing which
};

[[nodiscard]] std::string_view Name(ShowCompletionState state);

class AdNetworkAListener {
 public:
  virtual ~AdNetworkAListener() = default;

  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdNetworkAError error, std::string_view message) = 0;
  virtual void OnPlacementLoaded(std::string_view placementId) = 0;
  virtual void OnPlacementFailedToLoad(std::string_view placementId, AdNetworkAError error,
                                       std::string_view message) = 0;
  virtual void OnShowFailure(std::string_view placementId, AdNetworkAError error, std::string_view message) = 0;
  virtual void OnShowStart(std::string_view placementId) = 0;
  virtual void OnShowClick(std::string_view placementId) = 0;
  virtual void OnShowComplete(std::string_view placementId, ShowCompletionState state) = 0;
};

class AdNetworkA {
 public:
  virtual ~AdNetworkA() = default;

  // Initialisation, load and show notifications all go to `listener` (the show listener given
  // with a show gets the show's). Test mode serves marked test adverts.
  virtual void Initialize(std::string_view projectId, bool testMode, AdNetworkAListener& listener) = 0;
  virtual void Load(std::string_view placementId) = 0;
  virtual void Show(std::string_view placementId, AdNetworkAListener& listener) = 0;
  // No notification reaches `listener` after this; a listener that ends calls it first.
  virtual void Forget(AdNetworkAListener& listener) = 0;
};

}  // namespace chicane
