#pragma once

#include <cstdint>

#include "platform/Value.h"

namespace chicane {

// One state of one object's stream, as its owner writes it.
struct ViewState {
  std::int32_t viewId = 0;
  Values values;

  friend bool operator==(const ViewState&, const ViewState&) = default;
};

}  // namespace chicane
