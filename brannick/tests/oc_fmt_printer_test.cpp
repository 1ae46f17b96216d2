/*
 * Drives the printer of OC automaton files with small models and compares the text it leaves on
 * disk. A test adds elements to a FakeModel, registers with act those that have an action, and
 * closes the model before the printer is made. The sequence manager then receives, for a state, an
 * array with one decision diagram per registered action, in registration order, and the next state
 * last. Printer calls follow the order of the file: module prologue, states, automaton epilogue,
 * module epilogue. The last tests look at the file itself: backups, links, permissions, refusals
 * and interruption.
 */
#include "brannick/oc_fmt_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "brannick/sequence_mng.h"
#include "fake_model.h"
#include "kettar/symbol_table.h"
#include "tarvex/exp.h"
#include "tarvex/norm_net.h"

namespace {

// A fresh directory per test, left when the test ends.
class OcFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/brannick_oc_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        // Removal is recursive because some tests leave subdirectories, one of them non-empty.
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string path(const char* name) const { return dir_ + "/" + name; }

    std::string dir_;
};

// Inputs x : int and b : bool, an intermediate value s = x + 1 kept in a
// named variable, outputs o : int and q : bool; b is diagram variable 0.
struct Demo {
    FakeModel* model;
    ModelInfo *x, *b, *s, *o, *q;
    Exp* s_value;  // x + 1 over model references
};

// Locations follow the order of addition after the boolean location 0: x is variable 1, b is 2, s
// is 3, o is 4 and q is 5. The expected texts below depend on these numbers.
Demo build_demo()
{
    DemoNet& d = demo();
    Demo m;
    m.model = new FakeModel(d.net);
    m.x = m.model->add_input(d.input("x"), d.sym("x"));
    m.b = m.model->add_input(d.input("b"), d.sym("b"));
    m.s = m.model->add_impl(new Exp(PLUS_n, d.input("x"), d.int_lit("1")), "s");
    m.o = m.model->add_output(d.output("o"), d.sym("o"));
    m.q = m.model->add_output(d.output("q"), d.sym("q"));
    // This order fixes the places in the state arrays: x, b, s, o, q, then the next state.
    for (ModelInfo* e : {m.x, m.b, m.s, m.o, m.q})
        m.model->act(e);
    m.model->cond_var(m.b);
    m.model->close();
    // The value to print is built over the reference of x, not over the network's input, so that
    // it comes out as a read of variable 1.
    m.s_value = new Exp(PLUS_n, m.x->model_ref(), d.int_lit("1"));
    return m;
}

// Two states: state 0 tests b (o := s and q := true when b, else q := false);
// state 1 needs no test.
void write_demo(const Demo& m, const std::string& out, int format, int seq_mode = 1)
{
    OcFmtPrinter* printer = new OcFmtPrinter(out.c_str(), m.model, format, 0);
    SequenceMng seq(m.model, printer, seq_mode);
    printer->print_module_prlg();
    printer->print_automaton_prlg();
    GBdd b = GBdd::var(0);
    // The entry for o is bottom when b is false, so that branch neither assigns nor emits o. The
    // entry for q is the diagram b itself, whose two ends are written as the constants true and
    // false. The last entry goes to state 1 when b holds and stays in state 0 otherwise.
    GBdd state0[] = {
        leaf(m.x->model_ref()),
        leaf(m.b->model_ref()),
        leaf(m.s_value),
        b.ite(leaf(m.s->model_ref()), leaf(demo().net->bottom_exp())),
        b,
        b.ite(state_leaf(1), state_leaf(0)),
    };
    seq(0, state0, GBdd::true_gbdd());
    // No entry depends on b here, so the state is written as one straight list without
    // parentheses.
    GBdd state1[] = {
        leaf(m.x->model_ref()), leaf(m.b->model_ref()),  leaf(m.s_value),
        leaf(m.s->model_ref()), GBdd::false_gbdd(), state_leaf(0),
    };
    seq(1, state1, GBdd::true_gbdd());
    printer->print_automaton_eplg();
    printer->print_module_eplg();
    EXPECT_EQ(printer->nb_states(), 2);
}

