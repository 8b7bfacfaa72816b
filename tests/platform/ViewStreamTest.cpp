// A copy's view of one received state: values come back in order and of their kinds, the
// wrong kind or a read past the end gives the default, and bytes are read where they arrived.

#include "platform/ViewStream.h"

#include <gtest/gtest.h>

namespace chicane {
namespace {

TEST(ViewStream, ReadsTheReceivedValuesInOrderAndInPlace) {
  const Values received{Bytes{1, 2, 3}, 2.5f, Bytes{}, std::int32_t{7}};
  ViewStream stream = ViewStream::ForReading(received);
  ASSERT_TRUE(stream.isReading());

  const std::span<const std::uint8_t> first = stream.ReceiveNextBytes();
  // The very bytes that arrived, not a copy of them.
  EXPECT_EQ(first.data(), std::get<Bytes>(received[0]).data());
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(stream.ReceiveNextBytes().size(), 0u) << "a float read as bytes";
  EXPECT_TRUE(stream.ReceiveNextBytes().empty()) << "empty bytes";
  EXPECT_EQ(stream.ReceiveNext<float>(), 0.0f) << "an integer read as a float";
  EXPECT_TRUE(stream.ReceiveNextBytes().empty()) << "past the end";
  EXPECT_EQ(stream.ReceiveNext<std::int32_t>(), 0) << "past the end";
}

TEST(ViewStream, AnOwnersStreamKeepsWhatWasWrittenForTheSend) {
  ViewStream stream = ViewStream::ForWriting();
  ASSERT_TRUE(stream.isWriting());
  float speed = 3;
  stream.Serialize(speed);
  stream.SendNext(Bytes{9});
  EXPECT_EQ(stream.values(), (Values{3.0f, Bytes{9}}));
  EXPECT_EQ(stream.TakeValues(), (Values{3.0f, Bytes{9}}));
}

}  // namespace
}  // namespace chicane
