#include "PickupSpawn.h"

namespace chicane::trackgen {
namespace {
constexpr float kMarkerColor[3] = {0.2f, 0.8f, 0.9f};
constexpr const char* kPickups[] = {"Ammo", "Boost", "SlowOthers"};
}  // namespace

json PickupSpawn(const std::string& name, const std::string& path, Vector3 position, float yaw, int viewId) {
  json choices = json::array();
  json list = json::array();
  for (const char* pickup : kPickups) {
    choices.push_back({{"name", pickup}, {"template", std::string("Collectable/") + pickup}});
    list.push_back(path + "/Choices/" + pickup);
  }
  json spawn = {{"name", name}, {"position", Vec(position)}, {"rotation", Turned(yaw)}};
  spawn["components"] = json::array({{{"type", "NetworkView"}, {"fields", {{"viewId", viewId}}}},
                                     {{"type", "CollectableSpawn"}, {"fields", {{"collectables", list}}}}});
  Shown(spawn, kMarkerColor, {0, 0.05f, 0}, {2, 0.1f, 2});
  spawn["children"] = json::array({{{"name", "Choices"}, {"active", false}, {"children", choices}}});
  return spawn;
}

}  // namespace chicane::trackgen
