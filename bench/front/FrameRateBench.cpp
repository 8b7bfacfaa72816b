// Whole frames of `chicane play` during a race with four cars in view: the Device's frame
// (physics, game, the in-process room server) and the window's drawing and swap, in a real
// 1280x720 window on a virtual display. Frames per second is the "fps" counter.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "XvfbDisplay.h"
#include "app/PlayLoop.h"
#include "app/PlayerGame.h"
#include "front/GameWindow.h"
#include "network/LobbyMenu.h"
#include "platform/ChaseCamera.h"
#include "platform/NetworkObjects.h"
#include "platform/Scene.h"
#include "platform/rooms/RoomService.h"
#include "race/CarRaceControl.h"
#include "race/RaceManager.h"

namespace chicane {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

template <typename Done>
bool RunUntil(app::PlayLoop& loop, Done done, int most) {
  for (int i = 0; i < most && !done(); ++i) {
    if (!loop.Frame(kFrame)) return false;
  }
  return done();
}

void BM_RaceFrame(benchmark::State& state) {
  if (test::XvfbDisplay::Program().empty()) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  test::XvfbDisplay display(1280, 720);
  const fs::path data = fs::temp_directory_path() / ("chicane-fps-" + std::to_string(::getpid()));
  fs::remove_all(data);
  {
    app::PlayerGame game(
        {.data = data.string(), .server = {}, .seed = 5, .car = {}, .name = "Bench", .program = "bench_front"});
    front::GameWindow window({.width = 1280, .height = 720, .vsync = false});
    app::PlayLoop loop(game, window);
    Device& device = game.device();
    RoomService& rooms = device.services().Get<NetworkObjects>().rooms();
    RaceManager* manager = nullptr;
    const bool started =
        RunUntil(loop, [&] { return rooms.InLobby(); }, 600) &&
        (device.scene().FindObjectOfType<LobbyMenu>()->CreateGame(), RunUntil(loop, [&] { return rooms.InRoom(); }, 600)) &&
        (device.scene().FindObjectOfType<LobbyMenu>()->CallLoadRace(),
         RunUntil(loop,
                  [&] {
                    manager = device.scene().FindObjectOfType<RaceManager>();
                    return manager && manager->state == RaceState::RACING && manager->carControllers.size() == 4;
                  },
                  1800));
    if (!started) {
      state.SkipWithError("the race did not start");
      return;
    }
    // The camera rides behind the last car of the grid, so all four are in view.
    GameObject* last = nullptr;
    const Vector3 forward = manager->localCar->transform().forward();
    for (const Ref<CarRaceControl>& c : manager->carControllers) {
      if (!last || Dot(c->transform().position(), forward) < Dot(last->transform().position(), forward)) {
        last = &c->gameObject();
      }
    }
    auto* chase = device.scene().FindObjectOfType<ChaseCamera>();
    chase->SetTarget(&last->transform());
    chase->distance = 12;
    chase->height = 4;
    RunUntil(loop, [] { return false; }, 60);
    for (auto _ : state) {
      if (!loop.Frame(kFrame)) {
        state.SkipWithError("the window closed");
        break;
      }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  fs::remove_all(data);
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
}  // namespace chicane
