#include "social/Odometer.h"

#include "platform/Runtime.h"
#include "platform/VehicleController.h"
#include "progress/SecureValues.h"
#include "progress/ValueText.h"

namespace chicane {
namespace {
constexpr float kSaveInterval = 10;            // seconds of scaled time between saves
constexpr float kUnitsPerMetre = 1.0f / 100;   // odometer units are 100 m
}  // namespace

float Odometer::StepDistance(float metresPerSecond, float stepSeconds, float timeScale) {
  return metresPerSecond * timeScale * stepSeconds * kUnitsPerMetre;
}

void Odometer::StartOdometer() {
  VehicleController* vehicle = GetComponent<VehicleController>();
  if (!vehicle) return;
  odometer = SecureValues::Of(runtime()).GetMileage();
  vehicle->OnEngineStep(*this, [this](VehicleController&, float metresPerSecond) {
    const FrameClock& clock = runtime().time();
    odometer += StepDistance(metresPerSecond, clock.fixedDeltaTime, clock.timeScale);
  });
  StartRoutine(SavingMileage());
}

Routine Odometer::SavingMileage() {
  for (;;) {
    co_await WaitSeconds{kSaveInterval};
    SecureValues::Of(runtime()).SetMileage(FormatFloat(odometer));
  }
}

}  // namespace chicane
