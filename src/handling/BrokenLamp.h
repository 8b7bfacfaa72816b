#pragma once
// A lamp that flickers: its node's direct children go off and on twice in quick succession,
// then stay on for a while, with every wait drawn anew.

#include "platform/Component.h"

namespace chicane {

class BrokenLamp : public Component {
 protected:
  void Start() override;

 private:
  Routine Flicker();
  void SetLit(bool lit);
};

}  // namespace chicane