// Each of the two user types brings three generated functions and one generated assignment, all
// numbered before the user's own. So f is function 6, g is 7 and p is procedure 2. The enumeration
// constants red and green come ahead of k in the same numbering.
const char* const DEMO_HEADER_5 =
    "oc5:\n"
    "module: demo\n"
    "\n"
    "types: 2\n"
    "   0: t 0 0 1 2\n"
    "   1: colour 1 3 4 5\n"
    "end: \n"
    "\n"
    "constants: 3\n"
    "   0: red 1\n"
    "   1: green 1\n"
    "   2: k 0\n"
    "end: \n"
    "\n"
    "functions: 8\n"
    "   0: _eq_t (0,0):$0\n"
    "   1: _ne_t (0,0):$0\n"
    "   2: _cond_t ($0,0,0):0\n"
    "   3: _eq_colour (1,1):$0\n"
    "   4: _ne_colour (1,1):$0\n"
    "   5: _cond_colour ($0,1,1):1\n"
    "   6: f ($1,$1):$1\n"
    "   7: g (0):0\n"
    "end: \n"
    "\n"
    "procedures: 3\n"
    "   0: _assign_t (0) (0)\n"
    "   1: _assign_colour (1) (1)\n"
    "   2: p ($1,$0) ($1)\n"
    "end: \n"
    "\n"
    "signals: 4\n"
    "   0: input:x - single:1 bool:0\n"
    "   1: input:b - single:2 bool:0\n"
    "   2: output:o - single:4\n"
    "   3: output:q - single:5\n"
    "end: \n"
    "\n"
    "variables: 6\n"
    "   0: $0\n"
    "   1: $1\n"
    "   2: $0\n"
    "   3: $1 %name: s%\n"
    "   4: $1\n"
    "   5: $0\n"
    "end: \n"
    "\n";

TEST_F(OcFile, Version5Layout)
{
    Demo m = build_demo();
    // Format 1 selects version 5 of the layout and format 0 selects version 2.
    write_demo(m, path("demo.oc"), 1);
    // The first four actions belong to the signals; the rest are numbered as the states first need
    // them. State 1 needs nothing new: it reuses action 4 for s, 6 for o and 8 for q := false. The
    // 16 calls count actions and next states but not parentheses: 10 in state 0 and 6 in state 1.
    std::string expected = std::string(DEMO_HEADER_5) +
                           "actions: 9\n"
                           "   0: present: 0\n"
                           "   1: present: 1\n"
                           "   2: output: 2\n"
                           "   3: output: 3\n"
                           "   4: call:$1 (3) ($13(1,#1))\n"
                           "   5: if: 2\n"
                           "   6: call:$1 (4) (3)\n"
                           "   7: call:$0 (5) (@$1)\n"
                           "   8: call:$0 (5) (@$0)\n"
                           "end:\n"
                           "\n"
                           "states: 2\n"
                           "startpoint: 0\n"
                           "calls: 16\n"
                           "0:  4 5 ( 6 2 7 3 <1> )( 8 3 <0> )\n"
                           "\n"
                           "1:  4 6 2 8 3 <0> \n"
                           "\n"
                           "end:\n"
                           "\n"
                           "endmodule:";
    EXPECT_EQ(read_file(path("demo.oc")), expected);
}

