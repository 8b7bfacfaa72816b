/*
 * Runs the frame loop and carries out scene loads and instantiation. Frame() moves the unscaled
 * clock, brings the physics up to date in FixedSteps() and then moves the scaled clock once for
 * the frame code. LoadScene() merely notes a name, which the end of the frame hands to
 * SwitchScene(), so a scene is not unloaded while its own updates run. LoadSceneNow() switches
 * without that wait and so belongs outside the frame.
 */
#include "engine/Device.h"

#include <algorithm>
#include <cassert>

#include "engine/ContentError.h"
#include "engine/MemoryPreferences.h"
#include "engine/SceneLoader.h"
#include "platform/PreferenceKeys.h"

namespace chicane {

Device::Device(DeviceOptions options)
    : Runtime(clock_),
      content_(*options.content),
      registry_(*options.registry),
      prefs_(options.prefs ? std::move(options.prefs) : std::make_unique<MemoryPreferences>()),
      app_(std::move(options.app)),
      maximumDeltaTime_(options.maximumDeltaTime),
      services_(std::move(options.setUp)),
      scene_(std::make_unique<Scene>(*this, clock_)) {
  assert(options.content && options.registry && "a Device needs content and component types");
  clock_.fixedDeltaTime = options.fixedDeltaTime;
  shadowQuality_ = ShadowQualityFromSetting(prefs_->GetInt(keys::Shadows));
}

namespace {
DeviceOptions Defaults(const ContentLibrary& content, const ComponentRegistry& registry) {
  DeviceOptions o;
  o.content = &content;
  o.registry = &registry;
  return o;
}
}  // namespace

Device::Device(const ContentLibrary& content, const ComponentRegistry& registry)
    : Device(Defaults(content, registry)) {}

Device::~Device() {
  // Components end while the systems and services they use still exist.
  scene_.reset();
}

void Device::Frame(float seconds) {
  clock_.frameCount += 1;
  clock_.unscaledDeltaTime = seconds;
  clock_.unscaledTime += seconds;
  // A stalled frame moves the game on no further than its physics: the race clock, the
  // frame code and the steps all take the same bounded time, so the game slows down rather
  // than counting time in which no car moved.
  const float scaled = std::min(seconds * clock_.timeScale, maximumDeltaTime_);

  for (auto& s : systems_) s->DeliverIncoming();

  scene_->RunStarts();
  fixedAccumulator_ += scaled;
  FixedSteps();

  // FixedSteps() may leave the step length here, so the frame's own has to be set before Update.
  clock_.deltaTime = scaled;
  clock_.time += scaled;
  clock_.timeSinceLevelLoad += scaled;
  scene_->RunStarts();
  scene_->RunUpdate();
  scene_->RunLateUpdate();

  scene_->ResumeRoutines();

  for (auto& s : systems_) s->SendOutgoing();

  scene_->RemoveDestroyed();
  if (!pendingScene_.empty()) {
    // Emptied before the switch, so a load requested while the new scene wakes is kept for the
    // next frame.
    const std::string name = std::exchange(pendingScene_, {});
    SwitchScene(name);
  }
  input_.EndFrame();
}

void Device::FixedSteps() {
  const float step = clock_.fixedDeltaTime;
  // A step of 0 or less would never use up the accumulator, and the loop below would not end.
  if (step <= 0 || clock_.timeScale <= 0) return;
  // The steps run on the scaled clock: `time` advances by one step at a time within them.
  const double frameStart = clock_.time;
  double stepTime = frameStart;
  clock_.inFixedStep = true;
  clock_.deltaTime = step;
  // What is left carries over: with steps of 0.02, a frame of 0.05 runs two and leaves 0.01, and
  // the next such frame runs three. The 1e-9 keeps a rounding error from putting off a step that
  // is due.
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    stepTime += step;
    clock_.time = stepTime;
    scene_->RunFixedUpdate();
    for (auto& s : systems_) s->PhysicsStep(step);
    scene_->RunStarts();
  }
  // Frame() adds the whole frame itself: from 10, a frame of 0.05 shows its steps 10.02 and 10.04,
  // goes back to 10 and then on to 10.05.
  clock_.time = frameStart;
  clock_.inFixedStep = false;
}

void Device::RunFor(double seconds, float frameSeconds) {
  // Runs whole frames, so the end may be passed: 0.9 seconds in frames of 0.25 takes four.
  for (double t = 0; t + 1e-9 < seconds; t += frameSeconds) Frame(frameSeconds);
}

void Device::LoadSceneNow(std::string_view sceneName) { SwitchScene(std::string(sceneName)); }

bool Device::HasScene(std::string_view sceneName) const { return content_.Scene(sceneName) != nullptr; }

void Device::SwitchScene(const std::string& name) {
  const ContentLibrary::Document* doc = content_.Scene(name);
  if (!doc) {
    log_.Write("Scene '" + name + "' is not in the content; staying in '" + sceneName_ + "'");
    return;
  }
  for (auto& s : systems_) s->SceneUnloading();
  scene_->UnloadAllButKept();
  // Name and level clock change before loading, so components that wake read the new scene's
  // values.
  sceneName_ = name;
  clock_.timeSinceLevelLoad = 0;
  SceneLoader(*scene_, content_, registry_).LoadScene(*doc);
  for (auto& s : systems_) s->SceneLoaded();
}

void Device::AddSystem(std::unique_ptr<DeviceSystem> system) { systems_.push_back(std::move(system)); }

GameObject* Device::Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation) {
  return Instantiate(templateName, position, rotation, {});
}

GameObject* Device::Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                                const std::function<void(GameObject&)>& beforeWake) {
  const ContentLibrary::Document* doc = content_.Template(templateName);
  if (!doc) {
    log_.Write("No template '" + std::string(templateName) + "'");
    return nullptr;
  }
  return &SceneLoader(*scene_, content_, registry_).Instantiate(*doc, position, rotation, beforeWake);
}

Sprite Device::LoadSprite(std::string_view path) const {
  // An unlisted path gives an empty Sprite, with no log line.
  return content_.HasSprite(path) ? Sprite{std::string(path)} : Sprite{};
}

}  // namespace chicane
