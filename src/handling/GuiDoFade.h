#pragma once
// A text label that pulses: its alpha goes to `fade` and back, endlessly.

#include "platform/Component.h"

namespace chicane {

class GuiDoFade : public Component {
 public:
  float fade = 0.25f;  // the alpha to fade to
  float time = 3;      // seconds per half cycle

  static void Fields(auto& f) {
    f.Field("fade", &GuiDoFade::fade);
    f.Field("time", &GuiDoFade::time);
  }

 protected:
  void Start() override;
};

}  // namespace chicane