TEST_F(OcFile, Version2Layout)
{
    Demo m = build_demo();
    write_demo(m, path("demo.oc"), 0);
    // Action 0 is the goto in this version, so the other actions are one higher than in version 5.
    // A next state is written as that action followed by the state number: "0 1" goes to state 1.
    // The number after a signal's name is its own action, so output o carries 3, the action
    // "output: 2".
    std::string expected =
        "oc2:\n"
        "module: demo\n"
        "\n"
        "types: 2\n"
        "   0 t 0 0 1 2\n"
        "   1 colour 1 3 4 5\n"
        "   \n"
        "constants: 3\n"
        "   0 red 1\n"
        "   1 green 1\n"
        "   2 k 0\n"
        "   \n"
        "functions: 8\n"
        "   \n"
        "   0 _eq_t (0,0):$0\n"
        "   1 _ne_t (0,0):$0\n"
        "   2 _cond_t ($0,0,0):0\n"
        "   3 _eq_colour (1,1):$0\n"
        "   4 _ne_colour (1,1):$0\n"
        "   5 _cond_colour ($0,1,1):1\n"
        "   6 f ($1,$1):$1\n"
        "   7 g (0):0\n"
        "   \n"
        "procedures: 3\n"
        "   \n"
        "   0 _assign_t (0) (0)\n"
        "   1 _assign_colour (1) (1)\n"
        "   2 p ($1,$0) ($1)\n"
        "   \n"
        "signals: 4\n"
        "   0 input:x 1 single:1 bool:0\n"
        "   1 input:b 2 single:2 bool:0\n"
        "   2 output:o 3 single:4\n"
        "   3 output:q 4 single:5\n"
        "   \n"
        "implications: 0\n"
        "\n"
        "exclusions: 0\n"
        "\n"
        "sensors: 0\n"
        "\n"
        "variables: 6\n"
        "   0 $0\n"
        "   1 $1\n"
        "   2 $0\n"
        "   3 $1 %name: s%\n"
        "   4 $1\n"
        "   5 $0\n"
        "   \n"
        "actions: 10\n"
        "   0 goto:\n"
        "   1 present: 0\n"
        "   2 present: 1\n"
        "   3 output: 2\n"
        "   4 output: 3\n"
        "   5 call:$1 (3) ($13(1,#1))\n"
        "   6 if: 2\n"
        "   7 call:$1 (4) (3)\n"
        "   8 call:$0 (5) (@$1)\n"
        "   9 call:$0 (5) (@$0)\n"
        "   automaton:\n"
        "\n"
        "state: 0\n"
        "    5 6 ( 7 3 8 4 0 1)( 9 4 0 0)\n"
        "\n"
        "state: 1\n"
        "    5 7 3 9 4 0 0\n"
        "\n"
        "end:\n";
    EXPECT_EQ(read_file(path("demo.oc")), expected);
}

// A network with no user declarations at all.
struct Plain {
    // The table must stay declared before the network, because the constructor passes its address
    // to the network while initialising net.
    SymbolTable symbols;
    NormNet* net;
    Plain() : net(new NormNet(&symbols, MinimizeMode(0), 0))
    {
        net->def_name(symbols.add("plain"));
        net->add_input(symbols.add("a"), net->bool_type(), net->base_clock());
    }
};

TEST_F(OcFile, EmptySectionsByVersion)
{
    Plain p;
    for (int format : {1, 0}) {
        FakeModel* model = new FakeModel(p.net);
        // Adding the name "a" again yields the symbol the network already knows, which is why the
        // lookup finds the declared input.
        model->act(model->add_input(p.net->get_ident_info(p.symbols.add("a"))->ec_ref(), p.symbols.add("a")));
        model->close();
        std::string out = path(format ? "plain5.oc" : "plain2.oc");
        OcFmtPrinter printer(out.c_str(), model, format, 0);
        printer.print_module_prlg();
        printer.print_automaton_prlg();
        printer.print_automaton_eplg();
        printer.print_module_eplg();
        std::string text = read_file(out);
        if (format) {
            // Version 5 leaves out the sections for types, constants, functions and procedures
            // when they are empty. The second variable is the input a, after the boolean location
            // 0.
            EXPECT_EQ(text,
                      "oc5:\nmodule: plain\n\n"
                      "signals: 1\n   0: input:a - single:1 bool:0\nend: \n\n"
                      "variables: 2\n   0: $0\n   1: $0\nend: \n\n"
                      "actions: 1\n   0: present: 0\nend:\n\nstates: 0\nstartpoint: 0\ncalls: 0"
                      "\nend:\n\nendmodule:");
        } else {
            // Version 2 writes the same sections with a count of 0. The comparison stops before
            // the signals, since the point here is the empty declarations.
            EXPECT_EQ(text.substr(0, text.find("signals:")),
                      "oc2:\nmodule: plain\n\n"
                      "types: 0\n   \n"
                      "constants: 0\n\n"
                      "functions: 0\n   \n   \n"
                      "procedures: 0\n   \n");
            EXPECT_EQ(text.substr(text.size() - 5), "end:\n");
        }
    }
}

