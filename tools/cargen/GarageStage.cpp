#include "GarageStage.h"

#include <string>

#include "ContentJson.h"
#include "platform/Math.h"

namespace chicane::cargen {

namespace {

const Color kSteel{0.55f, 0.57f, 0.6f, 1};
const Color kLampGlow{1, 0.92f, 0.7f, 1};
const Color kConcrete{0.46f, 0.47f, 0.5f, 1};
const Color kPlaster{0.8f, 0.77f, 0.72f, 1};
const Color kWood{0.5f, 0.34f, 0.2f, 1};

// The workshop's inside, in metres: wider than the orbit camera's farthest reach round the
// car, so that the camera never passes through a wall.
constexpr float kRoomHalf = 10.8f, kWallHeight = 4.5f, kWallThickness = 0.3f;
// The door in the front wall, towards the turbine outside.
constexpr float kDoorLeft = 2, kDoorRight = 8, kDoorHeight = 3.5f;
// The bench stands against the left wall, out of the camera's way, and the lamp hangs over it.
constexpr Vector3 kBench{-10.2f, 0.45f, 2};

json Painted(const std::string& material, const Color& color, Form form, const Vector3& size) {
  return json::array({Renderer(material, {{"_Color", Rgba(color)}}), Shape(form, {}, size)});
}

json OrbitCamera() {
  json camera = Object("GarageCamera", {0, 2.2f, -6},
                       json::array({{{"type", "Camera"}},
                                    {{"type", "MouseOrbitImproved"},
                                     {"fields",
                                      {{"target", "CarSpot"},
                                       {"distance", 6},
                                       {"minDistance", 4},
                                       {"maxDistance", 9},
                                       {"pinchSpeed", 0.2},
                                       {"xSpeed", 20},
                                       {"yMinLimit", 5},
                                       {"yMaxLimit", 40}}}}}));
  // Looking down at the car by 15°: the orbit starts from the pitch and yaw it is modelled with.
  camera["rotation"] = json::array({15, 0, 0});
  return camera;
}

json Turbine() {
  json blades = json::array();
  for (int k = 0; k < 3; ++k) {
    json blade = Object("Blade" + std::to_string(k), {}, Painted("Garage/Steel", kSteel, kBox, {0.3f, 4, 0.08f}));
    blade["rotation"] = json::array({0, 0, 120 * k});  // three blades, 120° apart
    blades.push_back(std::move(blade));
  }
  json rotor = Object("Rotor", {0, 8, -0.4f}, json::array({{{"type", "Spinner"}}}), std::move(blades));
  return Object("Turbine", {14, 0, 24}, Painted("Garage/Steel", kSteel, kCylinder, {0.5f, 16, 0.5f}),
                json::array({std::move(rotor)}));
}

json Wall(const std::string& name, const Vector3& centre, const Vector3& size) {
  return Object(name, centre, Painted("Garage/Plaster", kPlaster, kBox, size));
}

// The floor the car stands on (its top is the ground, y = 0), the walls round it with a door
// to the yard, and the bench under the lamp.
json Workshop() {
  const float side = 2 * kRoomHalf + 2 * kWallThickness;
  const float wall = kRoomHalf + kWallThickness * 0.5f;
  const float halfHeight = kWallHeight * 0.5f;
  const float leftOfDoor = kDoorLeft + kRoomHalf + kWallThickness, rightOfDoor = kRoomHalf + kWallThickness - kDoorRight;
  json parts = json::array({
      Floor(side),
      Wall("BackWall", {0, halfHeight, -wall}, {side, kWallHeight, kWallThickness}),
      Wall("LeftWall", {-wall, halfHeight, 0}, {kWallThickness, kWallHeight, side}),
      Wall("RightWall", {wall, halfHeight, 0}, {kWallThickness, kWallHeight, side}),
      Wall("FrontWall", {kDoorLeft - leftOfDoor * 0.5f, halfHeight, wall}, {leftOfDoor, kWallHeight, kWallThickness}),
      Wall("DoorPost", {kDoorRight + rightOfDoor * 0.5f, halfHeight, wall}, {rightOfDoor, kWallHeight, kWallThickness}),
      Wall("Lintel", {(kDoorLeft + kDoorRight) * 0.5f, (kDoorHeight + kWallHeight) * 0.5f, wall},
           {kDoorRight - kDoorLeft, kWallHeight - kDoorHeight, kWallThickness}),
      Object("Bench", kBench, Painted("Garage/Wood", kWood, kBox, {0.9f, 0.9f, 2.4f})),
  });
  return Object("Workshop", {}, json::array(), std::move(parts));
}

json Lamp() {
  json bulbs = json::array({Object("Bulb", {}, Painted("Garage/LampGlow", kLampGlow, kBox, {1.6f, 0.08f, 0.2f})),
                            Object("Glow", {0, -0.1f, 0}, Painted("Garage/LampGlow", kLampGlow, kPlate, {1.8f, 0.02f, 0.4f}))});
  json lamp = Object("BrokenLamp", {kBench.x, 3.6f, kBench.z}, json::array({{{"type", "BrokenLamp"}}}), std::move(bulbs));
  lamp["rotation"] = json::array({0, 90, 0});  // along the bench
  return lamp;
}

}  // namespace

json Floor(float side) { return Object("Floor", {0, -0.1f, 0}, Painted("Garage/Concrete", kConcrete, kBox, {side, 0.2f, side})); }

json GarageStage() {
  return json::array({Object("CarSpot", {0, 0.6f, 0}), OrbitCamera(), Workshop(), Turbine(), Lamp()});
}

json GarageStageInterface() {
  json hint = Object("DragHint", {},
                     json::array({{{"type", "LayoutRect"}, {"fields", {{"anchoredPosition", {0, -260}}, {"sizeDelta", {420, 40}}}}},
                                  {{"type", "TextLabel"}, {"fields", {{"text", "Drag to look around the car"}}}},
                                  {{"type", "GuiDoFade"}}}));
  json arrow = Object("DriftingArrow", {},
                      json::array({{{"type", "LayoutRect"}, {"fields", {{"anchoredPosition", {330, 200}}, {"sizeDelta", {48, 48}}}}},
                                   {{"type", "Image"}, {"fields", {{"color", Rgba({1, 0.85f, 0.2f, 1})}}}},
                                   {{"type", "GuiDoMove"}}}));
  return json::array({std::move(hint), std::move(arrow)});
}

}  // namespace chicane::cargen
