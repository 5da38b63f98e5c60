/*
 * Checks that BlankDescription turns every column from 34 up to the last three characters into
 * blanks, and leaves the first 33 columns and the category code as they were.
 */
#include "core/ekd_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BlankDescription, BlanksFromColumn34UpToTheCategoryCode) {
  std::string record(33, 'n');
  record += std::string(40, 'd') + "CAT";
  BlankDescription(record);
  EXPECT_EQ(record, std::string(33, 'n') + std::string(40, ' ') + "CAT");

  // A 64-character description gets the same treatment: the blanks stop where the last three
  // characters begin, whatever the record's length.
  std::string longer = std::string(33, 'x') + std::string(64, 'd') + "GAM";
  BlankDescription(longer);
  EXPECT_EQ(longer, std::string(33, 'x') + std::string(64, ' ') + "GAM");

  // Too short to hold a description: nothing changes.
  std::string tiny = "ABC";
  BlankDescription(tiny);
  EXPECT_EQ(tiny, "ABC");
}

}  // namespace
