#pragma once
// What the race asks of the name plate over a car. The plate belongs to the social services,
// which build on the race (it reads the car's tracker and driver), so the race reaches it
// through this interface and never includes the social folder.

#include <string>

#include "platform/Component.h"

namespace chicane {

class CarNamePlate : public Component {
 public:
  // Initialises the plate of this car on every device, this one included.
  virtual void InitAvatar(bool bot) = 0;
  // The driver name the plate shows: a drawn bot name for bots; empty before initialisation.
  [[nodiscard]] virtual std::string ShownName() const = 0;
};

}  // namespace chicane
