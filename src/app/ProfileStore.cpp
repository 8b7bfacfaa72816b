/*
 * Finds the data folder, creates it if needed and opens the store inside it for reading and
 * writing, with folder failures turned into StoreError.
 */
#include "app/ProfileStore.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/DataFolder.h"
#include "engine/SqlitePreferences.h"

namespace chicane::app {

std::unique_ptr<Preferences> OpenProfile(const std::string& dataOption, const std::string& program) {
  const auto folder = ResolveDataFolder(dataOption);
  if (!folder) throw StoreError("no data folder: give --data DIR, or set XDG_DATA_HOME or HOME");
  std::error_code error;
  // Must precede opening the store, whose file lies in this folder. An existing folder is no
  // error.
  std::filesystem::create_directories(*folder, error);
  if (error) throw StoreError(folder->string() + ": cannot create the data folder: " + error.message());
  // `program` is captured by value, so the callback does not depend on the caller's string.
  return std::make_unique<SqlitePreferences>(PrefsFile(*folder), SqlitePreferences::Access::ReadWrite,
                                             [program](const std::string& line) {
                                               std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
                                             });
}

}  // namespace chicane::app
