#pragma once
// What game code sees of the Device it runs on: clocks, scene, input, preferences, log,
// analytics, content and the application. The engine's Device implements it; components
// reach it through runtime().

#include <string>
#include <string_view>

#include "platform/Analytics.h"
#include "platform/AppInfo.h"
#include "platform/FrameClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/ShadowQuality.h"
#include "platform/Singletons.h"
#include "platform/Sprite.h"

namespace chicane {

class Runtime {
 public:
  virtual ~Runtime() = default;

  // Not virtual: every frame hook of every component reads it.
  [[nodiscard]] const FrameClock& time() const { return clock_; }
  virtual void SetTimeScale(float scale) = 0;
  [[nodiscard]] virtual Scene& scene() = 0;
  [[nodiscard]] virtual Input& input() = 0;
  [[nodiscard]] virtual Preferences& prefs() = 0;
  [[nodiscard]] virtual Log& log() = 0;
  [[nodiscard]] virtual Analytics& analytics() = 0;
  [[nodiscard]] virtual Singletons& singletons() = 0;
  [[nodiscard]] virtual Services& services() = 0;
  [[nodiscard]] virtual const AppInfo& app() const = 0;
  // Starts from the stored shadows setting; a change takes effect at the next drawing.
  [[nodiscard]] virtual ShadowQuality shadowQuality() const = 0;
  virtual void SetShadowQuality(ShadowQuality quality) = 0;

  // A live copy of the named template at a world pose, or nullptr (and a log line) when the
  // content has no such template.
  virtual GameObject* Instantiate(std::string_view templateName, Vector3 position,
                                  Quaternion rotation) = 0;
  // The named picture resource, or an empty sprite when there is none.
  [[nodiscard]] virtual Sprite LoadSprite(std::string_view path) const = 0;
  // The scene changes at the end of the frame; the last request of a frame wins.
  virtual void LoadScene(std::string_view sceneName) = 0;
  [[nodiscard]] virtual const std::string& sceneName() const = 0;

  virtual void OpenURL(std::string_view address) = 0;
  virtual void Quit() = 0;
  [[nodiscard]] virtual bool quitRequested() const = 0;

 protected:
  explicit Runtime(const FrameClock& clock) : clock_(clock) {}

 private:
  const FrameClock& clock_;
};

}  // namespace chicane