// Writes one state whose actions assign the given values and returns the
// action list and the state's code of the file (version 5).
struct Written {
    std::string actions;
    std::string states;
};

// The searches run forward, each from the position found before. Header sections close with "end:
// " and a space, the action list with "end:" directly before the line break, so the search from
// the actions finds their own end. It needs a "calls: " line and so suits version 5.
Written split(const std::string& text)
{
    Written w;
    std::string::size_type a = text.find("actions: ");
    std::string::size_type e = text.find("end:\n", a);
    w.actions = text.substr(a, e - a);
    std::string::size_type s = text.find("calls: ", e);
    w.states = text.substr(text.find('\n', s) + 1);
    return w;
}

TEST_F(OcFile, ActionsAreSharedPerElementAndExpression)
{
    DemoNet& d = demo();
    FakeModel* model = new FakeModel(d.net);
    ModelInfo* x = model->add_input(d.input("x"), d.sym("x"));
    // The expressions given here identify the elements and set their types; the values printed
    // come from the state arrays. That is why u is declared as x - 2 but written as x + 1.
    ModelInfo* u = model->add_impl(new Exp(MINUS_n, d.input("x"), d.int_lit("2")), "u");
    ModelInfo* v = model->add_impl(new Exp(TIMES_n, d.input("x"), d.int_lit("2")), "v");
    model->act(x);
    model->act(u);
    model->act(v);
    model->close();
    Exp* shared = new Exp(PLUS_n, x->model_ref(), d.int_lit("1"));
    std::string out = path("share.oc");
    OcFmtPrinter* printer = new OcFmtPrinter(out.c_str(), model, 1, 0);
    SequenceMng seq(model, printer, 1);
    printer->print_module_prlg();
    // u and v receive the same expression but are different variables, so two actions are needed.
    GBdd s0[] = {leaf(x->model_ref()), leaf(shared), leaf(shared), state_leaf(1)};
    seq(0, s0, GBdd::true_gbdd());
    // The assignment to u repeats the one of state 0 and reuses action 1. The new value for v
    // makes action 3, with -3 written as a unary minus applied to 3.
    GBdd s1[] = {leaf(x->model_ref()), leaf(shared), leaf(d.int_lit("-3")), state_leaf(0)};
    seq(1, s1, GBdd::true_gbdd());
    printer->print_automaton_eplg();
    printer->print_module_eplg();
    Written w = split(read_file(out));
    EXPECT_EQ(w.actions,
              "actions: 4\n"
              "   0: present: 0\n"
              "   1: call:$1 (2) ($13(1,#1))\n"
              "   2: call:$1 (3) ($13(1,#1))\n"
              "   3: call:$1 (3) ($18(#3))\n");
    EXPECT_EQ(w.states, "0:  1 2 <1> \n\n1:  1 3 <0> \n\nend:\n\nendmodule:");
}

// One state with a single value written into variable 2 (an integer IMPL
// of the demo network) or into an output; returns the action line.
std::string action_of(const std::string& out, Exp* value, int big_real, EcType* type)
{
    DemoNet& d = demo();
    FakeModel* model = new FakeModel(d.net);
    ModelInfo* x = model->add_input(d.input("x"), d.sym("x"));
    // The constant serves to give variable 2 the requested type; the value under test is handed
    // over in the state array instead.
    Exp* holder = new Exp(CONST_n, d.sym("holder"), type);
    ModelInfo* e = model->add_impl(holder, "h");
    model->act(x);
    model->act(e);
    model->close();
    OcFmtPrinter* printer = new OcFmtPrinter(out.c_str(), model, 1, big_real);
    SequenceMng seq(model, printer, 1);
    printer->print_module_prlg();
    GBdd s0[] = {leaf(x->model_ref()), leaf(value), state_leaf(0)};
    seq(0, s0, GBdd::true_gbdd());
    printer->print_automaton_eplg();
    printer->print_module_eplg();
    std::string a = split(read_file(out)).actions;
    // Action 0 is the presence test of x, so the assignment is action 1. The text returned starts
    // at its number and leaves out the indentation and the line break.
    std::string::size_type at = a.find("1: ");
    return a.substr(at, a.find('\n', at) - at);
}

