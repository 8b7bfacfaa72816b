#pragma once

#include <cstdint>
#include <string>

#include "platform/Math.h"
#include "platform/Value.h"

namespace chicane {

// A networked object made from a named template, as every client of the room receives it.
struct ViewCreation {
  std::int32_t viewId = 0;  // from the creator's range: creator * 1000 + 1 .. creator * 1000 + 999
  std::string templateName;
  Vector3 position;
  Quaternion rotation;
  std::int32_t group = 0;  // carried for the game; the service does not interpret it
  Values data;
  std::int32_t creator = 0;  // actor number, stamped by the server

  friend bool operator==(const ViewCreation&, const ViewCreation&) = default;
};

}  // namespace chicane
