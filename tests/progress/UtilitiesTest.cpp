/*
 * Checks the salted MD5 digest against independent vectors, and then its form and its dependence
 * on the salt.
 */
#include "progress/Utilities.h"

#include <gtest/gtest.h>

#include "ProgressTestSupport.h"

namespace chicane {
namespace {

TEST(Md5Sum, MatchesTheIndependentDigest) {
  const auto rows = test::ReadFixture("md5_vectors.tsv");
  // The columns are input in hex, salt and digest. The exact count keeps a missing or shortened
  // file from passing with too few rows.
  ASSERT_EQ(rows.size(), 10u);
  for (const auto& row : rows) {
    const Utilities utilities(row[1], "mnyChk4R8v");
    EXPECT_EQ(utilities.Md5Sum(test::FromHex(row[0])), row[2]) << row[0] << " " << row[1];
  }
}

TEST(Md5Sum, IsThirtyTwoLowercaseHexDigitsAndDependsOnTheSalt) {
  const Utilities a("p7Xe2Kq9Wz", "mnyChk4R8v");
  const Utilities b("p7Xe2Kq9Wy", "mnyChk4R8v");
  for (const std::string input : {"", "0", "-2147483648", "\xE6\x97\xA5", "a long text that spans blocks"}) {
    const std::string digest = a.Md5Sum(input);
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
    EXPECT_NE(digest, b.Md5Sum(input));
  }
}

}  // namespace
}  // namespace chicane
