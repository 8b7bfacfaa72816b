#pragma once
// A checkpoint ring built in code on one Device, and a stand-in for the scene's race manager
// that gives the trackers their lap count.

#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/Scene.h"
#include "race/Checkpoint.h"
#include "race/RaceLapSource.h"

namespace chicane::test {

class LapSource : public Component, public RaceLapSource {
 public:
  std::int32_t laps = 2;
  [[nodiscard]] std::int32_t TotalLaps() const override { return laps; }
};

// Trigger boxes "Checkpoint1" … at `positions`, linked in that order into a closed ring; the
// one at `startFinish` is the start/finish line.
inline std::vector<Checkpoint*> BuildRing(Scene& scene, const std::vector<Vector3>& positions,
                                          std::size_t startFinish, Vector3 size = {8, 8, 8}) {
  std::vector<Checkpoint*> ring;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    GameObject& object = scene.CreateObject("Checkpoint" + std::to_string(i + 1));
    object.transform().SetPosition(positions[i]);
    auto& collider = object.AddComponent<Collider>();
    collider.size = size;
    collider.isTrigger = true;
    ring.push_back(&object.AddComponent<Checkpoint>());
  }
  for (std::size_t i = 0; i < ring.size(); ++i) {
    ring[i]->next = ring[(i + 1) % ring.size()];
    ring[i]->isStartFinish = i == startFinish;
  }
  return ring;
}

// The car's collider entering the checkpoint's trigger volume.
inline void Pass(GameObject& car, Checkpoint& checkpoint) {
  car.NotifyTriggerEnter(*checkpoint.GetComponent<Collider>());
}

}  // namespace chicane::test
