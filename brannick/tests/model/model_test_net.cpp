/*
 * Builds one network with seven named inputs on the first call and hands the same object to every
 * later caller. The inputs are declared before their expressions are fetched, and the diagram
 * library is initialised last because it needs the finished network's constants.
 */
#include "model_test_net.h"

#include <cstdio>

#include "bdd/gbdd.h"
#include "kettar/symbol_table.h"
#include "tarvex/norm_net.h"

static Exp* input(NormNet* net, SymbolTable* symbols, char const* name, EcType* type) {
  int s = symbols->add("%s", name);
  net->add_input(s, type, net->base_clock());
  return net->get_ident_info(s)->ec_def();
}

TestNet& test_net() {
  static TestNet* t = nullptr;
  if (t != nullptr) return *t;
  t = new TestNet;
  t->symbols = new SymbolTable();
  t->net = new NormNet(t->symbols, MINIMIZE, 0);
  t->net->def_name(t->symbols->add("unit"));
  t->maker = t->net->exp_maker();
  t->x = input(t->net, t->symbols, "x", t->net->int_type());
  t->y = input(t->net, t->symbols, "y", t->net->int_type());
  t->z = input(t->net, t->symbols, "z", t->net->int_type());
  t->r = input(t->net, t->symbols, "r", t->net->real_type());
  // The names b0 to b3 match the array positions, so t->b[2] is the input b2.
  for (int i = 0; i < 4; i++) {
    char name[8];
    std::snprintf(name, sizeof name, "b%d", i);
    t->b[i] = input(t->net, t->symbols, name, t->net->bool_type());
  }
  GBdd::init_module(10000, t->net->true_exp(), t->net->false_exp());
  return *t;
}
