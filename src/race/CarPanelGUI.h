#pragma once
// One row of a player list: the icon and name of the car a race manager assigns to it, with
// the race time when `showTime` is set. The first frame it shows a finished car the row
// freezes, and keeps showing that car for the rest of the scene whatever is assigned later.

#include <string>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"
#include "race/CarGUI.h"
#include "race/CarNamePlate.h"
#include "race/CarRaceControl.h"

namespace chicane {

class NetworkView;

class CarPanelGUI : public Component {
 public:
  Ref<CarRaceControl> car;   // may end before the row: its driver left
  Ref<CarGUI> carGUI;
  Ref<CarNamePlate> avatar;
  Image* playerIcon = nullptr;
  Sprite noCar;              // shown in an empty row
  TextLabel* playerMessage = nullptr;
  bool showTime = false;
  bool playerFinished = false;
  Sprite tmpPlayerIcon;
  std::string tmpPlayerMessage;
  bool local = false;

  static void Fields(auto& f) {
    f.Field("car", &CarPanelGUI::car);
    f.Field("carGUI", &CarPanelGUI::carGUI);
    f.Field("avatar", &CarPanelGUI::avatar);
    f.Field("playerIcon", &CarPanelGUI::playerIcon);
    f.Field("noCar", &CarPanelGUI::noCar);
    f.Field("playerMessage", &CarPanelGUI::playerMessage);
    f.Field("showTime", &CarPanelGUI::showTime);
    f.Field("playerFinished", &CarPanelGUI::playerFinished);
    f.Field("tmpPlayerIcon", &CarPanelGUI::tmpPlayerIcon);
    f.Field("tmpPlayerMessage", &CarPanelGUI::tmpPlayerMessage);
    f.Field("local", &CarPanelGUI::local);
  }

  // Assigns a car, or none, to the row; the local player's row is written in green.
  void SetCar(CarRaceControl* newCar, bool localCar);
  // Minutes, seconds and milliseconds, zero-padded: 83.5 s is "01:23:500".
  [[nodiscard]] static std::string FormatTime(float time);

  static constexpr Color kLocalColor{0, 1, 0, 1};
  static constexpr Color kOtherColor{1, 1, 1, 1};

 protected:
  void Update() override;

 private:
  // The car's place when the race manager gave it this row. A row freezes only while its car
  // still holds that place: a result that moves the car on to another row arrives before the
  // manager has moved it there.
  std::int32_t shownPosition_ = 0;
  Ref<CarRaceControl> partsOf_;  // the car whose parts carGUI, avatar and carView_ are
  Ref<NetworkView> carView_;     // its networked object; nullptr offline
};

}  // namespace chicane
