/*
 * Checks the text helpers that stand between Windows-1252 bytes, as kept in fixed-size char
 * fields, and UTF-8. Conversions are run in both directions, so that bytes survive the trip and
 * unconvertible UTF-8 degrades to a question mark. Further cases pin down field copying and
 * viewing, trimming, case folding on code-page bytes, and number formatting and parsing. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/text.h"

using namespace vardes::text;

TEST(Cp1252, EveryDefinedByteRoundTripsThroughUtf8) {
  // Also covers the five bytes Windows-1252 leaves undefined, such as 0x81: they too must come
  // back unchanged.
  for (int b = 1; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(one)), one) << "byte " << b;
  }
}

TEST(Cp1252, KnownCharacters) {
  struct Case {
    const char* bytes;
    const char* utf8;
  };
  const Case cases[] = {
      {"\xBD", "½"},        {"\xF1", "ñ"},
      {"\xD1", "Ñ"},        {"\x80", "€"},
      {"\x93x\x94", "“x”"}, {"Educaci\xF3n F\xEDsica", "Educación Física"},
      {"\x9C", "œ"},        {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes);
  }
}

TEST(Cp1252, WhatTheCodePageCannotHoldBecomesQuestionMark) {
  struct Case {
    std::string utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {"Ω", "?"},               // Greek: not in the code page
      {"a😀b", "a?b"},           // four-byte sequence
      {"\xC3", "?"},            // truncated sequence
      {"\xC0\xAF", "?"},        // overlong "/": one malformed sequence
      {"\xED\xA0\x80z", "?z"},  // surrogate
      {"x\x80y", "x?y"},        // stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
}

TEST(FixedField, CopyTruncatesAndAlwaysTerminates) {
  char field[6];
  std::memset(field, 'X', sizeof field);
  copyToField(field, "abcdefgh");
  EXPECT_EQ(std::string(field, 6), std::string("abcde\0", 6));
  copyToField(field, "ab");
  // The shorter copy must clear the rest of the field: no "cde" of the earlier text may remain
  // after "ab".
  EXPECT_EQ(std::string(field, 6), std::string("ab\0\0\0\0", 6));
  copyToField(field, std::string_view("a\0b", 3));
  EXPECT_EQ(fieldView(field), "a");

  // The field under test starts at index 1, so the bytes at 0 and 2 reveal a write outside it; a
  // one-byte field has room for the terminator alone.
  char guarded[8];
  std::memset(guarded, 'G', sizeof guarded);
  copyToField(guarded + 1, 0, "anything");  // a zero-size field is left alone
  copyToField(guarded + 1, 1, "anything");
  EXPECT_EQ(guarded[0], 'G');
  EXPECT_EQ(guarded[1], '\0');
  EXPECT_EQ(guarded[2], 'G');
}

TEST(FixedField, ViewStopsAtZeroOrFieldEnd) {
  // No terminator here, so the view has to take its limit from the array's size.
  const char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(fieldView(full), "abcd");
  const char part[4] = {'a', 0, 'c', 'd'};
  EXPECT_EQ(fieldView(part), "a");
  EXPECT_EQ(trim("  x y \r\n"), "x y");
  EXPECT_EQ(trimRight("  x  "), "  x");
  EXPECT_EQ(trimLeft("  x  "), "x  ");
}

TEST(CaseFolding, AccentedLettersOfTheCodePage) {
  // The literals are split because a hex escape takes in every hex digit after it: "\xF1ana" would
  // read the "a" as part of the escape.
  EXPECT_EQ(toUpper1252("ma\xF1"
                        "ana \xE1\xE9\xED\xF3\xFA"),
            "MA\xD1"
            "ANA \xC1\xC9\xCD\xD3\xDA");
  EXPECT_EQ(toLower1252("\xD1\xC7"), "\xF1\xE7");
  // Subtracting 0x20 from every high byte would turn 0xF7 into 0xD7, the multiplication sign.
  EXPECT_EQ(toUpper1252("\xF7\xDF"), "\xF7\xDF");  // division sign and sharp s stay
  EXPECT_TRUE(equalsNoCase1252("Espa\xF1ol", "ESPA\xD1OL"));
  EXPECT_FALSE(equalsNoCase1252("abc", "abcd"));
  EXPECT_LT(compareNoCase1252("abc", "ABD"), 0);
  // Bytes must compare as unsigned; as a signed char, 0xE1 would be negative and sort before "Z".
  EXPECT_GT(compareNoCase1252("\xE1", "Z"), 0);  // accented sorts after ASCII, by byte
}

TEST(Numbers, FixedFormatIgnoresLocale) {
  EXPECT_EQ(formatFixed(2.5, 4), "2.5000");
  // Rounds to zero, and the minus sign must go with it: not "-0.00".
  EXPECT_EQ(formatFixed(-0.00001, 2), "0.00");
  EXPECT_EQ(formatFixed(1234567.125, 1), "1234567.1");
  double d = 0;
  EXPECT_TRUE(parseNumber(" 12.75 ", d));
  EXPECT_DOUBLE_EQ(d, 12.75);
  EXPECT_TRUE(parseNumber("+3", d));
  EXPECT_DOUBLE_EQ(d, 3);
  EXPECT_FALSE(parseNumber("12,75", d));
  EXPECT_FALSE(parseNumber("", d));
  long long n = 0;
  EXPECT_TRUE(parseInt(" -42", n));
  EXPECT_EQ(n, -42);
  EXPECT_FALSE(parseInt("4x", n));
  // A failed parse leaves the previous value untouched.
  EXPECT_EQ(n, -42);
}

TEST(Cp1252, RandomBytesNeverGrowUnbounded) {
  // The fixed seed repeats the same strings on each run, empty ones and zero bytes included.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(static_cast<std::size_t>(rng() % 64), '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    std::string utf8 = cp1252ToUtf8(bytes);
    // Three is the worst case per byte: 0x80, the euro sign, becomes E2 82 AC.
    EXPECT_LE(utf8.size(), bytes.size() * 3);
    EXPECT_EQ(utf8ToCp1252(utf8), bytes);
  }
}
