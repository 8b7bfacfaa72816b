// What keeping the derived key per password buys a secure read and write. Without it every
// Encrypt and Decrypt derives its key anew (1000 HMAC-SHA1 rounds). Beside the read with the
// kept key, in the same iterations, one bare AES-128-CBC block decrypt whose cipher context
// and key schedule are kept: the least that deciphering a stored value can cost.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

#include "engine/MemoryPreferences.h"
#include "platform/Analytics.h"
#include "progress/ProgressContext.h"
#include "progress/SystemLocalClock.h"
#include "measure/SideBySide.h"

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

void SecureReadVsBareBlock(benchmark::State& state) {
  Store store(true);
  const AES::Key key = store.context->aes().DeriveKey("Bn8%eJt5");
  const std::array<unsigned char, AES::BlockSize> iv{};
  std::array<unsigned char, AES::BlockSize> in{41};
  std::array<unsigned char, AES::BlockSize * 2> out{};
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data());
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  bench::SideBySide(1000).Run(
      state, [&] { benchmark::DoNotOptimize(store.context->secureValues().GetRaceCount()); },
      [&] {
        int written = 0;
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, nullptr, iv.data());
        EVP_DecryptUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out);
        in[0] ^= out[0];
      });
}
BENCHMARK(SecureReadVsBareBlock)->UseManualTime();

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
