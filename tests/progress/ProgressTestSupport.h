/*
 * Expected digests and cipher texts come from tab-separated files in which raw bytes are written
 * as hex pairs, so FixtureCipherText decodes the plain column to find its row. ProgressDevice owns
 * what its Device is built on and installs a ProgressContext with a FixedClock. Tests move time
 * through the clock pointer and reach the stored values through prefs() and progress().
 */
#pragma once
// Shared pieces of the progress tests: the fixture files, and a Device with the progress
// components and a clock the test sets installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "platform/ComponentRegistry.h"
#include "progress/ProgressContext.h"
#include "progress/RegisterProgressComponents.h"
#include "support/TestClock.h"

namespace chicane::test {

inline std::string FromHex(const std::string& hex) {
  std::string out;
  // Two digits make one byte, so "4142" gives "AB"; an odd last digit is dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// The rows of a tab-separated fixture file, without its comment lines.
inline std::vector<std::vector<std::string>> ReadFixture(const std::string& name) {
  const char* root = std::getenv("CHICANE_SOURCE_DIR");
  const std::string path = std::string(root ? root : ".") + "/tests/progress/fixtures/" + name;
  std::ifstream in(path);
  // A failed expectation does not end the function, so a missing file also gives an empty table.
  EXPECT_TRUE(in) << "missing fixture " << path;
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    for (std::string field; std::getline(ss, field, '\t');) fields.push_back(field);
    // getline yields no field after a final tab, so a row with an empty last column would come out
    // one field short without this.
    if (line.back() == '\t') fields.emplace_back();
    rows.push_back(std::move(fields));
  }
  return rows;
}

// The independent cipher text of `plain` under `password`, from the fixtures.
inline std::string FixtureCipherText(const std::string& password, const std::string& plain) {
  for (const auto& row : ReadFixture("cipher_vectors.tsv")) {
    if (row[0] == password && FromHex(row[1]) == plain) return row[2];
  }
  ADD_FAILURE() << "no fixture for " << plain << " under " << password;
  return {};
}

struct ProgressDevice {
  // The registry and the content are declared before the device and so destroyed after it, because
  // the device is given pointers to both.
  ComponentRegistry registry;
  ContentLibrary content;
  std::unique_ptr<Device> device;
  FixedClock* clock = nullptr;

  explicit ProgressDevice(ProgressSettings settings = {}) {
    RegisterEngineComponents(registry);
    RegisterProgressComponents(registry);
    DeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    device = std::make_unique<Device>(std::move(options));
    auto fixed = std::make_unique<FixedClock>(At(2026, 12, 23, 2, 47, 5));
    // Taken before the move, which leaves fixed empty; this pointer does not own the clock.
    clock = fixed.get();
    ProgressContext::Install(*device, std::move(settings), std::move(fixed));
  }
  [[nodiscard]] Preferences& prefs() const { return device->prefs(); }
  [[nodiscard]] ProgressContext& progress() const { return ProgressContext::Of(*device); }
};

}  // namespace chicane::test
