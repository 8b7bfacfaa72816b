#pragma once
// The distance the local player's car has driven over all races and free rides, in units of
// 100 m (10 units = 1 km). It sits beside the car's vehicle controller and advances inside
// the controller's engine computation, once per physics step; it is loaded from the stored
// mileage when started and written back every ten seconds while the car lives. Only the car
// that StartOdometer is called on counts, so remote cars and bots store nothing.

#include "platform/FieldSchema.h"
#include "race/MileageCounter.h"

namespace chicane {

class VehicleController;

class Odometer : public MileageCounter {
 public:
  float odometer = 0;  // units of 100 m

  // Loads the stored mileage, starts counting and the ten-second save.
  void StartOdometer() override;

  // The distance in odometer units that `metresPerSecond` covers in one physics step of
  // `stepSeconds`. Steps run on the scaled clock, so a slowed game runs fewer of them and
  // the time scale must not be counted a second time here.
  [[nodiscard]] static float StepDistance(float metresPerSecond, float stepSeconds);

  static void Fields(auto& f) { f.Field("odometer", &Odometer::odometer); }

 private:
  Routine SavingMileage();
};

}  // namespace chicane
