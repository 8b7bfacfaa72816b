/*
 * Sells the shown part in two steps. OnBtnBuyPart remembers the part and opens a dialog, and
 * OnBtnConfirmBuyPart repeats the checks before it takes coins and unlocks. Both rely on ForSale,
 * which reads the current part afresh each time.
 */
#include "tuning/TuningPartPurchase.h"

#include "platform/Runtime.h"
#include "platform/SetShown.h"
#include "progress/PlayerMoney.h"
#include "tuning/CommonPart.h"
#include "tuning/TuningController.h"

namespace chicane {

TuningPartPurchase::TuningPartPurchase() {
  Handle("OnBtnBuyPart", &TuningPartPurchase::OnBtnBuyPart);
  Handle("OnBtnConfirmBuyPart", &TuningPartPurchase::OnBtnConfirmBuyPart);
}

CommonPart* TuningPartPurchase::ForSale() const {
  CommonPart* part = tuning ? tuning->CurrentPart() : nullptr;
  if (!part || part->unlocked || part->price <= 0 || !money) return nullptr;
  return part;
}

void TuningPartPurchase::OnBtnBuyPart() {
  // An earlier offer is dropped first, so it cannot be confirmed after this press fails.
  offered_ = nullptr;
  CommonPart* part = ForSale();
  if (!part) return;
  if (money->GetMoney() < part->price) {
    SetShown(noMoneyDialog, true);
    return;
  }
  offered_ = part;
  SetShown(confirmDialog, true);
}

void TuningPartPurchase::OnBtnConfirmBuyPart() {
  CommonPart* part = ForSale();
  // The remembered pointer is compared and never dereferenced, so it may outlive its part.
  const bool stillOffered = part && part == offered_;
  // Cleared before paying, so a second confirmation buys nothing.
  offered_ = nullptr;
  SetShown(confirmDialog, false);
  if (!stillOffered) return;
  if (money->GetMoney() < part->price) {
    SetShown(noMoneyDialog, true);
    return;
  }
  const std::int32_t index = part->carPartIndex;
  {
    // The part unlocked and the coins paid, or after a crash neither.
    Preferences::Batch batch(runtime().prefs());
    money->AddMoney(-part->price);
    tuning->PlayerBuyPart();
  }
  // Sent after the batch has closed.
  runtime().analytics().Send("BuyPart_" + std::string(CarPartCategoryName(part->carPartCategoryName)) + "_" +
                             std::to_string(index) + "_ForCar_" + std::to_string(tuning->CarIndex()));
}

}  // namespace chicane
