#include "TrackContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "ContentJson.h"
#include "PickupSpawn.h"
#include "TrackLine.h"
#include "physics/RacingSpeeds.h"

namespace chicane::trackgen {
namespace {

constexpr float kWallThickness = 1;    // metres
constexpr float kWallHeight = 1.5f;    // metres
constexpr float kWallGap = 0.5f;       // metres between the kerb and the wall's face
// Wall and road boxes: the longest box, and how far (metres) a box may stray from the line
// it stands for. A wall face must follow its kerb; the wide road box only has to be under it.
constexpr float kWallRun = 60, kWallTolerance = 0.25f;
constexpr float kRoadRun = 40, kRoadTolerance = 1.0f;
constexpr float kRoadOverlap = 3;      // metres each road box reaches past its run, closing bends
constexpr float kRoadDepth = 0.5f;     // metres of road box under the surface
constexpr float kGroundDrop = 0.05f;   // metres the ground lies below the road
constexpr float kGroundMargin = 60;    // metres around the track
constexpr float kCheckpointDepth = 6;  // metres along the road
constexpr float kCheckpointHeight = 4; // metres
constexpr float kCheckpointEvery = 160;  // metres of road per checkpoint, within the bounds below
constexpr int kMinCheckpoints = 8, kMaxCheckpoints = 16;
// Start slots: metres past the start/finish line, and metres right of the centre line.
constexpr float kSlots[4][2] = {{38, -3}, {32, 3}, {24, -3}, {18, 3}};
// The reference car: the first car body's tyre grip and top speed (m/s), and the share of the
// grip the computer driver uses in bends.
constexpr float kRefGrip = 1.4f, kRefTop = 170 / 3.6f * 0.97f, kRefShare = 0.8f;
constexpr float kGravity = 9.81f;
constexpr float kMinLap = 40, kMaxLap = 90;  // seconds at racing speed
// Pickups on the last race track only; the others (the first is the default race) race clean.
// The spawn points' view ids follow the race manager's.
constexpr int kPickupTrack = 3;
constexpr int kFirstSpawnViewId = 11;

constexpr float kGroundColor[3] = {0.3f, 0.55f, 0.25f};
constexpr float kRoadColor[3] = {0.3f, 0.3f, 0.32f};
constexpr float kWallColor[3] = {0.85f, 0.85f, 0.8f};
constexpr float kLineColor[3] = {0.95f, 0.8f, 0.1f};
constexpr float kFinishColor[3] = {0.97f, 0.97f, 0.97f};
// The painted line of a checkpoint across the road: metres along the road, and above it.
constexpr float kLineDepth = 1, kLineHeight = 0.03f;

// One box per nearly straight run of the line, `width` across and reaching `overlap` past
// both ends of the run.
json Boxes(const std::string& prefix, const std::vector<Vector3>& line, float maxRun, float tolerance, float overlap,
           Vector3 center, float width, float height, const json& extra, const float (&color)[3]) {
  json boxes = json::array();
  int number = 0;
  for (const auto& [a, b] : StraightRuns(line, maxRun, tolerance)) {
    const Vector3 p = line[a], q = line[b % line.size()];
    const Vector3 d = q - p;
    const Vector3 size{width, height, d.Magnitude() + 2 * overlap};
    json box = Box(prefix + std::to_string(++number), (p + q) * 0.5f, Yaw(d), center, size, extra);
    box["tag"] = "World";
    Shown(box, color, center, size);
    boxes.push_back(box);
  }
  return boxes;
}

json Walls(const std::vector<Vector3>& line, float width) {
  json walls = json::array();
  const float off = width * 0.5f + kWallGap + kWallThickness * 0.5f;
  for (const float side : {-1.0f, 1.0f}) {
    std::vector<Vector3> edge(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) edge[i] = line[i] + RightOf(Direction(line, i)) * (side * off);
    for (json& wall : Boxes(side < 0 ? "Left" : "Right", edge, kWallRun, kWallTolerance, kWallThickness * 0.5f,
                            {0, kWallHeight * 0.5f, 0}, kWallThickness, kWallHeight,
                            {{"friction", 0.1}, {"restitution", 0.05}}, kWallColor)) {
      walls.push_back(wall);
    }
  }
  return walls;
}

json Road(const std::vector<Vector3>& line, float width) {
  json fields = {{"centerLine", json::array()}, {"width", R(width)}};
  for (const Vector3& p : line) fields["centerLine"].push_back(Vec(p));
  const float across = width + 2 * (kWallGap + kWallThickness);
  return {{"name", "Road"},
          {"components", json::array({{{"type", "TrackRoad"}, {"fields", fields}}})},
          {"children", Boxes("Surface", line, kRoadRun, kRoadTolerance, kRoadOverlap, {0, -kRoadDepth * 0.5f, 0}, across, kRoadDepth,
                             {{"friction", 0.9}}, kRoadColor)}};
}

json Ground(const std::vector<Vector3>& line) {
  Vector3 lo{std::numeric_limits<float>::max(), 0, std::numeric_limits<float>::max()};
  Vector3 hi{-lo.x, 0, -lo.z};
  for (const Vector3& p : line) {
    lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
  }
  const Vector3 extent = hi - lo + Vector3{2 * kGroundMargin, 0, 2 * kGroundMargin};
  json ground = Box("Ground", (lo + hi) * 0.5f + Vector3{0, -kGroundDrop - 0.5f, 0}, 0, {}, {extent.x, 1, extent.z},
                    {{"friction", 0.9}});
  ground["tag"] = "World";
  Shown(ground, kGroundColor, {}, {extent.x, 1, extent.z});
  return ground;
}

std::size_t PointAt(const std::vector<Vector3>& line, float s) {
  const float length = LineLength(line);
  const float spacing = length / static_cast<float>(line.size());
  return static_cast<std::size_t>(std::lround(std::fmod(s + length, length) / spacing)) % line.size();
}

std::string CheckpointName(int k) { return "Checkpoint" + std::to_string(k); }

// The ring in driving order; the start/finish line, where the centre line begins, is the last.
json Checkpoints(const std::vector<Vector3>& line, float width, int count) {
  const float length = LineLength(line);
  json checkpoints = json::array();
  for (int k = 1; k <= count; ++k) {
    const std::size_t i = PointAt(line, length * static_cast<float>(k % count) / static_cast<float>(count));
    const bool startFinish = k == count;
    json cp = Box(CheckpointName(k), line[i], Yaw(Direction(line, i)), {0, kCheckpointHeight * 0.5f, 0},
                  {width + 2 * kWallGap, kCheckpointHeight, kCheckpointDepth}, {{"isTrigger", true}});
    cp["components"].push_back({{"type", "Checkpoint"},
                                {"fields", {{"isStartFinish", startFinish},
                                            {"next", "Checkpoints/" + CheckpointName(k % count + 1)}}}});
    cp["components"].push_back({{"type", "TrackCheckpoint"}, {"fields", {{"index", k}, {"isStartFinish", startFinish}}}});
    Shown(cp, startFinish ? kFinishColor : kLineColor, {0, kLineHeight * 0.5f, 0}, {width, kLineHeight, kLineDepth});
    checkpoints.push_back(cp);
  }
  return {{"name", "Checkpoints"}, {"children", checkpoints}};
}

float ReferenceLap(const std::vector<Vector3>& line) {
  const float lateral = kRefGrip * kGravity * kRefShare;
  const std::vector<float> speeds = RacingSpeeds(line, lateral, lateral * 0.8f, kRefTop);
  float lap = 0;
  for (std::size_t i = 0; i < line.size(); ++i) lap += Distance(line[i], line[(i + 1) % line.size()]) / speeds[i];
  return lap;
}

// Pickups at a quarter, a half and three quarters of the lap, on the centre line.
json Pickups(const std::vector<Vector3>& line) {
  const float length = LineLength(line);
  json spawns = json::array();
  for (int k = 1; k <= 3; ++k) {
    const std::size_t i = PointAt(line, length * static_cast<float>(k) / 4.0f);
    const std::string name = "Spawn" + std::to_string(k);
    spawns.push_back(PickupSpawn(name, "Pickups/" + name, line[i], Yaw(Direction(line, i)), kFirstSpawnViewId + k - 1));
  }
  return {{"name", "Pickups"}, {"children", spawns}};
}

}  // namespace

// Just past the line, so that the first pass over it ends a whole lap.
json StartSlots(const std::vector<Vector3>& line) {
  json slots = json::array();
  for (int k = 0; k < 4; ++k) {
    const std::size_t i = PointAt(line, kSlots[k][0]);
    const Vector3 d = Direction(line, i);
    slots.push_back({{"name", "Slot" + std::to_string(k + 1)},
                     {"position", Vec(line[i] + RightOf(d) * kSlots[k][1])},
                     {"rotation", Turned(Yaw(d))}});
  }
  return {{"name", "StartSlots"}, {"children", slots}};
}

json Route(const std::vector<Vector3>& line) {
  json points = json::array();
  for (const Vector3& p : line) points.push_back(Vec(p));
  return {{"name", "Route"}, {"components", json::array({{{"type", "TrackRoute"}, {"fields", {{"points", points}}}}})}};
}

json TrackTemplate(const TrackShape& shape, std::ostream& report) {
  const std::string name = "TrackN" + std::to_string(shape.index);
  const std::vector<Vector3> line = CenterLine(shape.controls);
  const float clearance = shape.width + 2 * (kWallGap + kWallThickness) + 6;
  if (auto fault = Check(line, clearance)) throw std::runtime_error(name + ": " + *fault);
  const float length = LineLength(line);
  const float lap = ReferenceLap(line);
  if (lap < kMinLap || lap > kMaxLap) {
    throw std::runtime_error(name + ": a lap takes " + std::to_string(lap) + " s at racing speed");
  }
  const int count = std::clamp(static_cast<int>(std::lround(length / kCheckpointEvery)), kMinCheckpoints, kMaxCheckpoints);
  report << name << ": " << std::lround(length) << " m, " << count << " checkpoints, about " << std::lround(lap)
         << " s a lap at racing speed\n";
  const json children = json::array(
      {Ground(line), Road(line, shape.width), {{"name", "Walls"}, {"children", Walls(line, shape.width)}},
       Checkpoints(line, shape.width, count), StartSlots(line), Route(line)});
  return {{"generator", "trackgen"}, {"object", {{"name", name}, {"children", children}}}};
}

json SpawnPoints() {
  json spawnPoints = json::array();
  for (int k = 1; k <= 4; ++k) spawnPoints.push_back("Track/StartSlots/Slot" + std::to_string(k));
  return spawnPoints;
}

json TrackScene(const std::string& trackTemplate, const json& manager) {
  const json objects = json::array({
      {{"name", "Track"}, {"template", trackTemplate}},
      {{"name", "Race"}, {"template", "RaceGame"}, {"components", json::array({manager})}},
      {{"name", "Camera"}, {"components", json::array({{{"type", "ChaseCamera"}}, {{"type", "Camera"}}})}},
      {{"name", "Dashboard"},
       {"components", json::array({{{"type", "DashboardInput"}, {"fields", {{"speedLabel", "Race/Hud/Speed"}}}}})}},
  });
  return {{"generator", "trackgen"}, {"objects", objects}};
}

json RaceScene(const TrackShape& shape) {
  const json manager = {{"type", "RaceManager"},
                        {"fields",
                         {{"totalLaps", 3},
                          {"lapGUI", "Race/Hud/Lap"},
                          {"positionGUI", "Race/Hud/Position"},
                          {"speedGUI", "Race/Hud/Speed"},
                          {"messagesGUI", "Race/Hud/Messages"},
                          {"weaponImageGUI", "Race/Hud/WeaponImage"},
                          {"weaponTextGUI", "Race/Hud/WeaponText"},
                          {"winnerGUI", "Race/EndRacePanel/Winner"},
                          {"rewardedGUI", "Race/EndRacePanel/Rewarded"},
                          {"playersPanel", "Race/PlayersPanel"},
                          {"endRacePanel", "Race/EndRacePanel"},
                          {"spawnPoints", SpawnPoints()},
                          {"cam", "Camera"},
                          {"carInputs", "Dashboard"}}}};
  json scene = TrackScene("TrackN" + std::to_string(shape.index), manager);
  if (shape.index == kPickupTrack) scene["objects"].push_back(Pickups(CenterLine(shape.controls)));
  return scene;
}

}  // namespace chicane::trackgen
