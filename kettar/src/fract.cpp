/*
 * Does exact arithmetic on 64-bit fractions by computing in 128 bits and narrowing only at the
 * end. Each arithmetic function builds an unreduced numerator and denominator and passes them to
 * make, which refuses a zero denominator and has reduce bring them to lowest terms. Comparisons
 * skip that step and cross-multiply, or compare fields for equality, so they rely on operands
 * being normalised already. atofract builds its fraction from decimal text with the same wide
 * integers and checks it against atof. Failures print a message and exit with status 1.
 */
#include "kettar/fract.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

typedef __int128 Wide;
typedef unsigned __int128 UWide;

[[noreturn]] void division_by_zero(const char* message) {
  fputs(message, stderr);
  exit(1);
}

// Products and sums are computed exactly in 128 bits; only a normalised
// result that does not fit 64 bits is an error.
[[noreturn]] void overflow(const char* where) {
  fprintf(stderr, "%s : arithmetic overflow\n", where);
  exit(1);
}

// Converted to unsigned before the negation, since the lowest signed value has no positive
// counterpart in its own type.
UWide magnitude(Wide v) { return v < 0 ? -static_cast<UWide>(v) : static_cast<UWide>(v); }

// Euclid's algorithm; when one argument is 0 the result is the other one.
UWide gcd(UWide a, UWide b) {
  while (b != 0) {
    UWide r = a % b;
    a = b;
    b = r;
  }
  return a;
}

bool fits(Wide v) { return v >= LLONG_MIN && v <= LLONG_MAX; }

// Reduces num/den (den not 0) to lowest terms with a positive denominator.
void reduce(Wide num, Wide den, long long* out_num, long long* out_den, const char* where) {
  if (num == 0) {
    *out_num = 0;
    *out_den = 1;
    return;
  }
  // The sign is taken off first and put back on the numerator: 6/-4 gives n = 6, d = 4, g = 2 and
  // ends as -3/2.
  bool negative = (num < 0) != (den < 0);
  UWide n = magnitude(num), d = magnitude(den);
  UWide g = gcd(n, d);
  n /= g;
  d /= g;
  if (d > static_cast<UWide>(LLONG_MAX)) overflow(where);
  // A negative numerator may be one larger in magnitude, as LLONG_MIN is -(LLONG_MAX + 1); the
  // negation below is done in Wide so that this value passes through.
  if (negative ? n > static_cast<UWide>(LLONG_MAX) + 1 : n > static_cast<UWide>(LLONG_MAX))
    overflow(where);
  *out_num = negative ? static_cast<long long>(-static_cast<Wide>(n)) : static_cast<long long>(n);
  *out_den = static_cast<long long>(d);
}

Fract make(Wide num, Wide den, const char* where) {
  // Division by a zero fraction ends here, because slash multiplies the zero numerator into the
  // denominator.
  if (den == 0) division_by_zero("Fract::Fract: division by zero\n");
  long long n, d;
  reduce(num, den, &n, &d, where);
  return Fract(n, d);  // already reduced: the constructor keeps it
}

}  // namespace

Fract::Fract(long long num, long long den) {
  if (den == 0) division_by_zero("Fract::Fract: division by zero\n");
  reduce(num, den, &num_, &den_, "Fract::Fract");
}

Fract& Fract::operator=(long long n) {
  num_ = n;
  den_ = 1;
  return *this;
}

void Fract::print(FILE* out) const {
  fprintf(out, "%lld", num_);
  if (den_ != 1) fprintf(out, "/%lld", den_);
}

void Fract::print() const { print(stdout); }

double Fract::todouble() const {
  if (den_ == 0) division_by_zero("Fract::todouble() : division by zero\n");
  return static_cast<double>(num_) / static_cast<double>(den_);
}

// Widened before the negation: -LLONG_MIN does not fit 64 bits, and this way it reaches reduce and
// is reported as an overflow.
Fract uminus(const Fract& a) { return make(-static_cast<Wide>(a.num()), a.den(), "Fract::uminus"); }

