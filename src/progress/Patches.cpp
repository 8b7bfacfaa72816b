#include "progress/Patches.h"

#include "platform/Runtime.h"

namespace chicane {

namespace {
constexpr std::string_view kVersionCodeKey = "VersionCode";
}  // namespace

void Patches::Start() {
  LoadVersionCode();
  Patch();
  SaveVersionCode();
}

void Patches::LoadVersionCode() { oldVersionCode_ = runtime().prefs().GetInt(kVersionCodeKey, 0); }

void Patches::Patch() {
  for (const Conversion& conversion : conversions_) {
    if (oldVersionCode_ <= conversion.lastVersionCode) conversion.apply(runtime().prefs());
  }
}

void Patches::SaveVersionCode() { runtime().prefs().SetInt(kVersionCodeKey, newVersionCode); }

}  // namespace chicane
