// The pieces a line is read with: quotes and escapes, where the operator is, what a VALUE is,
// and how numbers print.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/console/lexer.h"
#include "platform/console/literal.h"
#include "platform/engine/format.h"

namespace console {
namespace {

// Exercises the text layer under the console as plain functions, with no world and no Console
// object. Operator search, quoting, ignorable lines and comma splitting come first, then how the
// shape of a VALUE picks its Literal kind, then how a double prints. The larger tests walk a table
// and name the failing row. Broken quoting must throw ScriptError, while unquoted text that merely
// fails to be a number or vector falls back to plain text.
TEST(Lexer, OperatorIsTheFirstOutsideQuotes) {
  struct Case {
    std::string_view line;
    std::string_view op;  // empty: none
    std::size_t at;
  };
  // In the third row the quoted text fills offsets 0 to 7 and a space takes 8, so the != at 9 is
  // the first that counts. A lone =, ! or ~ is no operator.
  const Case cases[] = {
      {"a == b", "==", 2},
      {"a==b", "==", 1},
      {"\"x == y\" != z", "!=", 9},
      {"\"say \\\"==\\\"\" == z", "==", 13},
      {"a <= b", "<=", 2},
      {"a >= b", ">=", 2},
      {"a < b", "<", 2},
      {"a > b", ">", 2},
      {"a ~= b", "~=", 2},
      {"a = b", "", 0},
      {"a ! b ~ c", "", 0},
      {"pref \"<key>\" == 1", "==", 13},
      {"count log \"a<b\" > 2", ">", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    auto found = find_operator(c.line);
    if (c.op.empty()) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    // Checking the length catches a finder that settles for < in "a <= b", since its position
    // would still be right.
    EXPECT_EQ(c.line.substr(found->at, found->length), c.op);
    EXPECT_EQ(found->at, c.at);
  }
}

TEST(Lexer, QuotedTextsKeepOnlyTheirTwoEscapes) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {R"("plain")", "plain"},
      {R"("")", ""},
      {R"("say \"hi\"")", R"(say "hi")"},
      {R"("back \\ slash")", R"(back \ slash)"},
      {R"("new\nline")", R"(new\nline)"},
      {R"("##,###")", "##,###"},
      {R"("ends with \\")", R"(ends with \)"},
  };
  for (const auto& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(read_quoted(c.in, pos), c.out) << c.in;
    // The position must land just past the closing quote, because a caller goes on reading from
    // there.
    EXPECT_EQ(pos, c.in.size()) << c.in;
    std::size_t again = 0;
    EXPECT_EQ(read_quoted(quote(c.out), again), c.out) << "quote() must read back: " << c.in;
  }
  // The last of these ends in an escaped quote, which does not close the text.
  for (std::string_view broken : {R"(")", R"("open)", R"("escaped end\")"}) {
    std::size_t pos = 0;
    EXPECT_THROW(read_quoted(broken, pos), ScriptError) << broken;
  }
}

TEST(Lexer, OnlyALeadingHashIsAComment) {
  EXPECT_TRUE(is_ignored(""));
  EXPECT_TRUE(is_ignored("   \t"));
  EXPECT_TRUE(is_ignored("# note"));
  EXPECT_TRUE(is_ignored("   # indented note"));
  EXPECT_FALSE(is_ignored("print \"##,###\""));
  EXPECT_FALSE(is_ignored("set x.y a # b"));
}

TEST(Lexer, CommasSplitOutsideQuotesOnly) {
  // Parts lose their outer spaces but keep their quotes, so a later step can still tell text "1"
  // from the number 1.
  auto parts = split_outside_quotes(R"( 1, "a, b" ,@Canvas/"x,y" )", ',');
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "1");
  EXPECT_EQ(parts[1], R"("a, b")");
  EXPECT_EQ(parts[2], R"(@Canvas/"x,y")");
}

TEST(Literal, ValuesAreReadByShape) {
  using K = Literal::Kind;
  struct Case {
    std::string_view in;
    K kind;
    std::string_view text;
  };
  // Vectors take two to four numbers; one or five make it text. 1e999 does not fit a double and is
  // text too. Quotes force text, so 005 is a number only when bare.
  const Case cases[] = {
      {"5", K::number, "5"},
      {"-2.5e1", K::number, "-2.5e1"},
      {"+.5", K::number, "+.5"},
      {"005", K::number, "005"},
      {"true", K::boolean, "true"},
      {"false", K::boolean, "false"},
      {"absent", K::absent, "absent"},
      {"\"005\"", K::text, "005"},
      {"\"\"", K::text, ""},
      {"(1, 2.5, -3)", K::vector, "(1, 2.5, -3)"},
      {"(1,2)", K::vector, "(1,2)"},
      {"(1, 0.5, 0.25, 1)", K::vector, "(1, 0.5, 0.25, 1)"},
      {"(1, x, 3)", K::text, "(1, x, 3)"},
      {"(1)", K::text, "(1)"},
      {"(1, 2, 3, 4, 5)", K::text, "(1, 2, 3, 4, 5)"},
      {"hello world", K::text, "hello world"},
      {"True", K::text, "True"},
      {"inf", K::text, "inf"},
      {"nan", K::text, "nan"},
      {"0x10", K::text, "0x10"},
      {"1e999", K::text, "1e999"},
      {"1.", K::number, "1."},
      {".", K::text, "."},
      {"-", K::text, "-"},
  };
  for (const auto& c : cases) {
    Literal lit = parse_literal(c.in);
    EXPECT_EQ(lit.kind, c.kind) << c.in;
    EXPECT_EQ(lit.text, c.text) << c.in;
  }
  EXPECT_THROW(parse_literal("\"a\" b"), ScriptError);
  EXPECT_THROW(parse_literal("\"open"), ScriptError);
  // Nothing at all is an error, unlike a quoted empty text, which is a valid value.
  EXPECT_THROW(parse_literal(""), ScriptError);
}

TEST(Literal, IntegersStayWithin64Bits) {
  EXPECT_EQ(parse_integer("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  // One above the largest 64-bit value must be refused, not wrapped to a negative.
  EXPECT_FALSE(parse_integer("9223372036854775808"));
  EXPECT_FALSE(parse_integer("1.0"));
  EXPECT_FALSE(parse_integer("1e3"));
  EXPECT_EQ(parse_integer("+7"), 7);
}

TEST(Literal, FloatRoundingSaturatesInsteadOfOverflowing) {
  EXPECT_TRUE(std::isinf(to_float(1e300)));
  EXPECT_TRUE(std::isinf(to_float(-1e300)));
  EXPECT_EQ(to_float(0.1), 0.1f);
}

TEST(Format, NumbersPrintFixedWithAtMostSixDecimals) {
  struct Case {
    double in;
    std::string_view out;
  };
  // Rounding happens at the sixth decimal, then trailing zeros go: 0.0000006 becomes 0.000001 and
  // 0.0000004 becomes 0. Whatever rounds to zero loses its minus sign.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-0.0000001, "0"},
      {0.5, "0.5"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {1.0 / 3.0, "0.333333"},
      {2.0 / 3.0, "0.666667"},
      {0.1f, "0.1"},
      {1234567.875, "1234567.875"},
      {0.0000004, "0"},
      {0.0000006, "0.000001"},
      {1e20, "100000000000000000000"},
      {-1e-7, "0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::format_number(c.in), c.out) << c.in;
  // The largest double, about 1.8e308, has 309 digits before the point, so fixed notation needs
  // room for all of them.
  EXPECT_EQ(engine::format_number(std::numeric_limits<double>::max()).size(), 309u);
}

}  // namespace
}  // namespace console
