#pragma once
// Records which build last ran on the device, so that a build can convert what an older one
// stored. Before the first frame: read the stored version code (0 when none), run every
// conversion meant for data of that code, then store this build's code. The code is stored
// only after every conversion, so one that was interrupted runs again at the next start.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace chicane {

class Preferences;

class Patches : public Component {
 public:
  // Converts data written by builds up to `lastVersionCode`.
  struct Conversion {
    std::int32_t lastVersionCode;
    std::function<void(Preferences&)> apply;
  };

  std::int32_t newVersionCode = 0;  // this build's version code

  static void Fields(auto& f) { f.Field("newVersionCode", &Patches::newVersionCode); }

  // This build's conversions; a later build that changes a stored form adds one here.
  [[nodiscard]] static std::vector<Conversion> BuildConversions() { return {}; }

  Patches() : conversions_(BuildConversions()) {}
  explicit Patches(std::vector<Conversion> conversions) : conversions_(std::move(conversions)) {}

  [[nodiscard]] std::int32_t oldVersionCode() const { return oldVersionCode_; }

 protected:
  void Start() override;

 private:
  void LoadVersionCode();
  void Patch();
  void SaveVersionCode();

  std::vector<Conversion> conversions_;
  std::int32_t oldVersionCode_ = 0;  // stored by the last build that ran; 0 when none did
};

}  // namespace chicane
