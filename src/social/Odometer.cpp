/*
 * Two activities share the odometer field: a callback on the vehicle's engine step adds distance
 * to it, and a routine saves it and reports it as a score.
 */
#include "social/Odometer.h"

#include "platform/Runtime.h"
#include "platform/SocialBehaviour.h"
#include "platform/SocialIds.h"
#include "platform/VehicleController.h"
#include "progress/SecureValues.h"
#include "progress/ValueText.h"

namespace chicane {
namespace {
constexpr float kSaveInterval = 10;            // seconds of scaled time between saves
constexpr float kUnitsPerMetre = 1.0f / 100;   // odometer units are 100 m
}  // namespace

float Odometer::StepDistance(float metresPerSecond, float stepSeconds) {
  // For example, 20 m/s over a step of 0.02 s is 0.4 m, or 0.004 units.
  return metresPerSecond * stepSeconds * kUnitsPerMetre;
}

void Odometer::StartOdometer() {
  VehicleController* vehicle = GetComponent<VehicleController>();
  // Without a vehicle controller nothing starts, so the stored mileage is left alone.
  if (!vehicle) return;
  // Loaded before the callback is registered, so that steps add to the stored total and do not
  // start from 0.
  odometer = SecureValues::Of(runtime()).GetMileage();
  vehicle->OnEngineStep(*this, [this](VehicleController&, float metresPerSecond) {
    odometer += StepDistance(metresPerSecond, runtime().time().fixedDeltaTime);
  });
  StartRoutine(SavingMileage());
}

Routine Odometer::SavingMileage() {
  for (;;) {
    // The wait comes first, so the mileage just loaded is not written straight back.
    co_await WaitSeconds{kSaveInterval};
    SecureValues::Of(runtime()).SetMileage(FormatFloat(odometer));
    if (SocialBehaviour* social = SocialBehaviour::Instance(runtime())) {
      social->ReportScore(SocialIds::leaderboard_total_mileage, odometer);
      if (odometer >= 10 && odometer < 11) social->UnlockAchievement(SocialIds::achievement_drive_1_km);
      if (odometer >= 100 && odometer < 110) social->UnlockAchievement(SocialIds::achievement_drive_10_km);
      if (odometer >= 1000 && odometer < 1010) social->UnlockAchievement(SocialIds::achievement_drive_100_km);
    }
  }
}

}  // namespace chicane
