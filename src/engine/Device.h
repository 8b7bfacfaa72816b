#pragma once
// One running copy of the game: its scene, clocks, input, preferences, log, analytics and
// per-Device singletons, and the frame loop that drives them. Nothing here is process-wide,
// so several Devices run side by side in one process, each stepped by its owner.
//
// Each frame: (1) systems deliver what arrived; (2) Start of new components, then as many
// fixed steps as the clock owes: FixedUpdate, then the systems' physics; (3) Start of new
// components, Update, LateUpdate; (4) routines resume; (5) systems send; (6) destroyed
// objects go, then a requested scene load happens.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ContentLibrary.h"
#include "engine/DeviceSystem.h"
#include "platform/ComponentRegistry.h"
#include "platform/Runtime.h"

namespace chicane {

struct DeviceOptions {
  const ContentLibrary* content = nullptr;       // shared, outlives the Device
  const ComponentRegistry* registry = nullptr;   // shared, outlives the Device
  std::unique_ptr<Preferences> prefs;            // an in-memory store when empty
  AppInfo app;
  // The function that builds this Device and installs its services, named in the error of a
  // service it forgot.
  std::string setUp = "the Device's owner";
  float fixedDeltaTime = 0.02f;
  // A frame longer than this (in scaled time) counts as this long, for the physics steps it
  // owes and for the scaled clocks alike, so a stall slows the game instead of making it
  // spiral; the unscaled clock, which the room's clock follows, still takes the whole frame.
  float maximumDeltaTime = 0.25f;
};

class Device final : public Runtime {
 public:
  explicit Device(DeviceOptions options);
  // A Device with an in-memory store and the default settings.
  Device(const ContentLibrary& content, const ComponentRegistry& registry);
  ~Device() override;

  // One frame of `seconds` (virtual time, or the wall time the caller measured).
  void Frame(float seconds);
  // Frames of `frameSeconds` until `seconds` have passed.
  void RunFor(double seconds, float frameSeconds = 1.0f / 60.0f);
  // Loads a scene at once, outside the frame loop: for starting a program or a test.
  void LoadSceneNow(std::string_view sceneName);
  [[nodiscard]] bool HasScene(std::string_view sceneName) const;

  // Instantiate, with `beforeWake` run on the complete copy before its components wake.
  GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                          const std::function<void(GameObject&)>& beforeWake);

  void AddSystem(std::unique_ptr<DeviceSystem> system);
  template <typename T>
  [[nodiscard]] T* GetSystem() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  [[nodiscard]] const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  // Runtime
  void SetTimeScale(float scale) override { clock_.timeScale = scale < 0 ? 0 : scale; }
  [[nodiscard]] Scene& scene() override { return *scene_; }
  [[nodiscard]] Input& input() override { return input_; }
  [[nodiscard]] Preferences& prefs() override { return *prefs_; }
  [[nodiscard]] Log& log() override { return log_; }
  [[nodiscard]] Analytics& analytics() override { return analytics_; }
  [[nodiscard]] Singletons& singletons() override { return singletons_; }
  [[nodiscard]] Services& services() override { return services_; }
  [[nodiscard]] const AppInfo& app() const override { return app_; }
  [[nodiscard]] ShadowQuality shadowQuality() const override { return shadowQuality_; }
  void SetShadowQuality(ShadowQuality quality) override { shadowQuality_ = quality; }
  GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation) override;
  [[nodiscard]] Sprite LoadSprite(std::string_view path) const override;
  void LoadScene(std::string_view sceneName) override { pendingScene_ = std::string(sceneName); }
  [[nodiscard]] const std::string& sceneName() const override { return sceneName_; }
  void OpenURL(std::string_view address) override { openedUrls_.emplace_back(address); }
  void Quit() override { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const override { return quitRequested_; }

 private:
  void FixedSteps();
  void SwitchScene(const std::string& name);

  const ContentLibrary& content_;
  const ComponentRegistry& registry_;
  std::unique_ptr<Preferences> prefs_;
  AppInfo app_;
  float maximumDeltaTime_;
  FrameClock clock_;
  double fixedAccumulator_ = 0;
  Input input_;
  Log log_;
  Analytics analytics_;
  Singletons singletons_;
  Services services_;
  std::vector<std::unique_ptr<DeviceSystem>> systems_;
  std::unique_ptr<Scene> scene_;  // last member but the flags: ends first, with everything else alive
  std::string sceneName_;
  std::string pendingScene_;
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
  ShadowQuality shadowQuality_ = ShadowQuality::Disable;
};

}  // namespace chicane
