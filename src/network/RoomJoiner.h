#pragma once
// One entry of the lobby's room list: its button joins the room that the entry stands for.

#include <string>

#include "platform/Component.h"

namespace chicane {

class RoomJoiner : public Component {
 public:
  RoomJoiner();

  // The exact name of the room, blanks included; the label shows it trimmed.
  std::string RoomName;

  // Asks the room service to join; the lobby hears of the outcome from the service.
  void Join();
};

}  // namespace chicane
