// `chicane profile`: the player's stored progress as the game would load it, deciphered.
// It reads through the same secure store and coin digest check as the game, but opens the
// store read-only and never writes: a damaged value is shown as the default the game would
// replace it with, and stays damaged in the store until the game itself repairs it.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "app/Commands.h"
#include "app/DataFolder.h"
#include "engine/MemoryPreferences.h"
#include "engine/SqlitePreferences.h"
#include "platform/Analytics.h"
#include "platform/PreferenceKeys.h"
#include "progress/CarSelection.h"
#include "progress/PlayerMoney.h"
#include "progress/ProgressContext.h"
#include "progress/SystemLocalClock.h"
#include "progress/ValueText.h"
#include "tuning/CarPartCategories.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningManagerPrices.h"
#include "tuning/TuningStrings.h"
#include "tuning/UnlockFlags.h"

namespace chicane::app {

namespace {

struct ProfileOptions {
  std::string data;
  bool json = false;
};

// Reads of a store with every write dropped, so the secure store's repairs stay in memory.
class ReadOnlyPreferences final : public Preferences {
 public:
  explicit ReadOnlyPreferences(const Preferences& store) : store_(store) {}
  [[nodiscard]] bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
  [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
    return store_.GetInt(key, fallback);
  }
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const override {
    return store_.GetString(key, fallback);
  }
  void SetInt(std::string_view, std::int32_t) override {}
  void SetString(std::string_view, std::string_view) override {}
  void DeleteKey(std::string_view) override {}

 protected:
  void BeginBatch() override {}
  void CommitBatch() override {}
  void UndoBatch() noexcept override {}

 private:
  const Preferences& store_;
};

constexpr const char* kProfileProgram = "chicane profile";

// The profile's store, or an empty one when nothing was stored yet; the store file is not
// created by looking at it.
std::unique_ptr<Preferences> OpenStore(const std::filesystem::path& folder) {
  const std::filesystem::path file = PrefsFile(folder);
  if (!std::filesystem::exists(folder) || !std::filesystem::exists(file)) return std::make_unique<MemoryPreferences>();
  return std::make_unique<SqlitePreferences>(file, SqlitePreferences::Access::ReadOnly, [](const std::string& line) {
    std::fprintf(stderr, "chicane profile: %s\n", line.c_str());
  });
}

// The shortest text that reads back as the float, as a JSON number of the same digits.
double JsonNumber(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

int RunProfile(const ProfileOptions& options) {
  const auto folder = ResolveDataFolder(options.data);
  if (!folder) return Fail(kProfileProgram, 1, "no data folder: give --data DIR, or set XDG_DATA_HOME or HOME");

  std::unique_ptr<Preferences> store;
  try {
    // A folder named on the command line must exist; the default one is only missing
    // until the game first runs.
    if (!options.data.empty() && !std::filesystem::exists(*folder)) {
      return Fail(kProfileProgram, 1, folder->string() + ": no such data folder");
    }
    if (std::filesystem::exists(*folder) && !std::filesystem::is_directory(*folder)) {
      return Fail(kProfileProgram, 1, folder->string() + ": not a folder");
    }
    store = OpenStore(*folder);
  } catch (const std::filesystem::filesystem_error& e) {
    return Fail(kProfileProgram, 1, folder->string() + ": cannot open the data folder: " + e.code().message());
  } catch (const StoreError& e) {
    return Fail(kProfileProgram, 1, e.what());
  }

  ReadOnlyPreferences view(*store);
  Analytics repairs;
  ProgressContext progress(view, repairs, ProgressSettings{}, std::make_unique<SystemLocalClock>());
  SecureValues& values = progress.secureValues();

  const std::int32_t coins = PlayerMoney::VerifiedBalance(view, progress.utilities()).value_or(0);
  const std::int32_t races = values.GetRaceCount();
  const std::int32_t wins = values.GetWinCount();
  // The odometer counts in units of 100 m.
  const std::string mileageKm = FormatFloat(values.GetMileage() / 10.0f);
  const std::int32_t day = values.GetCurDay();
  const std::int32_t selectedCar = view.GetInt(keys::SelectedCarIndex, 0);

  if (options.json) {
    nlohmann::ordered_json out = {{"coins", coins}, {"races", races},  {"wins", wins},
                                  {"mileage_km", JsonNumber(mileageKm)}, {"day", day},
                                  {"selected_car", selectedCar}};
    out["open_cars"] = nlohmann::ordered_json::array();
    out["cars"] = nlohmann::ordered_json::array();
    for (std::int32_t car = 0; car < kCarModels; ++car) {
      if (IsCarOpen(view, car)) out["open_cars"].push_back(car);
      nlohmann::ordered_json unlocked = nlohmann::ordered_json::object();
      for (CarPartCategories cat : kPricedParts) {
        unlocked[std::string(CarPartCategoryName(cat))] =
            view.GetString(TuningManagerPrices::LockedPartsKey(car, cat), kDefaultUnlockFlags);
      }
      out["cars"].push_back({{"index", car},
                             {"installed_parts", view.GetString(keys::InstalledParts(car),
                                                                kDefaultInstalledParts)},
                             {"tuning_bonus", values.GetInstalledPartsStr2(car)},
                             {"unlocked", unlocked}});
    }
    std::printf("%s\n", out.dump().c_str());
  } else {
    std::printf("coins         %d\nraces         %d\nwins          %d\nmileage_km    %s\nday           %d\n"
                "selected_car  %d\n",
                coins, races, wins, mileageKm.c_str(), day, selectedCar);
  }
  return 0;
}

}  // namespace

void AddProfileCommand(CLI::App& app, int& exitStatus) {
  auto options = std::make_shared<ProfileOptions>();
  CLI::App* command = app.add_subcommand("profile", "Show the player's stored progress, deciphered");
  command->add_option("--data", options->data,
                      "the profile's data folder (default: $XDG_DATA_HOME/chicane or ~/.local/share/chicane)");
  command->add_flag("--json", options->json, "print one JSON object");
  command->callback([options, &exitStatus] { exitStatus = RunProfile(*options); });
}

}  // namespace chicane::app
