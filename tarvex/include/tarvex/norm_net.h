// A network that rewrites its program into a normal form in which every flow
// lives on the base clock, then merges bisimilar expressions into one shared
// node (a box) per class.
#ifndef TARVEX_NORM_NET_H
#define TARVEX_NORM_NET_H

#include <vector>

#include "tarvex/minimize.h"
#include "tarvex/net.h"
#include "tarvex/net_ctr.h"

class NormNet : public Net {
 public:
  NormNet(SymbolTable* symbols, MinimizeMode mode, int bool_opt);
  ~NormNet();
  NormNet(NormNet const&) = delete;
  NormNet& operator=(NormNet const&) = delete;

  NetCtr* exp_maker() { return &ctr_; }
  MinimizeMode minimize_mode() const { return mode_; }
  int bool_optimisation() const { return bool_opt_; }

  // Normalise, report, minimise (or not) and build the shared network.
  void build();
  // Makes build() stop, once normalised, on a variable that depends on
  // itself within one reaction (a compiler has no order to compute it in).
  void refuse_instantaneous_cycles() { refuse_cycles_ = 1; }
  // Makes a call of a procedure with one result read through its first
  // projection, as a tuple equation's members are: a compiler then gives
  // the call an action of its own and its readers the variable it writes.
  void project_single_results() { project_single_results_ = 1; }
  // After normalise(): a variable on such a cycle (the first one met from
  // the outputs, locals and assertions in order), 0 when there is none.
  int instantaneous_cycle();

  void normalise();
  void normalise(int x);
  Exp* Ximpl(Exp* e);
  Exp* computeXimpl(Exp* e);
  Exp* Xflow(Exp* e);
  Exp* computeXflow(Exp* e);
  Exp* Xclock(int c);
  Exp* Xinit(int c);

  // A new normal expression; the last argument is always its clock.
  Exp* get_norm_exp(ExpNature k, int n, int number, Exp** ops, int clock);
  Exp* get_norm_exp(ExpNature k, Exp* a, int clock);
  Exp* get_norm_exp(ExpNature k, Exp* a, Exp* b, int clock);
  Exp* get_norm_exp(ExpNature k, Exp* a, Exp* b, Exp* c, int clock);
  Exp* get_norm_exp(ExpNature k, Exp* a, int number, int clock);
  // Boolean constant folding; null when no rule applies.
  Exp* get_norm_bool(ExpNature k, int n, Exp** ops, int clock);

  // What an ECREF_n leaf stands for, followed through alias chains.
  Exp* through_ref(Exp* e);
  // The shared expression of a variable (the normal one before build).
  Exp* norm(int x);
  // The shared activation condition of a normal expression's clock.
  Exp* condact(Exp* e);
  // Listing of the normal forms, before minimisation.
  void print();

  // The normal form of a variable's definition and its clock-filtered flow
  // (null before normalise or for inputs).
  Exp* implementation(int x) const;
  Exp* flow(int x) const;
  // The clock symbol of a normal expression (0 when it is none).
  int norm_clock(Exp* e) const;
  int nb_norm_exps() const { return nb_norm_exps_; }
  int nb_requests() const { return nb_requests_; }
  int nb_classes() const { return nb_classes_; }
  // After a split outside minimize(), the caller raises the class count.
  void set_nb_classes(int n) { nb_classes_ = n; }
  // Class i from 1: its chain of members and its box (after build).
  ExpSet* class_members(int i) const;
  Exp* box(int i) const;

  // Minimisation.
  void init_classes();
  void init_classes_0();
  int exp_nature_cmp(Exp* a, Exp* b);
  int exp_cmp(Exp* a, Exp* b, int k);
  int exp_bisim(Exp* a, Exp* b, int k);
  int bary_split(int k);
  int split(int k);
  void minimize();
  void no_minimize();
  void print_classes();
  void print_class(Exp* e);
  void print_class_op(Exp* e);

 private:
  struct Refinement;

  void allocate_tables();
  Exp*& table_entry(std::vector<Exp*>& table, int s);
  Exp* lookup(std::vector<Exp*> const& table, int s) const;
  void check_tuple_member(int x, Exp* def);
  void resolve_all_refs();
  void start_refinement(std::vector<Exp*> const& created);
  void end_refinement();
  void build_boxes();

  MinimizeMode mode_;
  NetCtr ctr_;
  std::vector<Exp*> init_;
  std::vector<Exp*> clock_act_;
  std::vector<Exp*> impl_;
  std::vector<Exp*> flow_;
  std::vector<char> clock_in_progress_;
  std::vector<Exp*> resolved_;
  std::vector<int> resolve_walk_;
  int resolve_walks_;
  ExpSet* norm_list_;
  int nb_norm_exps_;
  int bool_opt_;
  int refuse_cycles_;
  int project_single_results_;
  int nb_requests_;
  int clock_key_;
  int impl_key_;
  int flow_key_;
  ExpSet** classes_;
  Exp** boxes_;
  int nb_classes_;
  Refinement* refine_;
};

#endif
