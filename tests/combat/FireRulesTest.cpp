/*
 * Checks three rules of firing as plain functions, with no room, device or scene: the ammunition a
 * refill leaves, whether a target lies where the projectile goes, and the pose a projectile starts
 * from. Tables of named cases feed one parameterised test per rule, so a new case is a new row
 * with a unique name. The cases share no state and can run in any order.
 */
#include "combat/FireRules.h"

#include <gtest/gtest.h>

#include "combat/Weapon.h"

namespace chicane::test {
namespace {

struct RefillCase {
  const char* name;
  std::int32_t current, max, amount, expected;
};

class Refill : public ::testing::TestWithParam<RefillCase> {};

TEST_P(Refill, GivesTheRuleOfAmmunition) {
  const RefillCase& c = GetParam();
  EXPECT_EQ(RefilledAmmo(c.current, c.max, c.amount), c.expected);
}

// A negative amount fills to the maximum; otherwise the sum is capped there, even when the amount
// is 0 and the count starts above it. In the last row 5 + 2147483647 does not fit in 32 bits, so a
// plain 32-bit sum would overflow before the cap.
INSTANTIATE_TEST_SUITE_P(Cases, Refill,
                         ::testing::Values(RefillCase{"ByAmount", 3, 10, 4, 7}, RefillCase{"CappedAtTheMaximum", 8, 10, 5, 10},
                                           RefillCase{"NegativeFillsUp", 2, 10, -1, 10},
                                           RefillCase{"AboveTheMaximumDropsToIt", 10, 6, 1, 6},
                                           RefillCase{"AboveTheMaximumDropsOnZero", 10, 6, 0, 6},
                                           RefillCase{"HugeAmountDoesNotOverflow", 5, 10, 2147483647, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SightCase {
  const char* name;
  Vector3 target;
  // Reach ahead in metres; 0 stands for a mine, which looks for its target behind the car.
  float range;
  bool fires;
};

class Sights : public ::testing::TestWithParam<SightCase> {};

// The shooter stands at the origin heading +z.
TEST_P(Sights, FireOnlyAtACarWhereTheProjectileGoes) {
  const SightCase& c = GetParam();
  EXPECT_EQ(TargetInSights({0, 0, 0}, {0, 0, 1}, c.target, c.range), c.fires);
}

// The point 20 m aside at 50 m is about 22 degrees off the heading and is refused, while 5 m up at
// 50 m still counts. For a mine, a follower about 10 m behind is in reach and one at 30 m is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sights,
    ::testing::Values(SightCase{"AheadInRange", {0, 0, 50}, 300, true}, SightCase{"AheadBeyondRange", {0, 0, 301}, 300, false},
                      SightCase{"AheadButWide", {20, 0, 50}, 300, false},
                      SightCase{"AheadOnAHillCounts", {0, 5, 50}, 300, true},
                      SightCase{"BehindARangedGun", {0, 0, -20}, 300, false},
                      SightCase{"FollowerBehindAMine", {1, 0, -10}, 0, true},
                      SightCase{"FarFollowerBehindAMine", {0, 0, -30}, 0, false},
                      SightCase{"AheadOfAMine", {0, 0, 10}, 0, false}, SightCase{"ItselfNever", {0, 0, 0.5f}, 300, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PoseCase {
  const char* name;
  bool fixed;
  Vector3 weaponEuler;
  Vector3 expectedEuler;
  // The weapon's own height of 1.2, or the template's 0.5 when the pose is fixed; x and z come
  // from the weapon either way.
  float expectedY;
};

class StartPose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(StartPose, TakesOutThePitchOrTakesTheTemplates) {
  const PoseCase& c = GetParam();
  const Pose weapon{{3, 1.2f, 7}, Quaternion::Euler(c.weaponEuler)};
  const Pose templatePose{{0, 0.5f, 0}, Quaternion::Euler(0, 45, 0)};
  const Pose p = Weapon::ProjectilePose(c.fixed, weapon, templatePose);
  EXPECT_FLOAT_EQ(p.position.x, 3);
  EXPECT_FLOAT_EQ(p.position.y, c.expectedY);
  EXPECT_FLOAT_EQ(p.position.z, 7);
  // Compares the angle between the rotations, since different Euler angles can describe the same
  // turn.
  EXPECT_LT(Angle(p.rotation, Quaternion::Euler(c.expectedEuler)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartPose,
    ::testing::Values(PoseCase{"LevelCarFiresAhead", false, {0, 30, 0}, {0, 30, 0}, 1.2f},
                      PoseCase{"NoseUpCarFiresLevel", false, {-20, 30, 0}, {0, 30, 0}, 1.2f},
                      PoseCase{"NoseDownCarFiresLevel", false, {15, -60, 0}, {0, -60, 0}, 1.2f},
                      PoseCase{"RolledCarKeepsTheRoll", false, {0, 30, 10}, {0, 30, 10}, 1.2f},
                      PoseCase{"MineAtTheTemplatesHeightAndTurn", true, {-20, 30, 10}, {0, 45, 0}, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartPose, ANoseUpShotFliesLevel) {
  // Left in, the 25 degree pitch would give the heading a y of about 0.42.
  const Pose p = Weapon::ProjectilePose(false, {{0, 1, 0}, Quaternion::Euler(-25, 0, 0)}, {});
  const Vector3 heading = p.rotation * Vector3::Forward();
  EXPECT_NEAR(heading.y, 0, 1e-5f);
  EXPECT_NEAR(heading.z, 1, 1e-5f);
}

}  // namespace
}  // namespace chicane::test