TEST_F(OcFile, ExpressionForms)
{
    DemoNet& d = demo();
    NormNet* n = d.net;
    EcType* t = n->define_type(d.sym("t"));
    EcType* colour = n->define_type(d.sym("colour"));
    Exp* k = n->get_ident_info(d.sym("k"))->ec_ref();
    Exp* green = n->get_ident_info(d.sym("green"))->ec_ref();
    Exp* red = n->get_ident_info(d.sym("red"))->ec_ref();
    Exp* g_call = new Exp(CALL_n, k, d.sym("g"));
    // Several arguments travel as one tuple node, and the printer writes its members as separate
    // arguments.
    Exp* f_call = new Exp(CALL_n, new Exp(TUPLE_n, d.int_lit("2"), d.int_lit("3")), d.sym("f"));

    struct Row {
        Exp* value;
        // This flag chooses between the two real types: -2.5 is written with type $4 and operator
        // $48 when it is 1, and with $3 and $36 when it is 0.
        int big_real;
        EcType* type;
        // Operators on user types become calls of their generated functions: comparing red with
        // green uses function 3, _eq_colour, and the conditional on t uses function 2, _cond_t.
        // For built-in types the operands decide, so SLASH on two integers gives the same $17 as
        // DIV.
        const char* line;
    } rows[] = {
        {d.int_lit("-3"), 0, n->int_type(), "1: call:$1 (2) ($18(#3))"},
        {d.real_lit("-2.5"), 1, n->real_type(), "1: call:$4 (2) ($48(#2.5))"},
        {d.real_lit("-2.5"), 0, n->real_type(), "1: call:$3 (2) ($36(#2.5))"},
        {d.real_lit("0.5"), 0, n->real_type(), "1: call:$3 (2) (#0.5)"},
        {k, 0, t, "1: call:0 (2) (@2)"},
        // Enumeration constants are written like user constants.
        {green, 0, colour, "1: call:1 (2) (@1)"},
        {new Exp(EQUAL_n, red, green), 0, n->bool_type(), "1: call:$0 (2) (3(@0,@1))"},
        {new Exp(IF_n, n->true_exp(), k, k), 0, t, "1: call:0 (2) (2(@$1,@2,@2))"},
        {new Exp(NEQ_n, k, k), 0, n->bool_type(), "1: call:$0 (2) (1(@2,@2))"},
        // User function g is number 1: 3 x 2 user types + 1.
        {g_call, 0, t, "1: call:0 (2) (7(@2))"},
        {f_call, 0, n->int_type(), "1: call:$1 (2) (6(#2,#3))"},
        {new Exp(UMINUS_n, new Exp(SLASH_n, d.int_lit("7"), d.int_lit("2"))), 0, n->int_type(),
         "1: call:$1 (2) ($18($17(#7,#2)))"},
        {new Exp(MOD_n, d.int_lit("7"), d.int_lit("2")), 0, n->int_type(), "1: call:$1 (2) ($16(#7,#2))"},
        {new Exp(DIV_n, d.int_lit("7"), d.int_lit("2")), 0, n->int_type(), "1: call:$1 (2) ($17(#7,#2))"},
        {new Exp(LTE_n, d.real_lit("1.0"), d.real_lit("2.0")), 1, n->bool_type(),
         "1: call:$0 (2) ($41(#1.0,#2.0))"},
        {new Exp(GT_n, d.int_lit("1"), d.int_lit("2")), 0, n->bool_type(), "1: call:$0 (2) ($11(#1,#2))"},
        {new Exp(XOR_n, new Exp(NOT_n, n->false_exp()), new Exp(OR_n, n->true_exp(), n->false_exp())), 0,
         n->bool_type(), "1: call:$0 (2) ($1($5(@$0),$3(@$1,@$0)))"},
        {new Exp(IF_n, new Exp(AND_n, n->true_exp(), n->true_exp()), d.real_lit("1.0"), d.real_lit("2.0")), 0,
         n->real_type(), "1: call:$3 (2) ($27($4(@$1,@$1),#1.0,#2.0))"},
    };
    int i = 0;
    for (const Row& r : rows) {
        // Each row gets a file of its own, so no row finds an older file to back up.
        std::string out = path(("e" + std::to_string(i++) + ".oc").c_str());
        EXPECT_EQ(action_of(out, r.value, r.big_real, r.type), r.line);
    }
}

