#pragma once
// Sits on every car. On the local player's car it writes the lap and position labels and the
// wrong-way warning; on every car it answers for the panels and the name plate (icon, driver
// name, avatar address, whether the driver is this device's player) and carries the exchange
// of colours and tuning with the other devices. Queries and calls work whether or not the
// component is switched on; the race manager switches it on for the local car only.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"
#include "platform/Value.h"

namespace chicane {

class AES;
class CarRaceControl;
class Rigidbody;
class TuningManagerCar;

class CarGUI : public Component {
 public:
  TextLabel* speedGUI = nullptr;     // handed over by the race manager; written by others
  TextLabel* positionGUI = nullptr;
  TextLabel* lapGUI = nullptr;
  TextLabel* messagesGUI = nullptr;  // shared with the race manager
  Sprite carIcon;                    // loaded on first request
  Rigidbody* m_rigidbody = nullptr;
  // A free ride takes the tracker off the local car, so it may end before this component.
  Ref<CarRaceControl> carRaceControl;
  bool isWrongWay = false;
  float wrongWayTime = 0;            // seconds the wrong-way condition has held unbroken

  static void Fields(auto& f) {
    f.Field("speedGUI", &CarGUI::speedGUI);
    f.Field("positionGUI", &CarGUI::positionGUI);
    f.Field("lapGUI", &CarGUI::lapGUI);
    f.Field("messagesGUI", &CarGUI::messagesGUI);
    f.Field("carIcon", &CarGUI::carIcon);
    f.Field("isWrongWay", &CarGUI::isWrongWay);
    f.Field("wrongWayTime", &CarGUI::wrongWayTime);
  }

  CarGUI();

  // "icon" + the bot's car number, or + the owner's "car" property, in the paint the car wears
  // on this device; empty while neither is known.
  [[nodiscard]] Sprite GetIcon();
  [[nodiscard]] std::string GetAvatarUrl() const;  // empty when the owner published none
  [[nodiscard]] std::string GetPlayerName() const;
  [[nodiscard]] bool GetIsLocal() const;

  // Each reaches the other devices' copies of this car, with this device's nickname.
  void SendColor(std::int32_t color);
  void SendColorRims(std::int32_t color);
  void SendTuning(std::string tuning);
  void SendTuningBonus(std::string tuningBonus);
  // Sends the look this device stored for car model `carIndex`: tuning, tuning bonus, body and
  // rim colours, with a log line for each but the bonus. What every manager does for the
  // local player's new car.
  void SendStoredLook(std::int32_t carIndex);

  void ReceiveColor(std::int32_t color, std::string name);
  void ReceiveColorRims(std::int32_t color, std::string name);
  void ReceiveTuning(std::string tuning, std::string name);
  void ReceiveTuningBonus(std::string tuningBonusEncrypt, std::string name);

  // The plain tuning-bonus string inside a received one; no bonus parts when it does not
  // decipher or is not eight characters long.
  [[nodiscard]] static std::string DecipherTuningBonus(std::string_view tuningBonusEncrypt, const AES& aes,
                                                       std::string_view password);

  // Continuous wrong-way driving shows the warning after this long.
  static constexpr float kWrongWayDelay = 0.99f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Send(std::string_view method, Value value);
  [[nodiscard]] TuningManagerCar* Tuning();
  [[nodiscard]] Sprite LoadIcon() const;

  // Kept once found: every race panel asks for its car's icon every frame, and a search of
  // the car's tree casts every component of every node.
  Ref<TuningManagerCar> tuning_;
};

}  // namespace chicane
