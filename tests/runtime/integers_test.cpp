/*
 * Checks the conversions between text and integers with tables of named cases, so that a failure
 * prints the name of the case. Accepted texts go through both the throwing parser and the one that
 * returns an optional, and the two must agree. Refused texts must give an empty optional from one
 * and an EConvertError with its exact message from the other. The writer comes last, tested by its
 * text and by reading that text back.
 */
#include "platform/runtime/integers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "platform/runtime/errors.h"

namespace dorvena {
namespace {

TEST(StrToInt, AcceptsDecimalAndHexForms) {
  // Hex digits give the 32-bit pattern, so $80000000 is INT_MIN and $FFFFFFFF is -1, although
  // decimal 2147483648 is refused. Leading zeros do not count towards the eight digits:
  // $0000000000A is 10.
  struct Case {
    const char* name;
    const char* text;
    int value;
  } cases[] = {
      {"digit", "5", 5},
      {"leading blank", " 5", 5},
      {"several leading blanks", "   -3", -3},
      {"plus", "+5", 5},
      {"minus", "-3", -3},
      {"zero", "0", 0},
      {"minus zero", "-0", 0},
      {"leading zeros", "007", 7},
      {"largest", "2147483647", INT_MAX},
      {"smallest", "-2147483648", INT_MIN},
      {"dollar", "$A", 10},
      {"0x", "0x10", 16},
      {"0X", "0X10", 16},
      {"x", "x1f", 31},
      {"X", "X1F", 31},
      {"hex with blank before", " $ff", 255},
      {"hex largest positive", "$7FFFFFFF", INT_MAX},
      {"hex top bit is negative", "$80000000", INT_MIN},
      {"hex all ones", "$FFFFFFFF", -1},
      {"hex zeros beyond eight digits", "$0000000000A", 10},
      {"hex zero", "$0", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.name;
    // An empty optional compares unequal to an int, so a refused text fails here without being
    // dereferenced.
    EXPECT_EQ(TryStrToInt(c.text), c.value) << c.name;
  }
}

TEST(StrToInt, RejectsOtherTexts) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"empty", ""},
      {"blanks only", "  "},
      {"blank after", "5 "},
      {"fraction", "1.5"},
      {"tab before", "\t5"},
      {"line end after", "5\n"},
      {"letters after", "12abc"},
      {"exponent", "1e3"},
      {"sign alone", "-"},
      {"blank after the sign", "- 5"},
      {"two signs", "+-5"},
      {"above the largest", "2147483648"},
      {"below the smallest", "-2147483649"},
      {"far above", "99999999999999999999"},
      {"prefix alone", "$"},
      {"0x alone", "0x"},
      {"nine significant hex digits", "$100000000"},
      {"not a hex digit", "$G"},
      {"sign before a hex prefix", "-$A"},
      {"plus before 0x", "+0x10"},
      {"hex digits without prefix", "A"},
      {"blank after prefix", "$ A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TryStrToInt(c.text), std::nullopt) << c.name;
    try {
      StrToInt(c.text);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EConvertError& e) {
      // The text is quoted as it came, control characters included: for "5\n" the line end stands
      // between the quotes.
      EXPECT_EQ(e.what(), "'" + std::string(c.text) + "' is not a valid integer value") << c.name;
    }
  }
}

TEST(IntToStr, WritesPlainDecimal) {
  struct Case {
    const char* name;
    int value;
    const char* text;
  } cases[] = {
      {"zero", 0, "0"},
      {"positive", 37622, "37622"},
      {"negative", -7, "-7"},
      {"largest", INT_MAX, "2147483647"},
      {"smallest", INT_MIN, "-2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntToStr(c.value), c.text) << c.name;
    // INT_MIN is the case to watch: its digits without the sign, 2147483648, do not fit an int.
    EXPECT_EQ(StrToInt(IntToStr(c.value)), c.value) << c.name;
  }
  // Schedule counts go past 32 bits.
  EXPECT_EQ(IntToStr(std::int64_t{INT_MAX} + 1), "2147483648");
  EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
}

}  // namespace
}  // namespace dorvena