TEST_F(OcFile, ProcedureCallAndProjection)
{
    DemoNet& d = demo();
    FakeModel* model = new FakeModel(d.net);
    ModelInfo* x = model->add_input(d.input("x"), d.sym("x"));
    Exp* call = new Exp(CALL_n, d.int_lit("4"), d.sym("p"));
    // The procedure call takes one location for each result of p, variables 2 and 3 after x, which
    // puts h at variable 4.
    ModelInfo* pc = model->add_proc_call(call);
    // NOT makes h boolean, matching the second result of p that it receives below. Without a name
    // the variable is left unnamed.
    ModelInfo* h = model->add_impl(new Exp(NOT_n, d.input("b")), nullptr);
    model->act(x);
    model->act(pc);
    model->act(h);
    model->close();
    std::string out = path("proc.oc");
    OcFmtPrinter* printer = new OcFmtPrinter(out.c_str(), model, 1, 0);
    SequenceMng seq(model, printer, 1);
    printer->print_module_prlg();
    GBdd s0[] = {leaf(x->model_ref()), leaf(call), leaf(new Exp(PROJ_n, pc->model_ref(), 2)), state_leaf(0)};
    seq(0, s0, GBdd::true_gbdd());
    printer->print_automaton_eplg();
    printer->print_module_eplg();
    Written w = split(read_file(out));
    // p is procedure 0 after the two types' assignments: index 2; its
    // results are variables 2 and 3, the second read by the projection.
    EXPECT_EQ(w.actions,
              "actions: 3\n"
              "   0: present: 0\n"
              "   1: call:2 (2,3) (#4)\n"
              "   2: call:$0 (4) (3)\n");
    EXPECT_EQ(w.states, "0:  1 2 <0> \n\nend:\n\nendmodule:");
}

TEST_F(OcFile, InternalErrorsOfExpressions)
{
    DemoNet& d = demo();
    NormNet* n = d.net;
    struct {
        Exp* value;
        EcType* type;
        const char* message;
    } rows[] = {
        {new Exp(IMPL_n, n->true_exp(), n->false_exp()), n->bool_type(),
         "OcFmtPrinter::print_operator_call: implication operator does not exists in OC format\n"},
        {new Exp(PLUS_n, d.int_lit("1"), d.real_lit("1.5")), n->int_type(),
         "OcFmtPrinter::type_combination_error: bad types\n"},
        {new Exp(MOD_n, d.real_lit("1.5"), d.real_lit("1.5")), n->real_type(),
         "OcFmtPrinter::type_combination_error: bad types\n"},
        {new Exp(POWER_n, d.int_lit("1"), d.int_lit("1")), n->int_type(),
         "OcFmtPrinter::print_operator_call: unexpected operator\n"},
        {n->nil_exp(), n->bool_type(), "OcFmtPrinter::print_exp: unexpected 'nil' expression\n"},
    };
    for (auto& r : rows) {
        std::string out = path("err.oc");
        // The printer runs inside the child process and exits there, so the loop can go on with
        // the next row. The expected text is matched as a regular expression, in which a dot also
        // matches itself.
        EXPECT_EXIT(action_of(out, r.value, 0, r.type), testing::ExitedWithCode(1),
                    std::string("Sorry, Internal Error :\n") + r.message);
    }
    Plain p;
    FakeModel* model = new FakeModel(p.net);
    model->close();
    // The printer is constructed in this process without complaint; the unknown format 2 is
    // refused when the module prologue is asked for.
    OcFmtPrinter printer(path("f.oc").c_str(), model, 2, 0);
    EXPECT_EXIT(printer.print_module_prlg(), testing::ExitedWithCode(1),
                "OcFmtPrinter::print_module_prlg: unknown output format");
}

