/*
 * Checks the message codec from both sides. One sample of each message type is encoded, measured
 * and decoded again, and its bytes are then cut short or lengthened. Hand-made bodies reach Decode
 * without passing through Encode, which lets them carry values out of range, while another test
 * hands bad messages to Encode itself. Samples feeds the first two tests; the rest build their own
 * input.
 */
#include <gtest/gtest.h>

#include "rooms/Codec.h"
#include "rooms/WireWriter.h"

namespace chicane::rooms {
namespace {

// One filled-in sample of every message, so that every Serialize function is exercised.
std::vector<Message> Samples() {
  // Holds the value kinds a property may have, including none. Vectors and byte strings appear
  // only in the call values below, because as properties they are refused.
  const PlayerProperties props{{"car", std::int32_t{3}}, {"tuning", std::string("000900000")},
                               {"ratio", 0.5f}, {"exact", 2.25}, {"ready", true}, {"gone", std::monostate{}}};
  const Values values{std::monostate{}, true, std::int32_t{-7}, 1.5f, 3.25, std::string("text"),
                      Vector3{1, 2, 3}, Quaternion{0, 0.5f, 0, 0.5f}, Bytes{0, 255, 7}};
  return {
      Hello{kProtocolVersion, "v1.0", "Alex"},
      Welcome{},
      JoinLobby{},
      LobbyJoined{},
      RoomList{{RoomInfo{"Alex", true, true, 2, 4}, RoomInfo{"Bo", false, true, 4, 4}}},
      CreateRoom{"Alex", 4, true, false, props},
      JoinRoom{"Alex", props},
      JoinedRoom{RoomInfo{"Alex", true, true, 2, 4}, 2, false, {{1, "Alex", props}, {2, "Bo", {}}}},
      OperationFailed{Operation::JoinRoom, 32765, "full"},
      LeaveRoom{},
      LeftRoom{},
      PlayerEntered{{7, "Cy", props}},
      PlayerLeft{7},
      SetProperties{3, 2, props},
      SetNickname{2, "Bo-2"},
      SetRoomOpen{1, false},
      RemoteCall{1, 5, "UpdateTrack", TargetGroup::MasterClient, values},
      Instantiate{2, 2001, "Car3", Vector3{1, 0, -4}, Quaternion{0, 0.7f, 0, 0.7f}, 0, values},
      Destroy{2, 2001},
      States{2, 41, {{2001, values}, {2002, {1.0f}}}},
      Ping{12.5},
      Pong{12.5, 100.25},
      RoomListChanged{{RoomInfo{"Cy", true, false, 1, 2}}, {"Alex", "Bo"}},
  };
}

TEST(Protocol, EverySampleRoundTripsAndMeasuresWhatItWrites) {
  const auto samples = Samples();
  // A message type added without a sample here makes the counts differ and stops the test.
  ASSERT_EQ(samples.size(), kMessageTypeCount);
  for (const Message& m : samples) {
    SCOPED_TRACE(kMessageTable[m.index()].name);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Encode(m, bytes));
    EXPECT_EQ(bytes.size(), EncodedSize(m));
    // The type byte is the position of the alternative in Message, and kMessageTable is indexed by
    // the same number, so reordering the alternatives changes the wire format.
    EXPECT_EQ(bytes[0], m.index());
    Message back;
    ASSERT_EQ(Decode(bytes, kMaxServerMessageBytes, back), DecodeError::None);
    EXPECT_EQ(back, m);
  }
}

TEST(Protocol, EveryTruncationAndEveryExtraByteIsRefused) {
  for (const Message& m : Samples()) {
    SCOPED_TRACE(kMessageTable[m.index()].name);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Encode(m, bytes));
    // Runs from no bytes at all to one byte short of the whole. The error may differ with the
    // place of the cut, so only success is ruled out.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      Message back;
      const DecodeError e = Decode(std::span(bytes).first(cut), kMaxServerMessageBytes, back);
      EXPECT_NE(e, DecodeError::None) << "cut at " << cut;
    }
    // The message before the extra byte is complete, so the error must be TrailingBytes and not a
    // complaint about a field.
    bytes.push_back(0);
    Message back;
    EXPECT_EQ(Decode(bytes, kMaxServerMessageBytes, back), DecodeError::TrailingBytes);
  }
}

