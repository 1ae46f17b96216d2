// Text forms of a diagram: program form, sideways tree, sum of products and
// a dump of the node records.
#include <string>
#include <vector>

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

// The printers walk on stacks of their own: a diagram has as many levels as
// variables. Each frame goes through the stages of the plain recursion.

void rec_print_if(FILE* s, GBdd const& root, GBdd::LeafPrinter lp) {
  struct Frame {
    GBdd f;
    int depth;
    int stage;  // 0: new, 1: then side printed, 2: else side printed
  };
  std::vector<Frame> stack{{root, 0, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    GBdd f = top.f;
    int depth = top.depth;
    if (top.stage == 0) {
      tabule(s, depth);
      if (f.is_leaf()) {
        lp(s, f.leaf_value());
        stack.pop_back();
        continue;
      }
      fprintf(s, "if(%d)\n", f.index());
      top.stage = 1;
      stack.push_back({f.high(), depth + 1, 0});
    } else if (top.stage == 1) {
      tabule(s, depth);
      fputs("else\n", s);
      top.stage = 2;
      stack.push_back({f.low(), depth + 1, 0});
    } else {
      tabule(s, depth);
      fputs("fi\n", s);
      stack.pop_back();
    }
  }
}

enum class Reached { root, as_then, as_else };

// The prefix grows with the depth, so it lives in a string, not a fixed buffer.
void rec_print_tree(FILE* s, GBdd const& root, GBdd::LeafPrinter lp) {
  struct Frame {
    GBdd f;
    Reached how;
    size_t k;   // the prefix's length on entry
    int stage;  // 0: new, 1: then side printed, 2: else side printed
  };
  std::string prefix;
  std::vector<Frame> stack{{root, Reached::root, 0, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    GBdd f = top.f;
    Reached how = top.how;
    if (top.stage == 0) {
      if (f.is_leaf()) {
        fputs(prefix.c_str(), s);
        if (how != Reached::root) fputs("|- ", s);
        lp(s, f.leaf_value());
        stack.pop_back();
        continue;
      }
      top.k = prefix.size();
      if (how == Reached::as_then) prefix += "   ";
      if (how == Reached::as_else) prefix += "|  ";
      top.stage = 1;
      stack.push_back({f.high(), Reached::as_then, 0, 0});
    } else if (top.stage == 1) {
      prefix.resize(top.k);
      fputs(prefix.c_str(), s);
      if (how != Reached::root) fputs("|- ", s);
      fprintf(s, "%d\n", f.index());
      if (how == Reached::as_then) prefix += "|  ";
      if (how == Reached::as_else) prefix += "   ";
      top.stage = 2;
      stack.push_back({f.low(), Reached::as_else, 0, 0});
    } else {
      prefix.resize(top.k);
      stack.pop_back();
    }
  }
}

void rec_print_sop(FILE* s, GBdd const& root, GBdd::NameFunction n) {
  struct Frame {
    GBdd f, h, l, c;
    size_t k;   // the product's length on entry
    int stage;  // 0: new, 1: h side printed, 2: l side printed
  };
  std::string product;
  std::vector<Frame> stack{{root, GBdd(), GBdd(), GBdd(), 0, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.stage == 0) {
      GBdd f = top.f;
      if (f.is_true()) {
        if (!first_product) fprintf(s, "%s", sop_strings[4]);
        first_product = 0;
        fprintf(s, "%s%s%s", sop_strings[6], product.c_str(), sop_strings[7]);
        stack.pop_back();
        continue;
      }
      // A value leaf (or the null left by an error whose hook returned) ends
      // the product: the operations below would only fail again.
      if (f.is_false() || f.is_null() || f.is_leaf()) {
        stack.pop_back();
        continue;
      }
      int i = f.index();
      top.k = product.size();
      GBdd H = f.high();
      GBdd L = f.low();
      GBdd c = H.bdd_and(L);
      top.h = H.restrict(!c);
      top.l = L.restrict(!c);
      top.c = top.h == H && top.l == L ? GBdd::false_gbdd() : c;
      product += sop_strings[5];
      product += n(i);
      if (!top.h.is_leaf()) product += sop_strings[3];
      top.stage = 1;
      GBdd h = top.h;
      stack.push_back({h, GBdd(), GBdd(), GBdd(), 0, 0});
    } else if (top.stage == 1) {
      product.resize(top.k);
      product += sop_strings[2];
      product += n(top.f.index());
      if (!top.l.is_leaf()) product += sop_strings[3];
      top.stage = 2;
      GBdd l = top.l;
      stack.push_back({l, GBdd(), GBdd(), GBdd(), 0, 0});
    } else {
      product.resize(top.k);
      // The consensus is the frame's last step: it takes the frame's place.
      GBdd c = top.c;
      top = {c, GBdd(), GBdd(), GBdd(), 0, 0};
    }
  }
}

int serial_of(GBddNode const* n) { return static_cast<int>(n->serial); }

void print_node(GBddNode* n) {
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
  rec_print_if(s, *this, lp);
}

void GBdd::print_if() const { print_if(stdout, print_leaf); }

void GBdd::print_tree(FILE* s, LeafPrinter lp) const {
  if (is_null()) {
    fputs("NULL\n", s);
    return;
  }
  rec_print_tree(s, *this, lp);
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
    first_product = 1;
    rec_print_sop(s, *this, names);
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
  gbdd_visit_unmarked(node(value_), new_mark(), print_node);
}
