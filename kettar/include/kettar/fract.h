// Exact rationals on two signed 64-bit integers. The two-argument
// constructor and every arithmetic result are normalised (denominator
// positive, no common divisor, zero as 0/1); arithmetic that would leave the
// 64-bit range stops the process through Error.
#ifndef KETTAR_FRACT_H
#define KETTAR_FRACT_H

#include <cstdio>

class Fract {
 public:
  Fract() : num_(0), den_(1) {}
  Fract(long long n) : num_(n), den_(1) {}  // NOLINT: integers convert freely
  Fract(const Fract& other) = default;
  Fract(long long num, long long den);

  Fract& operator=(const Fract& other) = default;
  Fract& operator=(long long n);

  long long num() const { return num_; }
  long long den() const { return den_; }

  // "%lld", then "/%lld" unless the denominator is 1.
  void print(FILE* out) const;
  void print() const;
  double todouble() const;

 private:
  long long num_;
  long long den_;
};

// Parses [-]digits[.digits][(e|E)[+|-]digits] exactly.
Fract atofract(const char* text);

Fract uminus(const Fract& a);
Fract abs(const Fract& a);
Fract plus(const Fract& a, const Fract& b);
Fract minus(const Fract& a, const Fract& b);
Fract times(const Fract& a, const Fract& b);
Fract slash(const Fract& a, const Fract& b);

// Greatest common divisor of the absolute values (both nonzero), and the
// least common multiple built on it.
long long pgcd(long long a, long long b);
long long ppcm(long long a, long long b);

int operator==(const Fract& a, const Fract& b);
int operator==(const Fract& a, long long n);
int operator==(long long n, const Fract& a);
int operator!=(const Fract& a, const Fract& b);
int operator!=(const Fract& a, long long n);
int operator!=(long long n, const Fract& a);
int operator<(const Fract& a, const Fract& b);
int operator<(const Fract& a, long long n);
int operator<(long long n, const Fract& a);
int operator<=(const Fract& a, const Fract& b);
int operator<=(const Fract& a, long long n);
int operator<=(long long n, const Fract& a);
int operator>(const Fract& a, const Fract& b);
int operator>(const Fract& a, long long n);
int operator>(long long n, const Fract& a);
int operator>=(const Fract& a, const Fract& b);
int operator>=(const Fract& a, long long n);
int operator>=(long long n, const Fract& a);

#endif
