// The result printers: sum of products, product of sums and Reed-Muller.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bdd_interpret.h"

namespace halvic {

namespace {

int const HUGE_BDD = 500;
size_t const REPLY_LENGTH = 80;

void set_dnf_strings() { GBdd::set_sop_strings("1", "0", "-", ".", " + ", "", "", ""); }
void set_cnf_strings() { GBdd::set_sop_strings("0", "1", "", "+", " . ", "-", "(", ")"); }

// A line of the standard input, at most its first 80 characters kept. The
// end of input there ends the run, as it does at the prompt.
std::string read_reply(char const* prompt) {
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  std::string reply;
  int c = std::getchar();
  for (; c != EOF && c != '\n'; c = std::getchar()) {
    if (reply.size() < REPLY_LENGTH) reply.push_back(static_cast<char>(c));
  }
  if (c == EOF) {
    check_output();
    std::exit(0);
  }
  return reply;
}

bool print_anyway(int size) {
  std::printf("huge bdd (%d nodes) print it anyway ? ", size);
  std::string reply = read_reply("[N,y]?");
  for (;;) {
    if (reply == "y" || reply == "Y") return true;
    if (reply.empty() || reply == "N" || reply == "n") return false;
    reply = read_reply("please answer [N,y]?");
  }
}

}  // namespace

void BddInterpret::print_result(GBdd const& f) {
  if (noecho_) return;
  if (f.is_null()) {
    std::printf("null\n");
    return;
  }
  if (interactive_ && f.size() > HUGE_BDD && !print_anyway(f.size())) return;
  switch (print_method_) {
    case PRINT_CNF:
      set_cnf_strings();
      (!f).print_sop(stdout, var_names());
      break;
    case PRINT_REED:
      set_dnf_strings();
      print_reed(f);
      break;
    default:
      set_dnf_strings();
      f.print_sop(stdout, var_names());
      break;
  }
  std::printf("\n");
}

void BddInterpret::print_reed(GBdd const& f) {
  if (f.is_leaf()) {
    f.print_sop(stdout, var_names());
    return;
  }
  std::vector<int> product;
  print_reed_terms(1, product, f);
}

// Positive Davio expansion g = g0 xor (x and (g1 xor g0)), the terms with
// the top variable first. The product is the list of its variables, in the
// order of the diagram (each is above g), printed as the sum-of-products
// printer prints a positive product.
void BddInterpret::print_reed_terms(int first, std::vector<int>& product, GBdd const& g) {
  if (g == GBdd::false_gbdd()) return;
  if (g == GBdd::true_gbdd()) {
    if (first != 1) std::printf(" <> ");
    if (product.empty()) std::fputs("1", stdout);
    for (size_t i = 0; i < product.size(); ++i) {
      if (i) std::fputs(".", stdout);
      std::fputs(var_names_[static_cast<size_t>(product[i])], stdout);
    }
    return;
  }
  int x = g.index();
  GBdd g1 = g.high();
  GBdd g0 = g.low();
  product.push_back(x);
  print_reed_terms(first, product, g1.bdd_xor(g0));
  product.pop_back();
  print_reed_terms(0, product, g0);
}

}  // namespace halvic
