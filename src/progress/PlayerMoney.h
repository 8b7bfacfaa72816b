#pragma once
// The player's coins: one 32-bit balance stored plainly under "money", guarded by a digest
// beside it. Loaded once before the first frame; a balance whose digest is missing or wrong
// counts as tampered with and becomes 0. Every change is saved at once, the balance and its
// digest together.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Component.h"

namespace chicane {

class MoneyDisplay;
class Preferences;
class Utilities;

class PlayerMoney : public Component {
 public:
  std::string preface;     // shown in front of the number in the money label
  std::int32_t money = 0;  // the balance

  static void Fields(auto& f) { f.Field("preface", &PlayerMoney::preface); }

  [[nodiscard]] std::int32_t GetMoney() const { return money; }
  // Adds `_money` (negative to spend), saves, and shows the result with a red flash. The
  // sum stops at the ends of the 32-bit range instead of wrapping round.
  void AddMoney(std::int32_t _money);

  // The balance the store holds if its digest vouches for it: 0 without a stored balance,
  // nothing when the balance is there but its digest is absent or differs.
  [[nodiscard]] static std::optional<std::int32_t> VerifiedBalance(const Preferences& prefs,
                                                                   const Utilities& utilities);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void LoadMoney();
  void SaveMoney();

  MoneyDisplay* garageGuiCtrl = nullptr;  // on the same object, or none (race scenes)
};

}  // namespace chicane
