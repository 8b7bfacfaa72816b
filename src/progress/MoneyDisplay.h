#pragma once
// What the coin balance needs of a screen that shows it. The garage screen implements it;
// PlayerMoney shows the balance only when a component of its own object does.

#include <string>

#include "platform/Math.h"

namespace chicane {

class MoneyDisplay {
 public:
  virtual ~MoneyDisplay() = default;
  // Sets the money label's text.
  virtual void ShowMoney(const std::string& message) = 0;
  // Sets the text and shows it in `clr` for one second, then in the label's normal colour.
  virtual void ShowMoney(const std::string& message, Color clr) = 0;
};

}  // namespace chicane
