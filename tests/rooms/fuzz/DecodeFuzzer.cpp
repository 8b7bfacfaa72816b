// libFuzzer target for the message decoder: no input may crash it, and whatever decodes must
// encode back to the very same bytes, so that reader and writer cannot disagree. The relay's
// in-place reading of States messages must accept exactly what decodes as one.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "rooms/Codec.h"
#include "rooms/StatesScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chicane::rooms;
  Message message;
  const bool decodes = Decode(std::span(data, size), kMaxServerMessageBytes, message) == DecodeError::None;
  StatesScan scan;
  if (ScanStates(std::span(data, size), kMaxServerMessageBytes, scan) != (decodes && std::holds_alternative<States>(message)))
    std::abort();
  if (!decodes) return 0;
  std::vector<std::uint8_t> again;
  // Floats round-trip bit for bit, so even NaN payloads must come back unchanged.
  if (!Encode(message, again) || again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  if (EncodedSize(message) != size) std::abort();
  return 0;
}
