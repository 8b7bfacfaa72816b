#pragma once
// The integrity digest with which the coin balance guards its plainly stored value, and the
// key it is stored under. One per Device, from its progress settings.

#include <string>
#include <string_view>

namespace chicane {

class Runtime;

class Utilities {
 public:
  Utilities(std::string randomString, std::string moneyVerifyField);

  // The Utilities of the Device `runtime` belongs to.
  [[nodiscard]] static Utilities& Of(Runtime& runtime);

  // MD5 of the UTF-8 bytes of `strToEncrypt` followed by randomString: 32 lowercase
  // hexadecimal digits.
  [[nodiscard]] std::string Md5Sum(std::string_view strToEncrypt) const;
  [[nodiscard]] const std::string& randomString() const { return randomString_; }
  [[nodiscard]] const std::string& moneyVerifyField() const { return moneyVerifyField_; }

 private:
  std::string randomString_;
  std::string moneyVerifyField_;
};

}  // namespace chicane
