/*
 * Supplies the hand-made model and the shared network that the tests build their expressions and
 * diagrams from. A test calls demo() before it makes any diagram, since that call initialises the
 * diagram library with the network's two constants, and it takes its expressions from the same
 * network. It then registers actions and condition variables on a FakeModel and calls close(),
 * which appends the next-state action and lays out the element table. The remaining functions look
 * up expressions by name, wrap values as leaves and read files back.
 */
#include "fake_model.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "kettar/int_list.h"
#include "kettar/symbol_table.h"
#include "tarvex/exp.h"
#include "tarvex/norm_net.h"

FakeModel::FakeModel(NormNet* net) : Model(net)
{
    link_key_ = take_a_key();
}

ModelInfo* FakeModel::act(ModelInfo* m)
{
    // The index is the list's size before the append, so the first action gets 0 and
    // SEQ_action_info(i) returns the element whose index is i.
    m->set_action_index(static_cast<int>(actions_.size()));
    actions_.push_back(m);
    return m;
}

int FakeModel::cond_var(ModelInfo* m)
{
    conds_.push_back(m);
    return static_cast<int>(conds_.size()) - 1;
}

// To be called once, after the test's own actions: the next-state action has to be the last one,
// and the table is sized from the number of elements at this moment.
void FakeModel::close()
{
    ModelInfo* next_state = new ModelInfo();
    next_state->set_mode(NEXT_STATE);
    act(next_state);
    capacity_ = nb_elts_;
    // At least one slot is allocated, so the table pointer is valid even for a count of 0.
    elts_tab_ = new ModelInfo*[nb_elts_ > 0 ? nb_elts_ : 1];
    int k = 0;
    for (ModelInfo* m = infos_; m != nullptr; m = m->next())
        elts_tab_[nb_elts_ - ++k] = m;
}

// A program with every kind of declaration the oc header shows:
//   type t; type colour = enum(red, green);  const k : t;
//   function f(a : int; b : int) returns (r : int);
//   function g(a : t) returns (r : t);
//   procedure p(a : int) returns (u : int; v : bool);
//   node demo(x : int; b : bool; c : bool; z : real)
//   returns (o : int; q : bool; w : t; y : real);
DemoNet& demo()
{
    // Created on the first call and kept until the process ends, so later calls return the same
    // network and do not initialise the diagram library again.
    static DemoNet* d = nullptr;
    if (d != nullptr)
        return *d;
    d = new DemoNet;
    d->symbols = new SymbolTable();
    d->net = new NormNet(d->symbols, MinimizeMode(0), 0);
    NormNet* n = d->net;
    n->def_name(d->sym("demo"));
    n->add_usr_type(d->sym("t"));
    n->add_usr_type(d->sym("colour"), new IntList(d->sym("red"), new IntList(d->sym("green"))));
    EcType* t = n->define_type(d->sym("t"));
    n->add_usr_const(d->sym("k"), t, n->base_clock());

    int int_int[] = {d->sym("int"), d->sym("int")};
    // Parameter lists alternate name and type: a, int, b, int. The types are also passed on their
    // own, as a product type when there is more than one.
    n->add_usr_func(d->sym("f"), 0, n->define_type(int_int, 2), n->int_type(),
                    new IntList(d->sym("a"), new IntList(d->sym("int"), new IntList(d->sym("b"),
                                new IntList(d->sym("int"))))),
                    new IntList(d->sym("r"), new IntList(d->sym("int"))));
    n->add_usr_func(d->sym("g"), 0, t, t, new IntList(d->sym("a"), new IntList(d->sym("t"))),
                    new IntList(d->sym("r"), new IntList(d->sym("t"))));
    int int_bool[] = {d->sym("int"), d->sym("bool")};
    n->add_usr_func(d->sym("p"), 0, n->int_type(), n->define_type(int_bool, 2),
                    new IntList(d->sym("a"), new IntList(d->sym("int"))),
                    new IntList(d->sym("u"), new IntList(d->sym("int"), new IntList(d->sym("v"),
                                new IntList(d->sym("bool"))))));

    n->add_input(d->sym("x"), n->int_type(), n->base_clock());
    n->add_input(d->sym("b"), n->bool_type(), n->base_clock());
    n->add_input(d->sym("c"), n->bool_type(), n->base_clock());
    n->add_input(d->sym("z"), n->real_type(), n->base_clock());
    n->add_output(d->sym("o"), n->int_type(), n->base_clock(), 0);
    n->add_output(d->sym("q"), n->bool_type(), n->base_clock(), 0);
    n->add_output(d->sym("w"), t, n->base_clock(), 0);
    n->add_output(d->sym("y"), n->real_type(), n->base_clock(), 0);

    // Comes last because it needs the network's constants; from here on their leaves are the true
    // and false diagrams.
    GBdd::init_module(10000, n->true_exp(), n->false_exp());
    return *d;
}

int DemoNet::sym(const char* text)
{
    // The text is an argument of the format and not the format itself, so a percent sign in a name
    // stays as it is.
    return symbols->add("%s", text);
}

Exp* DemoNet::input(const char* name)
{
    return net->get_ident_info(sym(name))->ec_ref();
}

Exp* DemoNet::output(const char* name)
{
    return net->get_ident_info(sym(name))->ec_ref();
}

Exp* DemoNet::int_lit(const char* text)
{
    return net->get_int_const(sym(text));
}

Exp* DemoNet::real_lit(const char* text)
{
    return net->get_real_const(sym(text));
}

GBdd leaf(Exp* e)
{
    return GBdd::leaf(e);
}

GBdd state_leaf(int k)
{
    // The number is stored in the pointer itself, so this leaf must not be read as an expression.
    return GBdd::leaf(reinterpret_cast<void*>(static_cast<std::intptr_t>(k)));
}

std::string read_file(const std::string& path)
{
    // Binary mode keeps line endings as they are in the file. A file that cannot be opened gives
    // an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
