#pragma once
// The advert on the screen: a full-screen panel over the scene, kept across scene loads for
// as long as the advert lasts, with a Close control that ends it early. The simulated
// network that opened it decides when it ends and removes it.

#include <functional>
#include <string>

#include "platform/Component.h"

namespace chicane {
class Scene;
}

namespace chicane::services {

class AdvertCard : public Component {
 public:
  AdvertCard();

  // A new card on the scene with `title`; `onClose` runs when the player presses Close.
  static AdvertCard& Open(Scene& scene, const std::string& title, std::function<void()> onClose);
  // Takes the card off the screen.
  void Remove();

 private:
  void Close();

  std::function<void()> onClose_;
};

}  // namespace chicane::services