Fract abs(const Fract& a) {
  return a.num() >= 0 ? make(a.num(), a.den(), "Fract::abs")
                      : make(-static_cast<Wide>(a.num()), a.den(), "Fract::abs");
}

Fract plus(const Fract& a, const Fract& b) {
  // Each product stays below 2^126 in magnitude, so the sum fits the signed 128 bits. 1/2 + 1/3
  // gives (3 + 2)/6 = 5/6.
  return make(static_cast<Wide>(a.num()) * b.den() + static_cast<Wide>(a.den()) * b.num(),
              static_cast<Wide>(a.den()) * b.den(), "Fract::plus");
}

Fract minus(const Fract& a, const Fract& b) {
  return make(static_cast<Wide>(a.num()) * b.den() - static_cast<Wide>(a.den()) * b.num(),
              static_cast<Wide>(a.den()) * b.den(), "Fract::minus");
}

Fract times(const Fract& a, const Fract& b) {
  return make(static_cast<Wide>(a.num()) * b.num(), static_cast<Wide>(a.den()) * b.den(),
              "Fract::times");
}

Fract slash(const Fract& a, const Fract& b) {
  // A negative b makes the denominator negative until reduce moves the sign: (1/2) / (-3/4) gives
  // 4/-6, then -2/3.
  return make(static_cast<Wide>(a.num()) * b.den(), static_cast<Wide>(a.den()) * b.num(),
              "Fract::slash");
}

long long pgcd(long long a, long long b) {
  UWide g = gcd(magnitude(a), magnitude(b));
  // The divisor can be 2^63, as for LLONG_MIN with itself, which is one more than a long long
  // holds.
  if (g > static_cast<UWide>(LLONG_MAX)) overflow("pgcd");
  return static_cast<long long>(g);
}

long long ppcm(long long a, long long b) {
  if (a == 0 || b == 0) return 0;
  long long g = pgcd(a, b);
  // Dividing both by g and multiplying it back once leaves the common factor in a single time: for
  // 4 and 6, 2 * 2 * 3 = 12.
  Wide r = static_cast<Wide>(g) * (a / g) * (b / g);
  if (!fits(r)) overflow("ppcm");
  return static_cast<long long>(r);
}

namespace {
// Sign of a - b by exact cross-multiplication.
int cmp(const Fract& a, const Fract& b) {
  // Keeps the order only because denominators are positive. For 1/2 and 2/3 it compares 1 * 3 with
  // 2 * 2 and returns -1.
  Wide l = static_cast<Wide>(a.num()) * b.den();
  Wide r = static_cast<Wide>(b.num()) * a.den();
  return l < r ? -1 : (l > r ? 1 : 0);
}
}  // namespace

// Comparing the fields is enough because equal values have a single normalised form: 2/4 is
// already stored as 1/2.
int operator==(const Fract& a, const Fract& b) { return a.num() == b.num() && a.den() == b.den(); }
int operator==(const Fract& a, long long n) { return a.num() == n && a.den() == 1; }
int operator==(long long n, const Fract& a) { return a == n; }
int operator!=(const Fract& a, const Fract& b) { return !(a == b); }
int operator!=(const Fract& a, long long n) { return !(a == n); }
int operator!=(long long n, const Fract& a) { return !(a == n); }
int operator<(const Fract& a, const Fract& b) { return cmp(a, b) < 0; }
int operator<(const Fract& a, long long n) { return cmp(a, Fract(n)) < 0; }
int operator<(long long n, const Fract& a) { return cmp(Fract(n), a) < 0; }
int operator<=(const Fract& a, const Fract& b) { return cmp(a, b) <= 0; }
int operator<=(const Fract& a, long long n) { return cmp(a, Fract(n)) <= 0; }
int operator<=(long long n, const Fract& a) { return cmp(Fract(n), a) <= 0; }
int operator>(const Fract& a, const Fract& b) { return cmp(a, b) > 0; }
int operator>(const Fract& a, long long n) { return cmp(a, Fract(n)) > 0; }
int operator>(long long n, const Fract& a) { return cmp(Fract(n), a) > 0; }
int operator>=(const Fract& a, const Fract& b) { return cmp(a, b) >= 0; }
int operator>=(const Fract& a, long long n) { return cmp(a, Fract(n)) >= 0; }
int operator>=(long long n, const Fract& a) { return cmp(Fract(n), a) >= 0; }

