#pragma once
// This device's own car and the weapon HUD of the scene, as the scene's manager holds them.
// A scene without such a manager (or before it has made the car) gives none, and whatever
// needs them does nothing.

namespace chicane {

class GameObject;
class Image;
class Runtime;
class TextLabel;

struct LocalCar {
  GameObject* car = nullptr;
  Image* weaponImageGUI = nullptr;
  TextLabel* weaponTextGUI = nullptr;

  [[nodiscard]] static LocalCar Of(Runtime& runtime);
};

}  // namespace chicane
