#pragma once
// The name by which the combat lines call a car: the driver name on its plate (a bot's drawn
// name), else its driver's nickname, else the object's name.

#include <string>

namespace chicane {

class GameObject;

[[nodiscard]] std::string CarLabel(const GameObject& car);

}  // namespace chicane
