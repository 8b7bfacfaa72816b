#pragma once
// A label showing the application's version, on the object of the label.

#include "platform/Component.h"

namespace chicane {

class Version : public Component {
 protected:
  void Start() override;
};

}  // namespace chicane
