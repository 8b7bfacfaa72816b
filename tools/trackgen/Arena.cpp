#include "Arena.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentJson.h"
#include "PickupSpawn.h"
#include "TrackContent.h"
#include "TrackLine.h"

namespace chicane::trackgen {
namespace {

constexpr float kHalfSize = 90;       // metres from the middle to each wall's face
constexpr float kArenaWallThickness = 1;   // metres
constexpr float kArenaWallHeight = 2;      // metres
constexpr float kBlockSize = 24;      // metres, the square block in the middle
constexpr float kBlockHeight = 3;     // metres
constexpr float kRouteRadius = 58;    // metres from the middle to the route's corners
constexpr float kRouteClearance = 14; // metres the route keeps free on either side
constexpr int kPickupSpawns = 8;      // evenly along the route
constexpr float kPickupHeight = 0.8f; // metres above the ground
constexpr int kArenaFirstSpawnViewId = 21;  // after the race manager's

constexpr float kArenaGroundColor[3] = {0.45f, 0.42f, 0.36f};
constexpr float kArenaWallColor[3] = {0.75f, 0.3f, 0.2f};
constexpr float kBlockColor[3] = {0.3f, 0.3f, 0.45f};

json WorldBox(const std::string& name, Vector3 position, Vector3 size, const float (&color)[3], json extra) {
  json box = Box(name, position, 0, {}, size, std::move(extra));
  box["tag"] = "World";
  Shown(box, color, {}, size);
  return box;
}

json Walls() {
  const float reach = kHalfSize + kArenaWallThickness * 0.5f;
  const float length = 2 * (kHalfSize + kArenaWallThickness);
  const float up = kArenaWallHeight * 0.5f;
  const json extra = {{"friction", 0.1}, {"restitution", 0.05}};
  return {{"name", "Walls"},
          {"children", json::array({WorldBox("North", {0, up, reach}, {length, kArenaWallHeight, kArenaWallThickness}, kArenaWallColor, extra),
                                    WorldBox("South", {0, up, -reach}, {length, kArenaWallHeight, kArenaWallThickness}, kArenaWallColor, extra),
                                    WorldBox("East", {reach, up, 0}, {kArenaWallThickness, kArenaWallHeight, length}, kArenaWallColor, extra),
                                    WorldBox("West", {-reach, up, 0}, {kArenaWallThickness, kArenaWallHeight, length}, kArenaWallColor, extra)})}};
}

// An octagon round the block, smoothed into a ring that the computer driver can lap.
std::vector<Vector3> RouteLine() {
  std::vector<Vector2> controls;
  for (int k = 0; k < 8; ++k) {
    const float angle = static_cast<float>(k) * 45.0f * kDegToRad;
    controls.push_back({kRouteRadius * std::sin(angle), -kRouteRadius * std::cos(angle)});
  }
  return CenterLine(controls);
}

json PickupSpawns(const std::vector<Vector3>& line) {
  json spawns = json::array();
  for (int k = 0; k < kPickupSpawns; ++k) {
    const std::size_t i = line.size() * static_cast<std::size_t>(k) / kPickupSpawns + line.size() / (2 * kPickupSpawns);
    const std::string name = "Spawn" + std::to_string(k + 1);
    spawns.push_back(PickupSpawn(name, "PickupSpawns/" + name, line[i] + Vector3{0, kPickupHeight, 0},
                                 Yaw(Direction(line, i)), kArenaFirstSpawnViewId + k));
  }
  return {{"name", "PickupSpawns"}, {"children", spawns}};
}

}  // namespace

json ArenaTemplate(std::ostream& report) {
  const std::string name = "TrackN" + std::to_string(kArenaIndex);
  const std::vector<Vector3> line = RouteLine();
  if (auto fault = Check(line, kRouteClearance)) throw std::runtime_error(name + ": " + *fault);
  const float ground = 2 * (kHalfSize + kArenaWallThickness);
  json road = {{"name", "Road"},
               {"components", json::array({{{"type", "TrackRoad"}, {"fields", {{"centerLine", json::array()}, {"width", R(kRouteClearance)}}}}})}};
  for (const Vector3& p : line) road["components"][0]["fields"]["centerLine"].push_back(Vec(p));
  const json children = json::array(
      {WorldBox("Ground", {0, -0.5f, 0}, {ground, 1, ground}, kArenaGroundColor, {{"friction", 0.9}}), Walls(),
       WorldBox("Block", {0, kBlockHeight * 0.5f, 0}, {kBlockSize, kBlockHeight, kBlockSize}, kBlockColor, {{"friction", 0.3}}),
       road, StartSlots(line), Route(line), PickupSpawns(line)});
  report << name << ": free-ride arena " << std::lround(2 * kHalfSize) << " m square, a route of "
         << std::lround(LineLength(line)) << " m round the block\n";
  return {{"generator", "trackgen"}, {"object", {{"name", name}, {"children", children}}}};
}

json ArenaScene() {
  json carTemplates = json::array();
  for (int car = 0; car < 4; ++car) carTemplates.push_back("ArmedCar" + std::to_string(car));
  const json manager = {{"type", "FreeRideManager"},
                        {"fields",
                         {{"playersPanel", "Race/PlayersPanel"},
                          {"weaponImageGUI", "Race/Hud/WeaponImage"},
                          {"weaponTextGUI", "Race/Hud/WeaponText"},
                          {"spawnPoints", SpawnPoints()},
                          {"carTemplateNames", carTemplates},
                          {"cam", "Camera"},
                          {"carInputs", "Dashboard"}}}};
  return TrackScene("TrackN" + std::to_string(kArenaIndex), manager);
}

}  // namespace chicane::trackgen
