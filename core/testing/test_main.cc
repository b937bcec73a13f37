// The entry point of every native unit test program. The tests that show
// local clock times and dates expect the desk's reference time zone, so each
// program runs in America/Chicago whatever the machine's own zone is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  setenv("TZ", "America/Chicago", 1);
  tzset();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
