/*
 * Runs one endless routine, begun in Start, that switches the lamp's children and leaves the node
 * holding the routine active.
 */
#include "handling/BrokenLamp.h"

#include "platform/DeviceRandom.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Transform.h"

namespace chicane {

namespace {
constexpr float kLongestFlicker = 0.2f;  // seconds of each quick off or on
constexpr float kShortestLit = 1;        // seconds the lamp then stays on
constexpr float kLongestLit = 5;
}  // namespace

void BrokenLamp::Start() { StartRoutine(Flicker()); }

Routine BrokenLamp::Flicker() {
  DeviceRandom& random = DeviceRandom::Of(runtime());
  for (;;) {
    SetLit(false);
    co_await WaitSeconds{random.Uniform(0, kLongestFlicker)};
    SetLit(true);
    co_await WaitSeconds{random.Uniform(0, kLongestFlicker)};
    SetLit(false);
    co_await WaitSeconds{random.Uniform(0, kLongestFlicker)};
    SetLit(true);
    // In one round the lamp is dark for at most 2 × 0.2 = 0.4 s and then lit for at least 1 s.
    co_await WaitSeconds{random.Uniform(kShortestLit, kLongestLit)};
  }
}

// Sets only the direct children's own flags; deeper nodes go dark with their parents.
void BrokenLamp::SetLit(bool lit) {
  for (Transform* child : transform().children()) child->gameObject().SetActive(lit);
}

}  // namespace chicane
