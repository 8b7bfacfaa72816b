// What keeping the derived key per password buys a secure read and write. Without it every
// Encrypt and Decrypt derives its key anew (1000 HMAC-SHA1 rounds); a read enciphers the
// default and deciphers the stored text, so it derives twice.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/MemoryPreferences.h"
#include "platform/Analytics.h"
#include "progress/ProgressContext.h"
#include "progress/SystemLocalClock.h"

namespace chicane {
namespace {

struct Store {
  explicit Store(bool keepKeys) {
    ProgressSettings settings;
    settings.keepDerivedKeys = keepKeys;
    context = std::make_unique<ProgressContext>(prefs, analytics, settings, std::make_unique<SystemLocalClock>());
    context->secureValues().SetRaceCount("41");
  }
  MemoryPreferences prefs;
  Analytics analytics;
  std::unique_ptr<ProgressContext> context;
};

void SecureRead(benchmark::State& state) {
  Store store(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(store.context->secureValues().GetRaceCount());
}
BENCHMARK(SecureRead)->ArgName("keptKey")->Arg(0)->Arg(1);

void SecureWrite(benchmark::State& state) {
  Store store(state.range(0) != 0);
  for (auto _ : state) store.context->secureValues().SetRaceCount("42");
}
BENCHMARK(SecureWrite)->ArgName("keptKey")->Arg(0)->Arg(1);

void KeyDerivation(benchmark::State& state) {
  Store store(false);
  for (auto _ : state) benchmark::DoNotOptimize(store.context->aes().DeriveKey("Bn8%eJt5"));
}
BENCHMARK(KeyDerivation);

}  // namespace
}  // namespace chicane

BENCHMARK_MAIN();