TEST(Protocol, WholeMessageChecks) {
  Message out;
  EXPECT_EQ(Decode({}, kMaxClientMessageBytes, out), DecodeError::Empty);
  // Type bytes count from 0, so the count itself is the first one that names no message.
  const std::vector<std::uint8_t> unknown{static_cast<std::uint8_t>(kMessageTypeCount)};
  EXPECT_EQ(Decode(unknown, kMaxClientMessageBytes, out), DecodeError::UnknownType);
  std::vector<std::uint8_t> big;
  // Eight strings of 1000 characters give over 8000 bytes: too many under the client limit,
  // acceptable under the server limit. The same bytes are decoded with both, which shows that the
  // limit passed in decides.
  ASSERT_TRUE(Encode(RemoteCall{0, 1, "Big", TargetGroup::All, Values(8, std::string(1000, 'x'))}, big));
  EXPECT_GT(big.size(), kMaxClientMessageBytes);
  EXPECT_EQ(Decode(big, kMaxClientMessageBytes, out), DecodeError::Oversized);
  EXPECT_EQ(Decode(big, kMaxServerMessageBytes, out), DecodeError::None);
}

// Hand-made bodies whose values are out of range, each behind the right type byte.
struct BadBody {
  const char* name;
  MessageType type;
  // Excludes the type byte, which the test puts in front.
  std::vector<std::uint8_t> body;
};

