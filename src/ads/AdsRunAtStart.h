#pragma once
// Tries an interstitial when its scene starts, if the ads delay allows one.

#include "ads/Location.h"
#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class AdsRunAtStart : public Component {
 public:
  Location loc = Location::MainMenu;  // where the scene is; the attempt is the same everywhere

  static void Fields(auto& f) { f.Field("loc", &AdsRunAtStart::loc); }

 protected:
  void Start() override;
};

}  // namespace chicane
