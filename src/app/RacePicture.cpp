#include "app/RacePicture.h"

#include <algorithm>
#include <cmath>

#include "app/PictureFont.h"
#include "engine/Device.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/RaceManager.h"

namespace chicane::app {

namespace {

// Game seconds between two points of a car's path: a car at racing speed moves a few
// metres, less than a pixel of a whole track.
constexpr double kSampleSeconds = 0.1;
constexpr float kPathPixels = 1.5f;  // the top path; each one under it is this much wider
constexpr Rgb kPanel{12, 14, 20};
constexpr Rgb kText{245, 245, 245};
constexpr Rgb kUnknown{200, 200, 200};

Rgb Paint(const GameObject& car) {
  const Transform* body = car.transform().Find("Body");
  const Renderer* renderer = body ? body->gameObject().GetComponent<Renderer>() : nullptr;
  if (!renderer || !renderer->material.HasColor("_Color")) return kUnknown;
  const Color c = renderer->material.color();
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

}  // namespace

RacePicture::~RacePicture() = default;

void RacePicture::Reset() {
  track_.reset();
  scene_.clear();
  cars_.clear();
  results_.clear();
  nextSample_ = 0;
  finished_ = left_ = false;
}

void RacePicture::Observe(Device& device) {
  RaceManager* manager = device.scene().FindObjectOfType<RaceManager>();
  if (!manager) {
    if (track_) left_ = true;
    return;
  }
  if (device.sceneName() != scene_ || left_) {
    Reset();
    scene_ = device.sceneName();
    track_ = TrackPicture::Of(device.scene(), size_, false);
  }
  if (!track_) return;
  if (manager->state == RaceState::RACING || manager->state == RaceState::FINISHED) Sample(device);
  if (manager->rewarded) {
    finished_ = true;
    // The rows as the result panel shows them; they change until every car is in.
    results_.clear();
    for (const CarPanelGUI* row : manager->endRaceGUIs) {
      if (!row || !row->playerMessage || row->playerMessage->text.empty()) continue;
      const CarRaceControl* car = row->car.get();
      results_.push_back({row->playerMessage->text, car ? Paint(car->gameObject()) : kUnknown});
    }
  }
}

void RacePicture::Sample(Device& device) {
  const double now = device.time().time;
  if (now < nextSample_) return;
  nextSample_ = now + kSampleSeconds;
  RaceManager* manager = device.scene().FindObjectOfType<RaceManager>();
  for (const Ref<CarRaceControl>& ref : manager->carControllers) {
    CarRaceControl* control = ref.get();
    if (!control) continue;
    auto it = std::find_if(cars_.begin(), cars_.end(), [&](const Car& c) { return c.car.get() == control; });
    if (it == cars_.end()) it = cars_.insert(cars_.end(), Car{ref, {}, {}});
    it->colour = Paint(control->gameObject());
    // A finished car's path ends where it crossed the line.
    if (control->state != RaceState::FINISHED || it->path.empty()) it->path.push_back(control->transform().position());
  }
}

bool RacePicture::Write(const std::filesystem::path& file) {
  if (!track_) return false;
  // Cars keep to the same line: each path is drawn thinner than the one under it, so that
  // every colour stays in sight.
  for (std::size_t i = 0; i < cars_.size(); ++i) {
    const Car& car = cars_[i];
    track_->Path(car.path, kPathPixels * static_cast<float>(cars_.size() - i), car.colour);
    // Where it started: its place on the grid, in its colour.
    if (car.path.size() >= 2) track_->Mark(car.path.front(), car.path[1] - car.path.front(), car.colour);
  }
  const int size = track_->size();
  const PictureFont font(std::max(12, size / 48));
  const int line = font.lineHeight();
  const int x0 = size / 40, y0 = size / 40;
  const int width = size * 2 / 5, height = line * (static_cast<int>(results_.size()) + 1) + line / 2;
  track_->Shade(x0, y0, x0 + width, y0 + height, kPanel, 0.8f);
  int baseline = y0 + line;
  font.Write(*track_, x0 + line / 2, baseline, results_.empty() ? "No result" : "Result", kText);
  for (std::size_t i = 0; i < results_.size(); ++i) {
    baseline += line;
    const int swatch = line * 2 / 3;
    track_->Shade(x0 + line / 2, baseline - swatch, x0 + line / 2 + swatch, baseline, results_[i].colour, 1);
    font.Write(*track_, x0 + line / 2 + swatch + line / 3, baseline, std::to_string(i + 1) + ". " + results_[i].text, kText);
  }
  return track_->Write(file);
}

}  // namespace chicane::app
