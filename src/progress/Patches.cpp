/*
 * Runs the conversions that an older build's stored data calls for, then records this build's
 * version code.
 */
#include "progress/Patches.h"

#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"

namespace chicane {

void Patches::Start() {
  LoadVersionCode();
  Patch();
  SaveVersionCode();
}

void Patches::LoadVersionCode() { oldVersionCode_ = runtime().prefs().GetInt(keys::VersionCode, 0); }

void Patches::Patch() {
  for (const Conversion& conversion : conversions_) {
    if (oldVersionCode_ <= conversion.lastVersionCode) conversion.apply(runtime().prefs());
  }
}

// Leaves oldVersionCode_ alone, so oldVersionCode() still tells the earlier code.
void Patches::SaveVersionCode() { runtime().prefs().SetInt(keys::VersionCode, newVersionCode); }

}  // namespace chicane
