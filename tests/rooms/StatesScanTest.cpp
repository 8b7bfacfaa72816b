#include <gtest/gtest.h>

#include "rooms/Codec.h"
#include "rooms/StatesScan.h"

namespace chicane::rooms {
namespace {

// The relay reads States messages where they lie; whatever it forwards, Decode must accept,
// and whatever Decode refuses, it must refuse, or a client could slip past the checks.
std::vector<std::vector<std::uint8_t>> StateMessages() {
  const Values every{std::monostate{}, true, std::int32_t{-7}, 1.5f, 3.25, std::string("text"),
                     Vector3{1, 2, 3}, Quaternion{0, 0.5f, 0, 0.5f}, Bytes{1, 2, 3}};
  std::vector<std::vector<std::uint8_t>> out;
  for (const States& m : {States{2, 41, {{2001, every}, {2002, {1.0f}}}}, States{-300000, 200000, {}},
                          States{4, 1, {{4001, {std::string(kMaxTextValueBytes, 'x')}}}}}) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(Encode(m, bytes));
    out.push_back(std::move(bytes));
  }
  return out;
}

// Scan and Decode agree on `bytes`; where both accept, the scan's views and sender field are
// the decoded ones.
void ExpectAgreement(std::span<const std::uint8_t> bytes) {
  Message decoded;
  const bool decodes = Decode(bytes, kMaxClientMessageBytes, decoded) == DecodeError::None &&
                       std::holds_alternative<States>(decoded);
  StatesScan scan;
  ASSERT_EQ(ScanStates(bytes, kMaxClientMessageBytes, scan), decodes);
  if (!decodes) return;
  const States& m = std::get<States>(decoded);
  ASSERT_EQ(scan.viewCount, m.states.size());
  for (std::size_t i = 0; i < m.states.size(); ++i) EXPECT_EQ(scan.viewIds[i], m.states[i].viewId);
  std::vector<std::uint8_t> sender;
  ASSERT_TRUE(Encode(PlayerLeft{m.sender}, sender));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(scan.senderBegin),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(scan.senderEnd)),
            std::vector<std::uint8_t>(sender.begin() + 1, sender.end()));
}

TEST(StatesScan, AgreesWithDecodeOnEveryCutExtensionAndByteChange) {
  for (const auto& whole : StateMessages()) {
    ExpectAgreement(whole);
    for (std::size_t cut = 0; cut < whole.size(); ++cut) ExpectAgreement(std::span(whole).first(cut));
    for (int extra = 0; extra < 256; ++extra) {
      auto longer = whole;
      longer.push_back(static_cast<std::uint8_t>(extra));
      ExpectAgreement(longer);
    }
    // The long text's own bytes are left alone: the fields are all in front of it.
    for (std::size_t at = 0; at < std::min<std::size_t>(whole.size(), 80); ++at) {
      for (int b = 0; b < 256; ++b) {
        auto changed = whole;
        changed[at] = static_cast<std::uint8_t>(b);
        SCOPED_TRACE(::testing::Message() << "byte " << at << " = " << b);
        ExpectAgreement(changed);
      }
    }
  }
}

TEST(StatesScan, RefusesOtherMessagesAndWhatIsOverTheLimit) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(Encode(Destroy{2, 2001}, bytes));
  StatesScan scan;
  EXPECT_FALSE(ScanStates(bytes, kMaxClientMessageBytes, scan));
  const Values two{std::string(kMaxTextValueBytes, 'x'), std::string(kMaxTextValueBytes, 'y')};
  ASSERT_TRUE(Encode(States{1, 1, {{1001, two}}}, bytes));
  EXPECT_TRUE(ScanStates(bytes, bytes.size(), scan));
  EXPECT_FALSE(ScanStates(bytes, bytes.size() - 1, scan));
}

}  // namespace
}  // namespace chicane::rooms