namespace {

[[noreturn]] void parse_overflow(const char* text) {
  fprintf(stderr, "Fract::operator=(char*) : arithmetic overflow while parsing '%s'\n", text);
  exit(1);
}

// Bounded well past any exponent a 64-bit fraction can carry.
const long long EXPONENT_CAP = 100000;

}  // namespace

// The mantissa and the power of ten are built in exact integers: a text the
// 64-bit fraction cannot hold is reported, never silently wrapped.
Fract atofract(const char* text) {
  const char* p = text;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  Wide mantissa = 0;
  bool too_big = false;
  // The loops that call this stop once too_big is set, so the mantissa gets at most one digit past
  // LLONG_MAX and cannot overflow 128 bits.
  auto push_digit = [&](char c) {
    mantissa = mantissa * 10 + (c - '0');
    if (mantissa > LLONG_MAX) too_big = true;
  };
  for (; isdigit(static_cast<unsigned char>(*p)) && !too_big; ++p) push_digit(*p);
  while (isdigit(static_cast<unsigned char>(*p))) ++p;
  long long decimals = 0;
  if (*p == '.') {
    ++p;
    const char* first = p;
    const char* last_nonzero = nullptr;
    // Finds where the trailing zeros begin, so that they use up no range: "2.5000" gives mantissa
    // 25 with one decimal, not 25000 with four.
    for (; isdigit(static_cast<unsigned char>(*p)); ++p)
      if (*p != '0') last_nonzero = p;
    if (last_nonzero != nullptr)
      for (const char* d = first; d <= last_nonzero && !too_big; ++d) {
        push_digit(*d);
        ++decimals;
      }
  }
  long long exponent = 0;
  if (*p == 'e' || *p == 'E') {
    ++p;
    bool exp_negative = false;
    if (*p == '+' || *p == '-') exp_negative = (*p++ == '-');
    // Digits past the cap are read but dropped, which keeps the exponent below 1000000 however
    // long the text is.
    for (; isdigit(static_cast<unsigned char>(*p)); ++p)
      if (exponent < EXPONENT_CAP) exponent = exponent * 10 + (*p - '0');
    if (exp_negative) exponent = -exponent;
  }
  if (too_big) parse_overflow(text);
  // A zero needs no scaling, but still the check against atof: a text that
  // is no number of this syntax ("+5", " 5", "0x10") must not pass as 0.
  if (mantissa == 0) {
    if (atof(text) != 0.0) parse_overflow(text);
    return Fract(0, 1);
  }

  // "1.25e1" gives mantissa 125, two decimals and exponent 1, so power is -1 and the result
  // 125/10, which the constructor reduces to 25/2.
  long long power = exponent - decimals;
  Wide scale = 1;
  for (long long k = power < 0 ? -power : power; k > 0; --k) {
    scale *= 10;
    // Also bounds the loop: 10^19 exceeds LLONG_MAX, so even a huge exponent stops at the 19th
    // step.
    if (scale > LLONG_MAX) parse_overflow(text);
  }
  Wide num = power >= 0 ? mantissa * scale : mantissa;
  Wide den = power >= 0 ? 1 : scale;
  if (negative) num = -num;
  // Only the numerator needs this check; the denominator is 1 or a scale the loop has already kept
  // within LLONG_MAX.
  if (!fits(num)) parse_overflow(text);
  long long n = static_cast<long long>(num), d = static_cast<long long>(den);
  if (static_cast<double>(n) / static_cast<double>(d) != atof(text)) parse_overflow(text);
  return Fract(n, d);
}