TEST_F(OcFile, DeepExpressionIsWrittenWhole)
{
    DemoNet& d = demo();
    Exp* e = d.int_lit("1");
    // The nesting is deep enough that a writer calling itself once per level could run out of
    // stack.
    for (int i = 0; i < 200000; ++i)
        e = new Exp(UMINUS_n, e);
    std::string out = path("deep.oc");
    action_of(out, e, 0, demo().net->int_type());
    std::string text = read_file(out);
    std::string flat;
    // The printer breaks long lines, so line breaks are removed before comparing; where they fall
    // is not the concern here.
    for (char ch : text)
        if (ch != '\n')
            flat += ch;
    std::string expected = "1: call:$1 (2) (";
    for (int i = 0; i < 200000; ++i)
        expected += "$18(";
    // There is one closing parenthesis for each of the 200000 operators and one more for the
    // argument list of the call.
    expected += "#1" + std::string(200000, ')') + ")";
    EXPECT_NE(flat.find(expected), std::string::npos);
}

TEST_F(OcFile, LongNamesMoveWholeToTheNextLine)
{
    DemoNet& d = demo();
    std::string name(70, 'n');
    FakeModel* model = new FakeModel(d.net);
    ModelInfo* x = model->add_input(d.input("x"), d.sym("x"));
    ModelInfo* e = model->add_impl(new Exp(UMINUS_n, d.input("x")), name.c_str());
    model->act(x);
    model->act(e);
    model->close();
    std::string out = path("long.oc");
    OcFmtPrinter printer(out.c_str(), model, 1, 0);
    printer.print_module_prlg();
    printer.print_automaton_eplg();
    printer.print_module_eplg();
    std::string text = read_file(out);
    // The start of the line takes 16 characters and the name 70. The break falls between them, and
    // the closing percent sign stays with the name.
    EXPECT_NE(text.find("   2: $1 %name: \n" + name + "%\n"), std::string::npos) << text;
}

// ------------------------------------------------------------ the file

void write_small(const std::string& out)
{
    Plain* p = new Plain;
    FakeModel* model = new FakeModel(p->net);
    model->close();
    OcFmtPrinter printer(out.c_str(), model, 1, 0);
    printer.print_module_prlg();
    printer.print_automaton_eplg();
    printer.print_module_eplg();
}

