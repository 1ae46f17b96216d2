/*
 * Runs SequenceMng on small models built by hand and compares the text it writes with the exact
 * code expected. A fixture declares signals and actions in a FakeModel and gives one diagram for
 * each action, in act() order, with the next state last. write_one_state prints that single state
 * through an OcFmtPrinter into a temporary file, and written reads the file back, deletes it and
 * cuts out the action list and the state line. The last two tests skip this path and drive the
 * array pool and the constructor directly.
 */
#include "brannick/sequence_mng.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "brannick/oc_fmt_printer.h"
#include "fake_model.h"
#include "tarvex/exp.h"
#include "tarvex/norm_net.h"

namespace {

// One directory for the whole run, removed at exit.
std::string temp_dir;

void remove_temp_dir()
{
    // rmdir succeeds only on an empty directory, so this relies on written having unlinked each
    // output file.
    rmdir(temp_dir.c_str());
}

std::string temp_path(const char* name)
{
    if (temp_dir.empty()) {
        // mkdtemp overwrites the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/brannick_seq_XXXXXX";
        temp_dir = mkdtemp(tmpl);
        // Registered once, since temp_dir is no longer empty on later calls. temp_dir was
        // constructed before this registration, so the handler runs before the string is
        // destroyed.
        std::atexit(remove_temp_dir);
    }
    return temp_dir + "/" + name;
}

// The state lines (version 5) and the action list of the written file.
struct Output {
    std::string actions;
    std::string states;
};

Output written(const std::string& path)
{
    std::string text = read_file(path);
    unlink(path.c_str());
    Output out;
    std::string::size_type a = text.find("actions: ");
    // Keeps the header with the count and the numbered lines, and stops before the end marker. If
    // the header is absent, substr throws and the test fails instead of comparing wrong text.
    out.actions = text.substr(a, text.find("end:\n", a) - a);
    std::string::size_type s = text.find("calls: ");
    // Skips the rest of the calls line. What remains is cut at the blank line before the end
    // marker, so a trailing space of the state line is kept and the expected strings must contain
    // it.
    out.states = text.substr(text.find('\n', s) + 1);
    out.states = out.states.substr(0, out.states.find("\n\nend:"));
    return out;
}

// Condition c (an input, diagram variable 0); actions u, v, w (integer
// values) and the next state. u and w depend on c, v does not.
struct ThreeActions {
    FakeModel* model;
    std::vector<GBdd> state;
};

ThreeActions three_actions()
{
    DemoNet& d = demo();
    ThreeActions t;
    t.model = new FakeModel(d.net);
    ModelInfo* c = t.model->add_input(d.input("c"), d.sym("c"));
    ModelInfo* u = t.model->add_impl(new Exp(UMINUS_n, d.input("x")), nullptr);
    ModelInfo* v = t.model->add_impl(new Exp(MINUS_n, d.input("x"), d.input("x")), nullptr);
    ModelInfo* w = t.model->add_impl(new Exp(PLUS_n, d.input("x"), d.input("x")), nullptr);
    t.model->act(u);
    t.model->act(v);
    t.model->act(w);
    t.model->cond_var(c);
    t.model->close();
    GBdd cv = GBdd::var(0);
    // The entries follow the act() calls: u is 1 or 2, v is 3, w is 4 or 5, each pair chosen by c,
    // and then comes next state 0.
    t.state = {cv.ite(leaf(d.int_lit("1")), leaf(d.int_lit("2"))), leaf(d.int_lit("3")),
               cv.ite(leaf(d.int_lit("4")), leaf(d.int_lit("5"))), state_leaf(0)};
    return t;
}

// The context is a diagram of what is already known about the conditions; true means nothing is
// known. The state vector is taken by value because the call needs a mutable array that lives
// until the code is printed.
Output write_one_state(FakeModel* model, std::vector<GBdd> state, int mode, GBdd context)
{
    std::string path = temp_path("state.oc");
    OcFmtPrinter* printer = new OcFmtPrinter(path.c_str(), model, 1, 0);
    SequenceMng seq(model, printer, mode);
    printer->print_module_prlg();
    seq(0, state.data(), context);
    printer->print_automaton_eplg();
    printer->print_module_eplg();
    return written(path);
}

TEST(SequenceMng, CloseStrategies)
{
    // Actions are numbered by first use, and equal actions share a number. Mode 0 closes the test
    // of c after each action, so test 1 appears twice and v, action 4, stands outside it. Modes 1
    // and 2 keep one test open over u, v and w, which repeats v as action 3 in both branches. Mode
    // 3 also moves the next state into the branches, so nothing follows the last parenthesis.
    struct {
        int mode;
        const char* code;
    } rows[] = {
        {0, "0:  1 ( 2)( 3) 4 1 ( 5)( 6) <0> "},
        {1, "0:  1 ( 2 3 4)( 5 3 6) <0> "},
        {2, "0:  1 ( 2 3 4)( 5 3 6) <0> "},
        {3, "0:  1 ( 2 3 4 <0> )( 5 3 6 <0> )"},
    };
    for (auto& r : rows) {
        ThreeActions t = three_actions();
        Output out = write_one_state(t.model, t.state, r.mode, GBdd::true_gbdd());
        EXPECT_EQ(out.states, r.code) << "mode " << r.mode;
        EXPECT_NE(out.actions.find("   1: if: 1\n"), std::string::npos) << out.actions;
    }
}

TEST(SequenceMng, ContextFixesTheCondition)
{
    ThreeActions t = three_actions();
    // With c known to be true, the diagrams of u and w reduce to their first values, so no test is
    // printed.
    Output yes = write_one_state(t.model, t.state, 1, GBdd::var(0));
    EXPECT_EQ(yes.states, "0:  1 2 3 <0> ");
    EXPECT_EQ(yes.actions.find("if:"), std::string::npos);
    EXPECT_NE(yes.actions.find("1: call:$1 (2) (#1)"), std::string::npos) << yes.actions;

    ThreeActions f = three_actions();
    Output no = write_one_state(f.model, f.state, 1, !GBdd::var(0));
    EXPECT_EQ(no.states, "0:  1 2 3 <0> ");
    // The state line is the same for both contexts; only the constant in the action list, 1 or 2,
    // shows which branch was taken.
    EXPECT_NE(no.actions.find("1: call:$1 (2) (#2)"), std::string::npos) << no.actions;
}

TEST(SequenceMng, PureSignalsAndKeptMemories)
{
    DemoNet& d = demo();
    FakeModel* model = new FakeModel(d.net);
    ModelInfo* pc = model->add_pure_input(d.input("c"), d.sym("c"));
    ModelInfo* p = model->add_pure_output(d.output("q"), d.sym("q"));
    ModelInfo* m = model->add_impl(new Exp(UMINUS_n, d.input("x")), nullptr);
    model->act(pc);
    model->act(p);
    model->act(m);
    model->cond_var(pc);
    model->close();
    GBdd cv = GBdd::var(0);
    // The memory keeps its value when c is present, else takes 7.
    Exp* keep = new Exp(LAST_n, m->model_ref());
    Output out = write_one_state(model, {leaf(pc->model_ref()), cv, cv.ite(leaf(keep), leaf(d.int_lit("7"))),
                                         state_leaf(0)},
                                 1, GBdd::true_gbdd());
    // Action 0 tests the presence of the input. The first branch emits the output and has no
    // action for the memory, because keeping the last value needs none; the second only assigns 7.
    EXPECT_EQ(out.states, "0:  0 ( 1)( 2) <0> ");
    EXPECT_EQ(out.actions, "actions: 3\n   0: present: 0\n   1: output: 1\n   2: call:$1 (2) (#7)\n");
}

// Condition b (an input, variable 0, tested by action 1) and condition c
// (a comparison whose flow is on the clock b, variable 1, assigned by
// action 2 and tested by action 3); u reads c (4 and 5 assign it 1 and 2).
Output clocked_condition(int mode, GBdd c_value)
{
    DemoNet& d = demo();
    FakeModel* model = new FakeModel(d.net);
    ModelInfo* b = model->add_input(d.input("b"), d.sym("b"));
    ModelInfo* c = model->add_impl(new Exp(GT_n, d.input("x"), d.int_lit("1")), nullptr);
    ModelInfo* u = model->add_impl(new Exp(UMINUS_n, d.input("x")), nullptr);
    model->act(b);
    model->act(c);
    model->act(u);
    // The order of these two calls gives b diagram variable 0 and c variable 1, as the diagrams
    // passed in expect.
    model->cond_var(b);
    model->cond_var(c);
    model->close();
    GBdd cv = GBdd::var(1);
    return write_one_state(model, {leaf(b->model_ref()), c_value, cv.ite(leaf(d.int_lit("1")), leaf(d.int_lit("2"))),
                                   state_leaf(0)},
                           mode, GBdd::true_gbdd());
}

TEST(SequenceMng, NoTestOfAConditionNeverAssigned)
{
    DemoNet& d = demo();
    Exp* compare = new Exp(GT_n, d.int_lit("2"), d.int_lit("1"));
    FakeModel probe(d.net);
    GBdd bottom = leaf(probe.bottom_exp());
    // Where b is never tested the numbers shift: in the assigned row 1 assigns c, 2 tests it, and
    // 3 and 4 assign u. In the clocked rows c has no value when b is false, so that side goes
    // straight to action 5, the value u takes when c does not hold.
    struct {
        const char* what;
        GBdd c_value;
        int mode;
        const char* code;
    } rows[] = {
        // Assigned everywhere: the test stays as it was.
        {"assigned", leaf(compare), 1, "0:  1 2 ( 3)( 4) <0> "},
        // Bottom everywhere: no test, either branch will do.
        {"absent", bottom, 1, "0:  1 <0> "},
        // Assigned where b holds: b is tested first, c only below it.
        {"clocked -S1", GBdd::var(0).ite(leaf(compare), bottom), 0, "0:  1 ( 2)() 1 ( 3 ( 4)( 5))( 5) <0> "},
        {"clocked -S2", GBdd::var(0).ite(leaf(compare), bottom), 1, "0:  1 ( 2)() 1 ( 3 ( 4)( 5))( 5) <0> "},
        {"clocked -S4", GBdd::var(0).ite(leaf(compare), bottom), 3, "0:  1 ( 2 3 ( 4 <0> )( 5 <0> ))( 5 <0> )"},
    };
    for (auto& r : rows) {
        Output out = clocked_condition(r.mode, r.c_value);
        EXPECT_EQ(out.states, r.code) << r.what << "\n" << out.actions;
    }
}

TEST(SequenceMng, AllLeavesNoParentheses)
{
    ThreeActions t = three_actions();
    DemoNet& d = demo();
    Output out = write_one_state(t.model,
                                 {leaf(d.int_lit("1")), leaf(d.int_lit("3")), leaf(d.int_lit("5")), state_leaf(4)},
                                 1, GBdd::true_gbdd());
    EXPECT_EQ(out.states, "0:  1 2 3 <4> ");
}

TEST(SequenceMng, ArrayPoolIsAStack)
{
    // free_array takes no argument and gives back the latest array, so calls must pair up in
    // reverse order of allocation. One call too many ends the process with status 1.
    ThreeActions t = three_actions();
    OcFmtPrinter printer("unused.oc", t.model, 1, 0);
    SequenceMng seq(t.model, &printer, 1);
    GBdd* a = seq.alloc_array();
    GBdd* b = seq.alloc_array();
    EXPECT_NE(a, b);
    seq.free_array();
    EXPECT_EQ(seq.alloc_array(), b);
    seq.free_array();
    seq.free_array();
    EXPECT_EQ(seq.alloc_array(), a);
    seq.free_array();
    EXPECT_EXIT(seq.free_array(), testing::ExitedWithCode(1),
                "Sorry, Internal Error :\nSequenceMng::gen_intervalle : Erreur de gestion d'allocation de tableau\n");
}

TEST(SequenceMng, BadMode)
{
    // Modes 0 to 3 are the ones used above; 4 is the first value past them, and the constructor
    // itself ends the process.
    ThreeActions t = three_actions();
    OcFmtPrinter printer("unused.oc", t.model, 1, 0);
    EXPECT_EXIT(SequenceMng(t.model, &printer, 4), testing::ExitedWithCode(1),
                "Bad option in SequenceMng constructor");
}

}  // namespace
