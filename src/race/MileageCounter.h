#pragma once
// What the race asks of the odometer on a car: the race manager starts it on the local
// player's car alone. The odometer belongs to the social services, which build on the race,
// so the race reaches it through this interface and never includes the social folder.

#include "platform/Component.h"

namespace chicane {

class MileageCounter : public Component {
 public:
  // Loads the stored mileage, starts counting and the periodic save.
  virtual void StartOdometer() = 0;
};

}  // namespace chicane
