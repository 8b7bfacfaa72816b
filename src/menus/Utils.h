#pragma once
// General control actions that any scene's controls may call: load a scene, open an address,
// send an analytics event, quit, set the time scale, set the status value, and the
// games-service client's sign-out and screens (nothing without a client).

#include <string>

#include "platform/Component.h"

namespace chicane {

class Utils : public Component {
 public:
  Utils();

  void LoadScene(std::string name);
  void OpenUrl(std::string url);
  void Analytics(std::string name);
  void Quit();
  void TimeScale(float scale);  // 0 pauses, 1 runs
  void SetStatus(std::string value);
  void SignOut();
  void OpenAchiv();
  void OpenLeadBoard();
};

}  // namespace chicane
