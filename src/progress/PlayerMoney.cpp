/*
 * Loads, changes and saves the coin balance, keeping the stored number and its digest in step.
 * LoadMoney takes a balance only through VerifiedBalance, while AddMoney works on the loaded field
 * and saves the result, so coins added before Start has run would overwrite the stored balance.
 * The label is updated only when Awake found a MoneyDisplay.
 */
#include "progress/PlayerMoney.h"

#include <algorithm>
#include <limits>

#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "progress/MoneyDisplay.h"
#include "progress/Utilities.h"
#include "progress/ValueText.h"

namespace chicane {

namespace {
constexpr Color kSpendFlash{1, 0, 0, 0.5f};
}  // namespace

std::optional<std::int32_t> PlayerMoney::VerifiedBalance(const Preferences& prefs, const Utilities& utilities) {
  if (!prefs.HasKey(keys::Money)) return 0;
  const std::int32_t stored = prefs.GetInt(keys::Money, 0);
  const std::string& field = utilities.moneyVerifyField();
  // The digest covers the balance as decimal text, so SaveMoney must format the number the same
  // way.
  if (!prefs.HasKey(field) || prefs.GetString(field) != utilities.Md5Sum(FormatInt32(stored))) return std::nullopt;
  return stored;
}

void PlayerMoney::Awake() { garageGuiCtrl = GetComponent<MoneyDisplay>(); }

void PlayerMoney::Start() { LoadMoney(); }

void PlayerMoney::LoadMoney() {
  const auto verified = VerifiedBalance(runtime().prefs(), Utilities::Of(runtime()));
  if (!verified) {
    money = 0;
    SaveMoney();
    return;
  }
  money = *verified;
  if (garageGuiCtrl) garageGuiCtrl->ShowMoney(preface + FormatInt32(money));
}

void PlayerMoney::SaveMoney() {
  const Utilities& utilities = Utilities::Of(runtime());
  // A balance stored without its digest would read back as tampered with, and so as 0.
  Preferences::Batch batch(runtime().prefs());
  runtime().prefs().SetInt(keys::Money, money);
  runtime().prefs().SetString(utilities.moneyVerifyField(), utilities.Md5Sum(FormatInt32(money)));
}

void PlayerMoney::AddMoney(std::int32_t _money) {
  using Limits = std::numeric_limits<std::int32_t>;
  // Summed in 64 bits so that the clamp sees the true result: 2147483600 + 100 gives 2147483700,
  // which is kept as 2147483647.
  const std::int64_t sum = std::int64_t{money} + _money;
  money = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
  SaveMoney();
  if (garageGuiCtrl) garageGuiCtrl->ShowMoney(preface + FormatInt32(money), kSpendFlash);
}

}  // namespace chicane