TEST(Protocol, OutOfRangeFieldsAreRefused) {
  // Varints carry seven bits a byte, lowest first. In ff ff ff ff 1f the first four bytes give 28
  // bits and the last five more, 33 in all, one too many for 32 bits. In d8 00 the second byte
  // adds nothing, so the value has a shorter form and the longer one is refused. Property keys
  // must likewise rise strictly, which rules out both a repeated key and a wrong order.
  const std::vector<BadBody> cases{
      {"bool byte 2", MessageType::SetRoomOpen, {0, 2}},
      {"target group 3", MessageType::RemoteCall, {0, 2, 1, 'M', 3, 0}},
      {"empty method", MessageType::RemoteCall, {0, 2, 0, 0, 0}},
      {"value tag 9", MessageType::RemoteCall, {0, 2, 1, 'M', 0, 1, 9}},
      {"bytes longer than the limit", MessageType::RemoteCall, [] {
         // The length 0x81 0x02 reads as 1 + (2 << 7) = 257.
         std::vector<std::uint8_t> b{0, 2, 1, 'M', 0, 1, 8, 0x81, 0x02};  // 257 bytes
         // All 257 bytes are supplied because running out of bytes is Malformed too, and a short
         // body would pass this case without reaching the limit.
         b.resize(b.size() + 257, 1);
         return b;
       }()},
      {"bytes as property", MessageType::SetProperties, {0, 2, 1, 1, 'k', 8, 1, 0}},
      {"varint of six bytes", MessageType::PlayerLeft, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
      {"varint over 32 bits", MessageType::PlayerLeft, {0xff, 0xff, 0xff, 0xff, 0x1f}},
      {"string longer than its bytes", MessageType::SetNickname, {0, 10, 'a'}},
      {"nickname over the limit", MessageType::SetNickname, [] {
         std::vector<std::uint8_t> b{0, 65};
         // Two leading bytes, then the full 65 letters, so that only the length is wrong.
         b.resize(2 + 65, 'n');
         return b;
       }()},
      {"count beyond the bytes", MessageType::States, {0, 1, 30, 2}},
      {"count beyond the limit", MessageType::States, [] {
         std::vector<std::uint8_t> b{0, 1, 33};
         // Each of the 33 entries is a view id and a count of zero values. With every entry
         // present the count limit is what refuses the body, unlike the case above, where 30
         // entries are claimed and one byte follows.
         for (int i = 0; i < 33; ++i) b.insert(b.end(), {2, 0});
         return b;
       }()},
      {"no players allowed", MessageType::CreateRoom, {1, 'A', 0, 1, 1, 0}},
      {"seventeen players", MessageType::CreateRoom, {1, 'A', 17, 1, 1, 0}},
      {"vector as property", MessageType::SetProperties, {0, 2, 1, 1, 'k', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"empty property key", MessageType::SetProperties, {0, 2, 1, 0, 2, 2}},
      {"key twice", MessageType::SetProperties, {0, 2, 2, 1, 'k', 2, 2, 1, 'k', 2, 4}},
      {"keys out of order", MessageType::SetProperties, {0, 2, 2, 1, 'k', 2, 2, 1, 'a', 2, 4}},
      {"varint padded with a zero byte", MessageType::PlayerLeft, {0xd8, 0x00}},
      {"operation 2", MessageType::OperationFailed, {2, 0, 0}},
      {"room with 20 players", MessageType::RoomList, {1, 1, 'A', 1, 1, 20, 4}},
      {"changed room with 20 players", MessageType::RoomListChanged, {1, 1, 'A', 1, 1, 20, 4, 0}},
      {"removed name over the limit", MessageType::RoomListChanged, [] {
         std::vector<std::uint8_t> b{0, 1, 65};
         // No changed rooms, one removed name, its length 65: three bytes before the letters.
         b.resize(3 + 65, 'n');
         return b;
       }()},
  };
  for (const BadBody& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(c.type)};
    bytes.insert(bytes.end(), c.body.begin(), c.body.end());
    Message out;
    EXPECT_EQ(Decode(bytes, kMaxServerMessageBytes, out), DecodeError::Malformed);
  }
}

// Covers the sending side: an oversized name, an empty method, too many values, a vector as
// property, an oversized byte value and a room for no players. The sizes go one past the limit
// constants, so the cases follow when a limit changes.
TEST(Protocol, WritersRefuseWhatReadersWouldRefuse) {
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(Encode(SetNickname{0, std::string(kMaxNameBytes + 1, 'n')}, bytes));
  EXPECT_FALSE(Encode(RemoteCall{0, 1, "", TargetGroup::All, {}}, bytes));
  EXPECT_FALSE(Encode(RemoteCall{0, 1, "M", TargetGroup::All, Values(kMaxValues + 1, 1.0f)}, bytes));
  EXPECT_FALSE(Encode(SetProperties{0, 1, {{"pos", Vector3{}}}}, bytes));
  EXPECT_FALSE(Encode(RemoteCall{0, 1, "M", TargetGroup::All, {Bytes(kMaxBytesValue + 1)}}, bytes));
  EXPECT_FALSE(Encode(CreateRoom{"A", 0, true, true, {}}, bytes));
  // Zero can stand for refusal because an encoded message has at least its type byte.
  EXPECT_EQ(EncodedSize(SetNickname{0, std::string(kMaxNameBytes + 1, 'n')}), 0u);
}

TEST(Protocol, SignedNumbersKeepTheirValueAcrossTheVarintRange) {
  // The lowest value is written as a subtraction because 2147483648 does not fit an int; negating
  // it would give a wider type and the braced list would no longer have one element type.
  for (std::int32_t v : {0, 1, -1, 63, -64, 64, 1000, -1000, 2147483647, -2147483647 - 1}) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Encode(PlayerLeft{v}, bytes));
    Message back;
    ASSERT_EQ(Decode(bytes, kMaxServerMessageBytes, back), DecodeError::None);
    EXPECT_EQ(std::get<PlayerLeft>(back).actor, v);
  }
}

}  // namespace
}  // namespace chicane::rooms
