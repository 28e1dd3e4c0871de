// The time text: ticks / 50 as a float, cut after the second decimal. The
// expected texts are worked out from the float nearest each quotient.
#include <gtest/gtest.h>

#include "base/str.h"
#include "world/time_text.h"

namespace zk {
namespace {

TEST(TimeText, CutsTheFloatAfterTwoDecimals) {
  struct Case {
    int ticks;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.00"},
      {1, "0.01"},      // 0.0199999996
      {2, "0.03"},      // 0.0399999991
      {3, "0.05"},      // 0.0599999987
      {7, "0.14"},      // 0.140000001
      {50, "1.00"},     // exact
      {6000, "120.00"},
      {123456, "2469.12"},  // 2469.12012
  };
  for (const Case& c : cases) EXPECT_EQ(ToBytes(TimeText(c.ticks)), c.text) << c.ticks << " ticks";
}

}  // namespace
}  // namespace zk
