// Text forms of a diagram: program form, sideways tree, sum of products and
// a dump of the node records.
#include <string>

#include "gbdd_manager.h"

namespace {

char const* sop_strings[8] = {"true", "false", "!", ".", " +\n", "", "", ""};
int first_product = 1;
char** name_array = nullptr;

char* array_name(int i) { return name_array[i]; }

char* default_name(int i) {
  static char buffer[32];
  snprintf(buffer, sizeof buffer, "X%d", i);
  return buffer;
}

void tabule(FILE* s, int depth) {
  for (int k = 0; k < depth; ++k) fputs("|   ", s);
}

void rec_print_if(FILE* s, GBdd const& f, GBdd::LeafPrinter lp, int depth) {
  tabule(s, depth);
  if (f.is_leaf()) {
    lp(s, f.leaf_value());
    return;
  }
  fprintf(s, "if(%d)\n", f.index());
  rec_print_if(s, f.high(), lp, depth + 1);
  tabule(s, depth);
  fputs("else\n", s);
  rec_print_if(s, f.low(), lp, depth + 1);
  tabule(s, depth);
  fputs("fi\n", s);
}

enum class Reached { root, as_then, as_else };

// The prefix grows with the depth, so it lives in a string, not a fixed buffer.
void rec_print_tree(FILE* s, GBdd const& f, GBdd::LeafPrinter lp, std::string& prefix,
                    Reached how) {
  if (f.is_leaf()) {
    fputs(prefix.c_str(), s);
    if (how != Reached::root) fputs("|- ", s);
    lp(s, f.leaf_value());
    return;
  }
  size_t k = prefix.size();
  if (how == Reached::as_then) prefix += "   ";
  if (how == Reached::as_else) prefix += "|  ";
  rec_print_tree(s, f.high(), lp, prefix, Reached::as_then);
  prefix.resize(k);
  fputs(prefix.c_str(), s);
  if (how != Reached::root) fputs("|- ", s);
  fprintf(s, "%d\n", f.index());
  if (how == Reached::as_then) prefix += "|  ";
  if (how == Reached::as_else) prefix += "   ";
  rec_print_tree(s, f.low(), lp, prefix, Reached::as_else);
  prefix.resize(k);
}

void rec_print_sop(FILE* s, GBdd const& f, GBdd::NameFunction n, std::string& product) {
  if (f.is_true()) {
    if (!first_product) fprintf(s, "%s", sop_strings[4]);
    first_product = 0;
    fprintf(s, "%s%s%s", sop_strings[6], product.c_str(), sop_strings[7]);
    return;
  }
  // A value leaf (or the null left by an error whose hook returned) ends the
  // product: the operations below would only fail again.
  if (f.is_false() || f.is_null() || f.is_leaf()) return;
  int i = f.index();
  size_t k = product.size();
  GBdd H = f.high();
  GBdd L = f.low();
  GBdd c = H.bdd_and(L);
  GBdd h = H.restrict(!c);
  GBdd l = L.restrict(!c);
  if (h == H && l == L) c = GBdd::false_gbdd();

  product += sop_strings[5];
  product += n(i);
  if (!h.is_leaf()) product += sop_strings[3];
  rec_print_sop(s, h, n, product);
  product.resize(k);

  product += sop_strings[2];
  product += n(i);
  if (!l.is_leaf()) product += sop_strings[3];
  rec_print_sop(s, l, n, product);
  product.resize(k);

  rec_print_sop(s, c, n, product);
}

int serial_of(GBddNode const* n) { return static_cast<int>(n->serial); }

void rec_print_nodes(GBddNode* n, int mark) {
  GBddNodeCold* c = gbdd_manager.cold_ready(n);
  if (c->traversal_mark == mark) return;
  c->traversal_mark = mark;
  printf("%3d = ", serial_of(n));
  if (n->is_leaf()) {
    printf("[0x%lx];\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(n->leaf_value())));
    return;
  }
  printf("(%3d)?", n->index);
  Edge t = n->then_edge, e = n->else_edge;
  int ts = serial_of(node_of(t)), es = serial_of(node_of(e));
  if (is_bool_edge(t)) {
    printf((t & 1) ? " +%3d :" : " -%3d :", ts);
    printf((e & 1) ? " +%3d ;" : " -%3d ;", es);
  } else {
    printf(" %4d :", ts);
    printf(" %4d ;", es);
  }
  printf("\n");
  rec_print_nodes(node_of(t), mark);
  rec_print_nodes(node_of(e), mark);
}

}  // namespace

void GBdd::print_leaf(FILE* s, void* v) {
  if (v == gbdd_manager.true_value)
    fputs("true\n", s);
  else if (v == gbdd_manager.false_value)
    fputs("false\n", s);
  else
    fprintf(s, "0x%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(v)));
}

void GBdd::print_if(FILE* s, LeafPrinter lp) const {
  if (is_null()) {
    fputs("NULL\n", s);
    return;
  }
  rec_print_if(s, *this, lp, 0);
}

void GBdd::print_if() const { print_if(stdout, print_leaf); }

void GBdd::print_tree(FILE* s, LeafPrinter lp) const {
  if (is_null()) {
    fputs("NULL\n", s);
    return;
  }
  std::string prefix;
  rec_print_tree(s, *this, lp, prefix, Reached::root);
}

void GBdd::print_tree() const { print_tree(stdout, print_leaf); }

void GBdd::set_sop_strings(char const* true_text, char const* false_text,
                           char const* neg_prefix, char const* literal_sep,
                           char const* product_sep, char const* pos_prefix,
                           char const* product_open, char const* product_close) {
  sop_strings[0] = true_text;
  sop_strings[1] = false_text;
  sop_strings[2] = neg_prefix;
  sop_strings[3] = literal_sep;
  sop_strings[4] = product_sep;
  sop_strings[5] = pos_prefix;
  sop_strings[6] = product_open;
  sop_strings[7] = product_close;
}

void GBdd::print_sop(FILE* s, NameFunction names) const {
  if (is_null()) {
    fputs("null", s);
  } else if (is_true()) {
    fprintf(s, "%s", sop_strings[0]);
  } else if (is_false()) {
    fprintf(s, "%s", sop_strings[1]);
  } else {
    std::string product;
    first_product = 1;
    rec_print_sop(s, *this, names, product);
  }
  fflush(stdout);
}

void GBdd::print_sop(FILE* s, char** names) const {
  name_array = names;
  print_sop(s, array_name);
}

void GBdd::print_sop() const { print_sop(stdout, default_name); }

void GBdd::println_sop() const {
  print_sop();
  fputs("\n", stdout);
  fflush(stdout);
}

void GBdd::println_sop(FILE* s, char** names) const {
  print_sop(s, names);
  fputs("\n", s);
  fflush(s);
}

void GBdd::println_sop(FILE* s, NameFunction names) const {
  print_sop(s, names);
  fputs("\n", s);
  fflush(s);
}

void GBdd::print_nodes() const {
  printf("\n");
  if (!root_ok("print_nodes")) return;
  rec_print_nodes(node(value_), new_mark());
}
