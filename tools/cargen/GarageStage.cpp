#include "GarageStage.h"

#include <string>

#include "ContentJson.h"
#include "platform/Math.h"

namespace chicane::cargen {

namespace {

const Color kSteel{0.55f, 0.57f, 0.6f, 1};
const Color kLampGlow{1, 0.92f, 0.7f, 1};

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

json Lamp() {
  json bulbs = json::array({Object("Bulb", {}, Painted("Garage/LampGlow", kLampGlow, kBox, {1.6f, 0.08f, 0.2f})),
                            Object("Glow", {0, -0.1f, 0}, Painted("Garage/LampGlow", kLampGlow, kPlate, {1.8f, 0.02f, 0.4f}))});
  return Object("BrokenLamp", {-3, 3.6f, 2}, json::array({{{"type", "BrokenLamp"}}}), std::move(bulbs));
}

}  // namespace

json GarageStage() {
  return json::array({Object("CarSpot", {0, 0.6f, 0}), OrbitCamera(), Turbine(), Lamp()});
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
