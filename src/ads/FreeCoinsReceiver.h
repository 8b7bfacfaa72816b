#pragma once
// What the scheduler pays a rewarded video through: the garage controller of the current
// scene, found by this type. The garage implements it, so the garage may call the scheduler
// without the scheduler depending on the garage.

namespace chicane {

class FreeCoinsReceiver {
 public:
  virtual ~FreeCoinsReceiver() = default;
  virtual void FreeCoinsReward() = 0;
};

}  // namespace chicane
