// `chicane track render`: a race track drawn from above, so that generated content can be
// checked by eye. The track is loaded as the game loads it, into a Device with physics, and
// drawn from what the loaded objects say: box volumes, the road's centre line, checkpoint
// numbers, start slots and the computer driver's route. North (+Z) is up, +X to the right.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/TrackPicture.h"
#include "engine/ContentError.h"
#include "platform/PreferenceKeys.h"
#include "race/FreeRideManager2.h"
#include "race/RaceManager.h"
#include "race/RaceManager2.h"
#include "platform/TrackRoad.h"

namespace chicane::app {

namespace {

struct TrackOptions {
  std::string name;
  std::string out;
  int size = 1024;
};

constexpr const char* kTrackProgram = "chicane track render";

// The race scenes of the content, RaceN0 on, as the lobby numbers its tracks.
std::vector<std::string> RaceScenes(const ContentLibrary& content) {
  std::vector<std::string> scenes;
  for (int i = 0; content.Scene(keys::RaceScene(i)); ++i) {
    scenes.push_back(keys::RaceScene(i));
  }
  return scenes;
}

// What the scene's manager makes of the track: a race of its laps, or a ride of another kind.
std::string ModeOf(const Scene& scene) {
  if (const auto* manager = scene.FindObjectOfType<RaceManager>()) return std::to_string(manager->totalLaps) + " laps";
  if (scene.FindObjectOfType<FreeRideManager2>()) return "race without bots";
  if (scene.FindObjectOfType<RaceManager2>()) return "tuned cars";
  return "free ride";
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

int RunList() {
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  ContentLibrary content;
  try {
    content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
    for (const std::string& scene : RaceScenes(content)) {
      std::unique_ptr<Device> device = MakeGeometryDevice(content, registry, "app::RunRender");
      device->LoadSceneNow(scene);
      const auto* road = device->scene().FindObjectOfType<TrackRoad>();
      std::printf("%s  track %s  %s  %.0f m a lap\n", scene.c_str(), scene.substr(5).c_str(),
                  ModeOf(device->scene()).c_str(), road ? road->Length() : 0.0f);
    }
  } catch (const ContentError& e) {
    std::fprintf(stderr, "chicane track list: %s\n", e.what());
    return 1;
  }
  return 0;
}

int RunRender(const TrackOptions& options) {
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  ContentLibrary content;
  try {
    content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  } catch (const ContentError& e) {
    return Fail(kTrackProgram, 1, e.what());
  }
  const bool isScene = content.Scene(options.name) != nullptr;
  if (!isScene && !content.Template(options.name)) {
    return Fail(kTrackProgram, 1, "no race scene or track template named '" + options.name + "'; the race scenes are " +
                Listed(RaceScenes(content)) + " (chicane track list)");
  }
  std::unique_ptr<Device> geometry = MakeGeometryDevice(content, registry, "app::RunRender");
  Device& device = *geometry;
  try {
    if (isScene) {
      device.LoadSceneNow(options.name);
    } else {
      device.Instantiate(options.name, Vector3::Zero(), Quaternion::Identity());
    }
  } catch (const ContentError& e) {
    return Fail(kTrackProgram, 1, e.what());
  }
  const auto picture = TrackPicture::Of(device.scene(), options.size, true);
  if (!picture) return Fail(kTrackProgram, 1, "'" + options.name + "' has no track to draw");
  if (!picture->Write(options.out)) return Fail(kTrackProgram, 1, "cannot write " + options.out);
  std::printf("wrote %s (%d x %d pixels)\n", options.out.c_str(), options.size, options.size);
  return 0;
}

}  // namespace

void AddTrackCommand(CLI::App& app, int& exitStatus) {
  auto options = std::make_shared<TrackOptions>();
  CLI::App* track = app.add_subcommand("track", "Look at the race tracks of the content");
  track->require_subcommand(1);
  CLI::App* render = track->add_subcommand("render", "Draw a track from above into a PNG picture");
  render->add_option("NAME", options->name, "race scene (RaceN0) or track template (TrackN0)")->required();
  render->add_option("--out", options->out, "the PNG file to write")->required();
  render->add_option("--size", options->size, "width and height of the picture in pixels")
      ->check(CLI::Range(64, 8192))
      ->capture_default_str();
  render->callback([options, &exitStatus] { exitStatus = RunRender(*options); });
  CLI::App* list = track->add_subcommand("list", "The race tracks with their lap counts and lengths");
  list->callback([&exitStatus] { exitStatus = RunList(); });
}

}  // namespace chicane::app
