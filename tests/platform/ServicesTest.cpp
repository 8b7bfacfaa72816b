/*
 * Checks how a Services registry answers for a type in three states: never installed, installed as
 * null, and installed. Get and Find both die on a type never installed, while a null one is
 * returned by Find and fatal only in Get. Keep takes ownership of its object; Provide merely
 * points at one.
 */
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/DeviceRandom.h"

namespace chicane {
namespace {

struct Counter {
  explicit Counter(int& ends) : ends_(ends) {}
  ~Counter() { ++ends_; }
  int& ends_;
};

TEST(ServicesDeathTest, ALookUpOfAServiceNeverInstalledNamesItAndTheSetUpThatForgotIt) {
  // A set-up that installs the network and forgets the random source.
  Services services("test::SetUpThatForgetsTheRandomSource");
  int network = 0;
  services.Provide<int>(&network);
  // A death test runs its statement in a child process, so `services` is still usable for the next
  // check.
  EXPECT_DEATH((void)services.Get<DeviceRandom>(),
               "chicane::DeviceRandom was never installed on this Device: test::SetUpThatForgetsTheRandomSource");
  EXPECT_DEATH((void)services.Find<DeviceRandom>(), "chicane::DeviceRandom was never installed");
}

TEST(ServicesDeathTest, AServiceInstalledAsNoneIsSkippableButNotRequired) {
  Services services("test::OfflineSetUp");
  services.Provide<DeviceRandom>(nullptr);
  EXPECT_EQ(services.Find<DeviceRandom>(), nullptr);
  EXPECT_DEATH((void)services.Get<DeviceRandom>(), "chicane::DeviceRandom is needed here, but test::OfflineSetUp");
}

TEST(Services, KeptServicesLiveUntilReplacedAndProvidedOnesAreNotOwned) {
  int ends = 0;
  {
    Services services("test");
    Counter& first = services.Keep(std::make_unique<Counter>(ends));
    EXPECT_EQ(&services.Get<Counter>(), &first);
    Counter& second = services.Keep(std::make_unique<Counter>(ends));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(services.Find<Counter>(), &second);

    // Declared after `services`, so it is destroyed first; the null provided below means the
    // registry no longer points at it by then.
    Counter outside(ends);
    services.Provide<Counter>(&outside);  // ends the kept one, and does not own this one
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(&services.Get<Counter>(), &outside);
    services.Provide<Counter>(nullptr);
    EXPECT_EQ(services.Find<Counter>(), nullptr);
  }
  EXPECT_EQ(ends, 3);  // only `outside`, at the end of its own scope
}

}  // namespace
}  // namespace chicane
