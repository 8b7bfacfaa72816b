// libFuzzer target for the message decoder: no input may crash it, and whatever decodes must
// encode back to the very same bytes, so that reader and writer cannot disagree.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "rooms/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chicane::rooms;
  Message message;
  if (Decode(std::span(data, size), kMaxServerMessageBytes, message) != DecodeError::None) return 0;
  std::vector<std::uint8_t> again;
  // Floats round-trip bit for bit, so even NaN payloads must come back unchanged.
  if (!Encode(message, again) || again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  if (EncodedSize(message) != size) std::abort();
  return 0;
}
