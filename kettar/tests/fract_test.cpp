/*
 * Checks fractions mainly through their printed form: a case builds a Fract, runs an operation and
 * compares the characters that print writes to a temporary file. Values at the ends of the long
 * long range separate results that must stay exact from results that must stop the process. The
 * stopping cases run in a child process, which has to exit with status 1 and write the expected
 * message on standard error, so the remaining tests go on.
 */
#include "kettar/fract.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "capture.h"

using ::testing::ExitedWithCode;

namespace {
std::string text(const Fract& f) {
  FILE* out = tmpfile();
  f.print(out);
  // One stream may switch from writing to reading only after a repositioning, which also sends the
  // reads back to the first byte.
  rewind(out);
  std::string s;
  for (int c = getc(out); c != EOF; c = getc(out)) s += static_cast<char>(c);
  fclose(out);
  return s;
}
}  // namespace

TEST(Fract, Normalisation) {
  struct Case {
    long long num, den;
    const char* text;
  };
  // The common divisor goes out and the sign moves to the numerator: 6/-4 is divided by 2 and
  // turned into -3/2. A denominator of 1 is not printed, so 4/2 gives "2".
  const Case cases[] = {
      {6, -4, "-3/2"},  {0, -7, "0"},     {1, -5, "-1/5"},         {4, 2, "2"},
      {-6, -4, "3/2"},  {3, 1, "3"},      {1, 1, "1"},             {-1, 3, "-1/3"},
      {LLONG_MIN, 2, "-4611686018427387904"}, {LLONG_MAX, LLONG_MAX, "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(Fract(c.num, c.den)), c.text) << c.num << "/" << c.den;
  // The text "0" would hide a denominator of -7 or 7, so the stored pair is checked as well: zero
  // has the single form 0/1.
  Fract zero(0, -7);
  EXPECT_EQ(zero.num(), 0);
  EXPECT_EQ(zero.den(), 1);
}

TEST(Fract, PlainConstructorsAndAssignment) {
  EXPECT_EQ(text(Fract()), "0");
  EXPECT_EQ(text(Fract(-12)), "-12");
  Fract f(1, 3);
  Fract g(f);
  EXPECT_EQ(g, f);
  g = 5;
  EXPECT_EQ(text(g), "5");
  g = f;
  EXPECT_EQ(text(g), "1/3");
}

TEST(Fract, Arithmetic) {
  Fract half(1, 2), third(1, 3);
  EXPECT_EQ(text(plus(half, third)), "5/6");
  EXPECT_EQ(text(minus(third, half)), "-1/6");
  EXPECT_EQ(text(times(half, Fract(2, 3))), "1/3");
  EXPECT_EQ(text(slash(half, third)), "3/2");
  EXPECT_EQ(text(uminus(half)), "-1/2");
  EXPECT_EQ(text(abs(Fract(-3, 4))), "3/4");
  EXPECT_EQ(text(abs(Fract(3, 4))), "3/4");
  EXPECT_EQ(text(plus(half, half)), "1");
  EXPECT_DOUBLE_EQ(Fract(1, 4).todouble(), 0.25);
  // The divisor comes out positive even when an argument is negative.
  EXPECT_EQ(pgcd(12, -18), 6);
  EXPECT_EQ(pgcd(7, 5), 1);
  EXPECT_EQ(ppcm(4, 6), 12);
}

TEST(Fract, ExactWhereOnlyIntermediatesExceed64Bits) {
  // Both products are 2 * LLONG_MAX, too large for a long long, yet the reduced result is 1.
  EXPECT_EQ(text(times(Fract(LLONG_MAX, 2), Fract(2, LLONG_MAX))), "1");
  EXPECT_EQ(text(plus(Fract(LLONG_MAX, 3), Fract(-LLONG_MAX, 3))), "0");
  EXPECT_EQ(text(slash(Fract(1), Fract(LLONG_MAX, 3))), "3/9223372036854775807");
  // As doubles both fractions round to the same value, so only an exact comparison can put them in
  // order.
  EXPECT_EQ(Fract(1, LLONG_MAX) < Fract(1, LLONG_MAX - 1), 1);
}

TEST(Fract, Comparisons) {
  Fract half(1, 2), two_thirds(2, 3);
  EXPECT_EQ(half < two_thirds, 1);
  EXPECT_EQ(two_thirds < half, 0);
  EXPECT_EQ(half <= half, 1);
  EXPECT_EQ(half > two_thirds, 0);
  EXPECT_EQ(two_thirds >= half, 1);
  EXPECT_EQ(half == Fract(2, 4), 1);
  EXPECT_EQ(half != two_thirds, 1);
  EXPECT_EQ(Fract(4, 2) == 2, 1);
  // The whole number stands on the left here, a form that a member operator of Fract alone could
  // not serve.
  EXPECT_EQ(2 == Fract(4, 2), 1);
  EXPECT_EQ(half == 0, 0);
  EXPECT_EQ(half != 0, 1);
  EXPECT_EQ(Fract(-1, 2) < 0, 1);
  EXPECT_EQ(0 < half, 1);
  EXPECT_EQ(half <= 0, 0);
  EXPECT_EQ(1 > half, 1);
  EXPECT_EQ(half >= 1, 0);
  EXPECT_EQ(3 != Fract(3), 0);
}

TEST(Fract, PrintOnStandardOutput) {
  Capture out(stdout);
  Fract(-3, 2).print();
  Fract(3).print();
  // Nothing separates two prints: "-3/2" is followed directly by "3".
  EXPECT_EQ(out.take(), "-3/23");
}

TEST(Fract, Atofract) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Decimals and exponent combine before the reduction: "250e-2" is 250/100, hence 5/2. A zero
  // stays zero under an exponent as large as 400, and the last text has more digits than a double
  // can hold exactly.
  const Case cases[] = {
      {"2.50", "5/2"}, {"-1.5e2", "-150"}, {"0.125", "1/8"},  {"12", "12"},     {"1e-3", "1/1000"},
      {"0", "0"},      {"3.000", "3"},     {"1.5E+1", "15"},  {"-0.75", "-3/4"}, {"0.1", "1/10"},
      {"000.0", "0"},  {"250e-2", "5/2"},  {"-0", "0"},      {"0e400", "0"},   {"",  "0"},
      {"9223372036854775807", "9223372036854775807"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(atofract(c.in)), c.out) << c.in;
}

TEST(FractDeath, DivisionByZero) {
  EXPECT_EXIT(Fract(1, 0), ExitedWithCode(1), "^Fract::Fract: division by zero\n$");
  // Dividing by a zero fraction ends with the constructor's message, not one under the name of
  // slash.
  EXPECT_EXIT(slash(Fract(1, 2), Fract(0, 1)), ExitedWithCode(1),
              "^Fract::Fract: division by zero\n$");
}

TEST(FractDeath, ParseOverflow) {
  // Texts atof reads otherwise than this syntax fail the same check, zeros
  // of this syntax included ("+5" is no 0).
  const char* texts[] = {"1e30", "99999999999999999999", "0.3333333333333333333333", "-1e-19",
                         "+5",   " 7",                   "0x10",                     "nan"};
  for (const char* t : texts) {
    std::string quoted;
    for (const char* c = t; *c; ++c) {
      // The expected message is a regular expression, so "+" and "." need a backslash to stand for
      // themselves.
      if (std::string("+.").find(*c) != std::string::npos) quoted += '\\';
      quoted += *c;
    }
    EXPECT_EXIT(atofract(t), ExitedWithCode(1),
                "^Fract::operator=\\(char\\*\\) : arithmetic overflow while parsing '" + quoted +
                    "'\n$")
        << t;
  }
}

TEST(FractDeath, ArithmeticOverflowStops) {
  EXPECT_EXIT(plus(Fract(LLONG_MAX), Fract(1)), ExitedWithCode(1),
              "^Fract::plus : arithmetic overflow\n$");
  EXPECT_EXIT(minus(Fract(LLONG_MIN), Fract(1)), ExitedWithCode(1),
              "^Fract::minus : arithmetic overflow\n$");
  // The product is 2^80, and with denominators of 1 there is nothing to cancel.
  EXPECT_EXIT(times(Fract(1LL << 40), Fract(1LL << 40)), ExitedWithCode(1),
              "^Fract::times : arithmetic overflow\n$");
  EXPECT_EXIT(slash(Fract(1, LLONG_MAX), Fract(LLONG_MAX)), ExitedWithCode(1),
              "^Fract::slash : arithmetic overflow\n$");
  // The negation of LLONG_MIN is 2^63, one more than LLONG_MAX. The constructor case below meets
  // the same limit when it moves the sign off the denominator.
  EXPECT_EXIT(uminus(Fract(LLONG_MIN)), ExitedWithCode(1),
              "^Fract::uminus : arithmetic overflow\n$");
  EXPECT_EXIT(Fract(LLONG_MIN, -1), ExitedWithCode(1), "^Fract::Fract : arithmetic overflow\n$");
}
