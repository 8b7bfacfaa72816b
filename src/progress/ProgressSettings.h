#pragma once
// The keys and constants of the progress store. They are settings rather than code so that
// a build or a player profile can carry its own; the defaults are the ones every stored
// profile so far was written with, and a profile only reads back under the settings it was
// written with.

#include <string>

namespace chicane {

struct ProgressSettings {
  std::string saltKey = "Rm3vQ8wLp2XzN7tK";  // key-derivation salt, its UTF-8 bytes
  std::string viKey = "Hd5sJ9eWq4LcV1bM";    // cipher IV: its UTF-8 bytes, exactly 16
  std::string dayPassword = "q9Rw#kLe";
  std::string lastPlayTimePassword = "q9Rw#kLe";
  std::string tuningBonusPassword = "Tz7!pNa4";
  std::string statusPassword = "Gv2$xQm8";
  std::string mileagePassword = "Wd4&yHr1";
  std::string winPassword = "Kc6*uPs3";
  std::string racePassword = "Bn8%eJt5";
  std::string randomString = "p7Xe2Kq9Wz";        // salt appended to every coin digest
  std::string moneyVerifyField = "mnyChk4R8v";    // key of the coin digest
  // Salt and iteration count are fixed, so a key derived once per password holds for the
  // life of the Device; off, every call derives its key afresh.
  bool keepDerivedKeys = true;
};

}  // namespace chicane
