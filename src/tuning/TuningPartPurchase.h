#pragma once
// Buying the locked part that the component-tuned garage shows: the buy button offers it in
// a dialog, or says the coins do not cover it; the player's confirmation pays for it and has
// the tuning controller unlock it. The purchase is decided at confirmation: the part offered
// must still be the one shown, still locked, for sale, and covered by the balance.

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"

namespace chicane {

class CommonPart;
class PlayerMoney;
class TuningController;

class TuningPartPurchase : public Component {
 public:
  TuningController* tuning = nullptr;
  PlayerMoney* money = nullptr;
  GameObject* confirmDialog = nullptr;  // closed by the tuning screen when the category changes
  GameObject* noMoneyDialog = nullptr;

  static void Fields(auto& f) {
    f.Field("tuning", &TuningPartPurchase::tuning);
    f.Field("money", &TuningPartPurchase::money);
    f.Field("confirmDialog", &TuningPartPurchase::confirmDialog);
    f.Field("noMoneyDialog", &TuningPartPurchase::noMoneyDialog);
  }

  TuningPartPurchase();

  void OnBtnBuyPart();
  void OnBtnConfirmBuyPart();

 private:
  // The part shown when it can be bought now, or nullptr.
  [[nodiscard]] CommonPart* ForSale() const;

  CommonPart* offered_ = nullptr;
};

}  // namespace chicane