void put_file(const std::string& path, const std::string& text)
{
    // The stream closes when the function returns, so the text is in the file before the test goes
    // on.
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// The shell compares the number of names, hidden ones included but without the entries for the
// directory and its parent, with 0, 1, 2 and so on. With two files the third command succeeds and
// 2 is returned. Ten or more entries, or a failing command, give -1.
int count_entries(const std::string& dir)
{
    std::string cmd = "test $(ls -A '" + dir + "' | wc -l) -eq ";
    for (int n = 0; n < 10; ++n)
        if (std::system((cmd + std::to_string(n)).c_str()) == 0)
            return n;
    return -1;
}

TEST_F(OcFile, ExistingFileBecomesBackup)
{
    put_file(path("f.oc"), "old text");
    write_small(path("f.oc"));
    EXPECT_EQ(read_file(path("f.oc.bak")), "old text");
    EXPECT_EQ(read_file(path("f.oc")).substr(0, 5), "oc5:\n");
    EXPECT_EQ(count_entries(dir_), 2);  // no temporary file left

    // A second run replaces the older backup.
    write_small(path("f.oc"));
    // The backup now holds the output of the first run, so "old text" is gone: one earlier version
    // is kept, not a series.
    EXPECT_EQ(read_file(path("f.oc.bak")).substr(0, 5), "oc5:\n");
}

TEST_F(OcFile, NoBackupWithoutAnOldFile)
{
    write_small(path("g.oc"));
    // The single entry is g.oc itself, so neither an empty backup nor a temporary file was left
    // beside it.
    EXPECT_EQ(count_entries(dir_), 1);
    struct stat st;
    ASSERT_EQ(stat(path("g.oc").c_str(), &st), 0);
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = umask(0);
    umask(mask);
    // The file must have the permissions of one created in the ordinary way: with a mask of 022
    // this is 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(OcFile, SymlinkStaysAndItsTargetIsReplaced)
{
    put_file(path("target"), "target text");
    // The link holds the bare name "target", which is resolved from the link's own directory and
    // not from the directory the test runs in.
    ASSERT_EQ(symlink("target", path("l.oc").c_str()), 0);
    write_small(path("l.oc"));
    struct stat st;
    // lstat examines the link itself; stat would follow it and could not tell whether the link had
    // been replaced by a plain file.
    ASSERT_EQ(lstat(path("l.oc").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(path("target")).substr(0, 5), "oc5:\n");
    // The backup takes its name from the target and not from the link, so it is target.bak rather
    // than l.oc.bak.
    EXPECT_EQ(read_file(path("target.bak")), "target text");
}

TEST_F(OcFile, BackupFailureWarnsAndGoesOn)
{
    put_file(path("h.oc"), "old");
    ASSERT_EQ(mkdir(path("h.oc.bak").c_str(), 0755), 0);
    put_file(path("h.oc.bak/keep"), "x");  // a non-empty directory cannot be replaced
    // Capturing starts just before the write, so the text examined holds what the printer reports
    // and nothing from the preparation.
    testing::internal::CaptureStderr();
    write_small(path("h.oc"));
    std::string err = testing::internal::GetCapturedStderr();
    // The warning names both paths, the file and the backup it could not become.
    EXPECT_NE(err.find(" Warning :\ncan't rename '" + path("h.oc") + "' to '" + path("h.oc.bak") + "'"),
              std::string::npos)
        << err;
    // The failed backup does not stop the run: the new text still takes the place of "old".
    EXPECT_EQ(read_file(path("h.oc")).substr(0, 5), "oc5:\n");
}

TEST_F(OcFile, DirectoryIsRefused)
{
    ASSERT_EQ(mkdir(path("d.oc").c_str(), 0755), 0);
    std::string expected = "can't open file '" + path("d.oc") + "'\n";
    EXPECT_EXIT(write_small(path("d.oc")), testing::ExitedWithCode(1), expected);
    // The one entry is the directory d.oc, so the refusal came without leaving a temporary file or
    // a backup behind.
    EXPECT_EQ(count_entries(dir_), 1);
}

TEST_F(OcFile, MissingDirectoryIsRefused)
{
    std::string expected = "can't open file '" + path("none/x.oc") + "'\n";
    EXPECT_EXIT(write_small(path("none/x.oc")), testing::ExitedWithCode(1), expected);
}

TEST_F(OcFile, InterruptLeavesTheOldFile)
{
    put_file(path("i.oc"), "old");
    std::string out = path("i.oc");
    // The block runs in a child process, which is interrupted after the prologue and before the
    // epilogue. An exit status of 1 shows that the installed handler ran, because the default
    // action for SIGINT would end the child by the signal instead.
    EXPECT_EXIT(
        {
            Plain* p = new Plain;
            FakeModel* model = new FakeModel(p->net);
            model->close();
            OcFmtPrinter* printer = new OcFmtPrinter(out.c_str(), model, 1, 0);
            OcFmtPrinter::install_interrupt_handler();
            printer->print_module_prlg();
            raise(SIGINT);
            printer->print_module_eplg();
        },
        testing::ExitedWithCode(1), "");
    // The prologue had already been printed when the interrupt came, so unfinished output must not
    // reach the final name before the module epilogue.
    EXPECT_EQ(read_file(path("i.oc")), "old");
    // The handler has to remove the unfinished output, and no backup may exist yet, so i.oc is the
    // one entry.
    EXPECT_EQ(count_entries(dir_), 1);
}

}  // namespace
