/*
 * Writes a model as OC automaton text, in version 2 when the format is 0 and version 5 when it is
 * 1. Text collects in three streams, for the header, the actions and the automaton, because
 * actions are discovered while states are being written and their count is known only at the end.
 * print_module_prlg() must come first, since it creates the streams and the action table; the
 * state methods then add to them, and print_module_eplg() fills in the totals, writes the streams
 * in order and releases them. Types, functions, procedures, signals and variables are referred to
 * by number, so the numbers computed for expressions must match those declared in the header.
 */
#include "brannick/oc_fmt_printer.h"

#include <vector>

#include "brannick/model.h"
#include "brannick/oc_output_file.h"
#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "tarvex/decl.h"
#include "tarvex/exp.h"
#include "tarvex/net.h"
#include "tarvex/norm_net.h"

namespace {

const int WIDTH = 80;

// Predefined function indices by operand family.
enum { FAM_BOOL, FAM_INT, FAM_FLOAT, FAM_DOUBLE, FAM_USER, FAM_NONE };

// One row per operator, one column per operand family. A -1 that gets selected ends in
// type_combination_error(); real_float or real_double is chosen by big_real_.
struct OperatorRow {
    ExpNature kind;
    int boolean, integer, real_float, real_double, user;  // -1: not defined
};

// user: the offset added to 3i for a user type i.
const OperatorRow OPERATORS[] = {
    {NOT_n, 5, -1, -1, -1, -1},    {AND_n, 4, -1, -1, -1, -1},    {OR_n, 3, -1, -1, -1, -1},
    {XOR_n, 1, -1, -1, -1, -1},    {EQUAL_n, 0, 6, 25, 37, 0},    {NEQ_n, 1, 7, 26, 38, 1},
    {IF_n, 2, 8, 27, 39, 2},       {LT_n, -1, 9, 28, 40, -1},     {LTE_n, -1, 10, 29, 41, -1},
    {GT_n, -1, 11, 30, 42, -1},    {GTE_n, -1, 12, 31, 43, -1},   {PLUS_n, -1, 13, 32, 44, -1},
    {MINUS_n, -1, 14, 33, 45, -1}, {TIMES_n, -1, 15, 34, 46, -1}, {MOD_n, -1, 16, -1, -1, -1},
    {DIV_n, -1, 17, -1, -1, -1},   {SLASH_n, -1, 17, 35, 47, -1}, {UMINUS_n, -1, 18, 36, 48, -1},
};

// Null means that the operator has no predefined function, as for POWER_n.
const OperatorRow* operator_row(ExpNature kind)
{
    for (const OperatorRow& row : OPERATORS)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// The arguments of a call: the tuple's operands when it has a single tuple.
void call_arguments(Exp* call, std::vector<Exp*>* args)
{
    // f(a, b) and f((a, b)) both yield a and b. Only one level is opened: a tuple among several
    // arguments is kept whole.
    Exp* arg = call->arity() == 1 ? call->operand(0) : nullptr;
    if (arg != nullptr && arg->kind() == TUPLE_n) {
        for (int i = 0; i < arg->arity(); ++i)
            args->push_back(arg->operand(i));
    } else {
        for (int i = 0; i < call->arity(); ++i)
            args->push_back(call->operand(i));
    }
}

}  // namespace

// Only records its settings. The streams and the action table stay null until print_module_prlg(),
// so nothing may be printed before that.
OcFmtPrinter::OcFmtPrinter(const char* output_name, Model* model, int format, int big_real)
    : format_(format), nb_states_(0), nb_calls_(0), nb_goto_calls_(0), big_real_(big_real),
      net_(model->norm_net()), model_(model), actions_table_(nullptr), output_name_(output_name),
      header_(nullptr), actions_(nullptr), automaton_(nullptr)
{
}

void OcFmtPrinter::install_interrupt_handler()
{
    install_oc_interrupt_handler();
}

// ------------------------------------------------------------- indices

int OcFmtPrinter::user_type_index(EcType* t) const
{
    // Extern indices start at 1 while the types section numbers from 0.
    return t->extern_index() - 1;
}

int OcFmtPrinter::fun_usr_index(int k) const
{
    // Each user type takes three functions (equality, inequality, conditional) ahead of the user's
    // own. With 2 types, user function 0 is number 6.
    return 3 * net_->nb_u_types() + k;
}

int OcFmtPrinter::proc_usr_index(int k) const
{
    // Each user type takes one procedure, its assignment, ahead of the user's own. With 2 types,
    // user procedure 0 is number 2.
    return net_->nb_u_types() + k;
}

int OcFmtPrinter::assign_proc_index(EcType* t) const
{
    return assign_proc_index(user_type_index(t));
}

int OcFmtPrinter::eq_fun_index(EcType* t) const
{
    return eq_fun_index(user_type_index(t));
}

int OcFmtPrinter::ne_fun_index(EcType* t) const
{
    return ne_fun_index(user_type_index(t));
}

int OcFmtPrinter::cond_fun_index(EcType* t) const
{
    return cond_fun_index(user_type_index(t));
}

int OcFmtPrinter::fun_usr_index(FuncInfo* f) const
{
    // The header numbers functions by their position in usr_func_list(), so the definition index
    // must be that same position or calls would name another function. Procedures follow the same
    // rule with usr_proc_list().
    return fun_usr_index(f->get_usr_def_index());
}

int OcFmtPrinter::proc_usr_index(FuncInfo* f) const
{
    return proc_usr_index(f->get_usr_def_index());
}

int OcFmtPrinter::signal_action(ModelInfo* signal) const
{
    return signal_action(signal->signal_index());
}

// ------------------------------------------------------------- writers

void OcFmtPrinter::print_predef_index(int i, PtyStream* s)
{
    // The "$" marks a predefined index; a user index is written bare, so $1 and 1 are different
    // things.
    s->put("$");
    s->put(i);
}

void OcFmtPrinter::print_index(PtyStream* s, int i)
{
    // Version 5 puts a colon after the number of an entry, version 2 does not.
    s->put(i);
    if (format_ != 0)
        s->put(":");
}

// The three basic types are recognised by identity and get predefined numbers, a tuple is written
// as its list of components, and an extern type as its own index.
void OcFmtPrinter::print_type(EcType* t, PtyStream* s)
{
    if (t == net_->bool_type())
        print_predef_index(0, s);
    else if (t == net_->int_type())
        print_predef_index(1, s);
    else if (t == net_->real_type())
        print_predef_index(big_real_ ? 4 : 3, s);
    else if (t->is_tuple())
        print_type_list(t, s);
    else if (t->is_extern())
        s->put(user_type_index(t));
    else
        IError("OcFmtPrinter::print_type: undeclared type '%s'\n", net_->symbol(t->name()));
}

void OcFmtPrinter::print_type_list(EcType* t, PtyStream* s)
{
    // A null type stands for an empty parameter list and writes nothing, leaving the caller's
    // parentheses empty.
    if (t == nullptr)  // no parameter at all
        return;
    if (!t->is_tuple()) {
        print_type(t, s);
        return;
    }
    const char* sep = "";
    for (IntList* l = t->names(); l != nullptr; l = l->tail()) {
        s->put("%s", sep);
        // A tuple stores type names, so each is turned back into a type before printing.
        print_type(net_->define_type(l->head()), s);
        sep = ",";
    }
}

// Uses the same predefined numbers as print_type() for the basic types. A tuple is refused because
// an assignment here writes a single location.
void OcFmtPrinter::print_assign_proc(EcType* t, PtyStream* s)
{
    if (t == net_->bool_type())
        print_predef_index(0, s);
    else if (t == net_->int_type())
        print_predef_index(1, s);
    else if (t == net_->real_type())
        print_predef_index(big_real_ ? 4 : 3, s);
    else if (t->is_extern() && !t->is_tuple())
        s->put(assign_proc_index(t));
    else
        IError("OcFmtPrinter::print_assign_proc: no assignment procedure for this type\n");
}

void OcFmtPrinter::type_combination_error()
{
    IError("OcFmtPrinter::type_combination_error: bad types\n");
}

void OcFmtPrinter::print_constant(Exp* e, PtyStream* s)
{
    // Neither bottom nor nil has a written form. print_call() and print_proc_call() return early
    // on bottom, so it stops here only when nested in an expression or used as a condition.
    if (e == net_->bottom_exp())
        IError("OcFmtPrinter::print_exp: unexpected 'bottom' expression\n");
    if (e == net_->nil_exp())
        IError("OcFmtPrinter::print_exp: unexpected 'nil' expression\n");
    // The boolean constants are predefined, written @$0 for false and @$1 for true.
    if (e == net_->false_exp()) {
        s->put("@");
        print_predef_index(0, s);
        return;
    }
    if (e == net_->true_exp()) {
        s->put("@");
        print_predef_index(1, s);
        return;
    }
    IdentInfo* info = net_->get_ident_info(e->ident());
    if (info == nullptr)
        IError("OcFmtPrinter::print_exp: unknown constant\n");
    switch (info->ident_mode()) {
    case USR_CONST:
    case ENUM_CONST:
        // Enumeration constants are numbered among the user constants.
        s->put("@");
        // Must equal the constant's position in the constants section, which is numbered from 0.
        s->put(info->get_usr_def_index());
        return;
    case INT_CONST:
    case REAL_CONST: {
        const char* text = net_->symbol(e->ident());
        // A literal is written with "#" and no sign, so a negative one becomes a call of unary
        // minus: -5 is written $18(#5).
        if (text[0] != '-') {
            s->put("#%s", text);
            return;
        }
        if (info->ident_mode() == INT_CONST)
            print_predef_index(18, s);
        else
            print_predef_index(big_real_ ? 48 : 36, s);
        s->put("(");
        s->put("#%s", text + 1);
        s->put(")");
        return;
    }
    default:
        IError("OcFmtPrinter::print_exp: unknown constant\n");
    }
}

// Writes only the function number; print_exp() adds the parenthesised operands.
void OcFmtPrinter::print_operator_call(Exp* e, PtyStream* s)
{
    ExpNature kind = e->kind();
    if (kind == IMPL_n)
        IError("OcFmtPrinter::print_operator_call: %s", "implication operator does not exists in OC format\n");
    const OperatorRow* row = operator_row(kind);
    if (row == nullptr)
        IError("OcFmtPrinter::print_operator_call: unexpected operator\n");

    // The connectives have only a boolean form, so no type needs to be looked up.
    if (kind == NOT_n || kind == AND_n || kind == OR_n || kind == XOR_n) {
        print_predef_index(row->boolean, s);
        return;
    }
    // The type that decides which function applies.
    EcType* t = nullptr;
    if (kind == EQUAL_n || kind == NEQ_n) {
        // The result of a comparison is boolean, so the operand's type has to select the function.
        t = net_->type(e->operand(0));
    } else if (kind == UMINUS_n || kind == DIV_n || kind == MOD_n || kind == IF_n) {
        // The result type decides here. For IF_n operand 0 is the condition and would give the
        // wrong family, and UMINUS_n has no second operand for the check below.
        t = net_->type(e);
    } else {
        t = net_->type(e->operand(0));
        // The remaining binary operators need both operands of one type; an integer plus a real is
        // an error, since no conversion is inserted.
        if (net_->type(e->operand(1)) != t)
            type_combination_error();
    }
    // Stays -1 when the type matches no branch, and becomes -1 when the table has no function for
    // it, such as MOD_n on reals.
    int index = -1;
    if (t == net_->bool_type())
        index = row->boolean;
    else if (t == net_->int_type())
        index = row->integer;
    else if (t == net_->real_type())
        index = big_real_ ? row->real_double : row->real_float;
    else if (t->is_extern() && !t->is_tuple() && row->user >= 0) {
        // A user type has three consecutive functions. NEQ_n on type index 2 gives 3 * 2 + 1 = 7,
        // written without "$".
        s->put(3 * user_type_index(t) + row->user);
        return;
    }
    if (index < 0)
        type_combination_error();
    print_predef_index(index, s);
}

void OcFmtPrinter::print_exp(Exp* root, PtyStream* s)
{
    // Iterative, so that very deep expressions do not exhaust the stack:
    // each entry is an expression to write or a literal piece.
    struct Item {
        // Null when the entry is a literal piece, in which case text is written instead.
        Exp* e;
        const char* text;
    };
    // Used as a stack: the last entry pushed is written first. For an integer sum of locations 3
    // and 4 it produces $13(3,4).
    std::vector<Item> todo;
    todo.push_back({root, nullptr});
    std::vector<Exp*> args;
    while (!todo.empty()) {
        Item item = todo.back();
        todo.pop_back();
        if (item.e == nullptr) {
            s->put("%s", item.text);
            continue;
        }
        Exp* e = item.e;
        args.clear();
        switch (e->kind()) {
        case CONST_n:
            print_constant(e, s);
            continue;
        // A reference is written as the bare index of its location.
        case MODELREF_n:
            s->put(model_->ref_exp_to_loc_index(e));
            continue;
        // The last value is read from the location of the reference itself, so the same index is
        // written.
        case LAST_n:
            s->put(model_->ref_exp_to_loc_index(e->operand(0)));
            continue;
        case PROJ_n:
            // A projection of a procedure call becomes the location of that one result.
            s->put(model_->proj_ref_exp_to_loc_index(e->operand(0), e->projection_order()));
            continue;
        case CALL_n: {
            FuncInfo* f = net_->get_func_info(e->function_ident());
            if (f == nullptr)
                IError("OcFmtPrinter::print_exp: call of an undeclared function\n");
            s->put(fun_usr_index(f));
            call_arguments(e, &args);
            break;
        }
        default:
            print_operator_call(e, s);
            for (int i = 0; i < e->arity(); ++i)
                args.push_back(e->operand(i));
            break;
        }
        // "(" a "," b ... ")", pushed in reverse.
        todo.push_back({nullptr, ")"});
        for (int i = static_cast<int>(args.size()) - 1; i >= 0; --i) {
            todo.push_back({args[i], nullptr});
            // The comma is pushed after its argument and so comes out before it. With two
            // arguments the pushes are ")", b, ",", a, "(", which are written as (a,b).
            if (i > 0)
                todo.push_back({nullptr, ","});
        }
        todo.push_back({nullptr, "("});
    }
}

// ----------------------------------------------------- state references

void OcFmtPrinter::print_call(ModelInfo* element, Exp* value)
{
    // Bottom means that there is nothing to compute, so no action is defined and no call is
    // counted.
    if (value == net_->bottom_exp())
        return;
    int number = 0;
    // A true result leads to the definition being written to the actions stream; the number is
    // used in the state in both cases. An action can thus be defined once and called from many
    // states.
    if (actions_table_->get_action(element->action_index(), value, &number)) {
        actions_->cr();
        print_index(actions_, number);
        actions_->put(" call:");
        // The written form is number, assignment procedure, target location, value: an integer
        // assignment to location 3 of the constant 5 reads "call:$1 (3) (#5)".
        print_assign_proc(element->loc()->type, actions_);
        actions_->put(" (");
        actions_->put(element->loc()->index);
        actions_->put(") (");
        print_exp(value, actions_);
        actions_->put(")");
    }
    automaton_->put(" ");
    automaton_->put(number);
    ++nb_calls_;
}

void OcFmtPrinter::print_proc_call(ModelInfo* element, Exp* call)
{
    if (call == net_->bottom_exp())
        return;
    // Checked before the table is consulted, so a mismatched pair never receives an action number.
    if (element->mode() != PROC_CALL || call->kind() != CALL_n)
        IError("Erreur sur la nature des operandes d'un appel de procedure: calcul de type %d et exp de type %d",
               static_cast<int>(element->mode()), static_cast<int>(call->kind()));
    int number = 0;
    if (actions_table_->get_action(element->action_index(), call, &number)) {
        FuncInfo* f = net_->get_func_info(call->function_ident());
        if (f == nullptr)
            IError("OcFmtPrinter::print_proc_call: call of an undeclared procedure\n");
        actions_->cr();
        print_index(actions_, number);
        actions_->put(" call:");
        actions_->put(proc_usr_index(f));
        actions_->put(" (");
        // Result locations come first and arguments second, the same order in which the procedures
        // section declares outputs and inputs.
        for (int r = 0; r < element->get_nb_res(); ++r) {
            if (r > 0)
                actions_->put(",");
            actions_->put(element->proc_res(r)->index);
        }
        actions_->put(") ");
        std::vector<Exp*> args;
        call_arguments(call, &args);
        actions_->put("(");
        for (size_t i = 0; i < args.size(); ++i) {
            if (i > 0)
                actions_->put(",");
            print_exp(args[i], actions_);
        }
        actions_->put(")");
    }
    automaton_->put(" ");
    automaton_->put(number);
    ++nb_calls_;
}

void OcFmtPrinter::print_output(ModelInfo* element)
{
    // Only the number is written, because print_signal_action() has already defined the action in
    // the header phase.
    automaton_->put(" ");
    automaton_->put(signal_action(element));
    ++nb_calls_;
}

void OcFmtPrinter::print_present(ModelInfo* element)
{
    automaton_->put(" ");
    automaton_->put(signal_action(element));
    ++nb_calls_;
}

void OcFmtPrinter::print_if(Exp* condition)
{
    int number = 0;
    // Tests take their numbers from the same table as actions, through get_test(). The branches
    // are added by print_then(), print_else() and print_endif(), which must be called in that
    // order after this.
    if (actions_table_->get_test(condition, &number)) {
        actions_->cr();
        print_index(actions_, number);
        actions_->put(" if: ");
        print_exp(condition, actions_);
    }
    automaton_->put(" ");
    automaton_->put(number);
    ++nb_calls_;
}

// --------------------------------------------------------------- states

void OcFmtPrinter::print_automaton_prlg()
{
    // Version 5 has no such title; its epilogue writes the state count there instead.
    if (format_ == 0) {
        automaton_->put("automaton:");
        automaton_->cr();
    }
}

void OcFmtPrinter::begin_state(int k)
{
    // The total is printed only in the version 5 epilogue. The tab opened below must be closed by
    // end_state(), or the following states would drift to the right.
    ++nb_states_;
    if (format_ != 0) {
        automaton_->cr();
        automaton_->put(k);
        automaton_->put(": ");
        automaton_->tab();
    } else {
        automaton_->cr();
        automaton_->put("state: ");
        automaton_->put(k);
        automaton_->tab();
        automaton_->cr();
    }
}

void OcFmtPrinter::end_state(int)
{
    automaton_->untab();
    automaton_->cr();
}

void OcFmtPrinter::print_goto(int k)
{
    // A goto counts as a call in both formats, and is also counted on its own.
    ++nb_calls_;
    ++nb_goto_calls_;
    if (format_ == 0) {
        // The 0 is the number of the goto action that print_header_2() defines first. Version 5
        // needs no such action and writes <k> instead.
        automaton_->put(" 0 ");
        automaton_->put(k);
    } else {
        automaton_->put(" <%d> ", k);
    }
}

void OcFmtPrinter::print_then()
{
    // The three branch methods together produce "(then part)(else part)" right after the test
    // number.
    automaton_->put(" (");
}

void OcFmtPrinter::print_else()
{
    automaton_->put(")(");
}

void OcFmtPrinter::print_endif()
{
    automaton_->put(")");
}

void OcFmtPrinter::print_automaton_eplg()
{
    automaton_->cr();
    automaton_->put("end:");
    automaton_->cr();
}

// --------------------------------------------------------------- header

// Version 5 numbers the entries of a header section one a line as "n: ",
// version 2 as "n " at the start of the entry's own line.
void OcFmtPrinter::print_entry_number(int n, int v5)
{
    // In version 5 the line break comes before the entry, in version 2 the caller adds it after
    // the entry.
    if (v5) {
        header_->cr();
        header_->put(n);
        header_->put(": ");
    } else {
        header_->put(n);
        header_->put(" ");
    }
}

void OcFmtPrinter::print_closing(PtyStream* s)
{
    // Undoes the tab opened by the section, so it must be called exactly once for each section
    // that opened one.
    s->untab();
    s->cr();
    s->put("end: ");
    s->cr();
    s->cr();
}

void OcFmtPrinter::print_user_types(int v5)
{
    int n = net_->nb_u_types();
    // Version 5 leaves out an empty section, whereas version 2 still writes it with a count of 0.
    if (v5 && n == 0)
        return;
    header_->put("types: ");
    header_->put(n);
    header_->tab();
    if (!v5)
        header_->cr();
    int i = 0;
    for (IntList* l = net_->usr_type_list(); l != nullptr; l = l->tail(), ++i) {
        print_entry_number(i, v5);
        header_->put("%s", net_->symbol(l->head()));
        // The order assignment, equality, inequality, conditional is part of the entry's format.
        // The last three must agree with the 3i + offset that print_operator_call() computes by
        // itself: 3, 4 and 5 for type 1.
        int numbers[] = {assign_proc_index(i), eq_fun_index(i), ne_fun_index(i), cond_fun_index(i)};
        for (int number : numbers) {
            header_->put(" ");
            header_->put(number);
        }
        if (!v5)
            header_->cr();
    }
    if (v5) {
        print_closing(header_);
    } else {
        header_->untab();
        header_->cr();
    }
}

void OcFmtPrinter::print_user_constants(int v5)
{
    int n = IntList::length(net_->usr_const_list());
    if (v5 && n == 0)
        return;
    header_->put("constants: ");
    // An empty section in version 2 ends here, before any tab is opened.
    if (!v5 && n == 0) {
        header_->put("0");
        header_->cr();
        header_->cr();
        return;
    }
    header_->put(n);
    header_->tab();
    if (!v5)
        header_->cr();
    // The position j is what print_constant() writes after "@", so this list must keep the order
    // of the definition indices.
    int j = 0;
    for (IntList* l = net_->usr_const_list(); l != nullptr; l = l->tail(), ++j) {
        print_entry_number(j, v5);
        header_->put("%s", net_->symbol(l->head()));
        header_->put(" ");
        IdentInfo* info = net_->get_ident_info(l->head());
        print_type(info->type(), header_);
        if (!v5)
            header_->cr();
    }
    if (v5) {
        print_closing(header_);
    } else {
        header_->untab();
        header_->cr();
    }
}

void OcFmtPrinter::print_user_functions(int v5)
{
    int nt = net_->nb_u_types();
    // The count includes the three functions generated for each type: 2 types and 4 user functions
    // give 10.
    int n = 3 * nt + IntList::length(net_->usr_func_list());
    if (v5 && n == 0)
        return;
    header_->put("functions: ");
    header_->put(n);
    header_->tab();
    if (!v5)
        header_->cr();
    int i = 0;
    for (IntList* l = net_->usr_type_list(); l != nullptr; l = l->tail(), ++i) {
        const char* name = net_->symbol(l->head());
        header_->cr();
        // Equality and inequality take two values of the type and return $0, the predefined
        // boolean.
        print_index(header_, eq_fun_index(i));
        header_->put(" _eq_");
        header_->put("%s", name);
        header_->put(" (");
        header_->put(i);
        header_->put(",");
        header_->put(i);
        header_->put("):$0");

        header_->cr();
        print_index(header_, ne_fun_index(i));
        header_->put(" _ne_");
        header_->put("%s", name);
        header_->put(" (");
        header_->put(i);
        header_->put(",");
        header_->put(i);
        header_->put("):$0");

        header_->cr();
        print_index(header_, cond_fun_index(i));
        header_->put(" _cond_");
        header_->put("%s", name);
        // The conditional takes the boolean first, then the two alternatives, matching the operand
        // order of IF_n, and returns the type itself.
        header_->put(" ($0,");
        header_->put(i);
        header_->put(",");
        header_->put(i);
        header_->put("):");
        header_->put(i);
    }
    int k = 0;
    for (IntList* l = net_->usr_func_list(); l != nullptr; l = l->tail(), ++k) {
        FuncInfo* f = net_->get_func_info(l->head());
        header_->cr();
        // Numbering continues after the generated functions: with 2 types the first one here is 6.
        header_->put(fun_usr_index(k));
        header_->put(v5 ? ": " : " ");
        header_->put("%s", net_->symbol(l->head()));
        header_->put(" (");
        print_type_list(f->inputs_type(), header_);
        header_->put("):");
        print_type(f->outputs_type(), header_);
    }
    if (v5) {
        print_closing(header_);
    } else {
        header_->cr();
        header_->untab();
        header_->cr();
    }
}

void OcFmtPrinter::print_user_procedures(int v5)
{
    int nt = net_->nb_u_types();
    // One generated assignment per type precedes the user procedures in the count, as it does in
    // the numbering.
    int n = nt + IntList::length(net_->usr_proc_list());
    if (v5 && n == 0)
        return;
    header_->put("procedures: ");
    header_->put(n);
    header_->tab();
    if (!v5)
        header_->cr();
    int i = 0;
    for (IntList* l = net_->usr_type_list(); l != nullptr; l = l->tail(), ++i) {
        header_->cr();
        print_index(header_, assign_proc_index(i));
        header_->put(" ");
        header_->put("_assign_");
        header_->put("%s", net_->symbol(l->head()));
        header_->put(" (");
        header_->put(i);
        header_->put(") (");
        header_->put(i);
        header_->put(")");
    }
    // Generated entries start with a line break and user entries end with one. Without this extra
    // break the first user procedure would continue the last assignment's line.
    if (!v5 && nt > 0 && net_->usr_proc_list() != nullptr)
        header_->cr();
    int k = 0;
    for (IntList* l = net_->usr_proc_list(); l != nullptr; l = l->tail(), ++k) {
        FuncInfo* f = net_->get_func_info(l->head());
        if (v5)
            header_->cr();
        header_->put(proc_usr_index(k));
        header_->put(v5 ? ": " : " ");
        header_->put("%s", net_->symbol(l->head()));
        header_->put(" (");
        // Outputs precede inputs, as in the calls written by print_proc_call().
        print_type_list(f->outputs_type(), header_);
        header_->put(") (");
        print_type_list(f->inputs_type(), header_);
        header_->put(")");
        if (!v5)
            header_->cr();
    }
    if (v5) {
        print_closing(header_);
    } else {
        header_->untab();
        header_->cr();
    }
}

// Defines the single action of a signal in advance, so states can refer to it by number without
// going through the action table. Inputs get a presence test, outputs an emission.
void OcFmtPrinter::print_signal_action(int s, ModelInfo* m)
{
    actions_->cr();
    print_index(actions_, signal_action(s));
    if (m->mode() == INSIG || m->mode() == PURE_INSIG)
        actions_->put(" present: ");
    else
        actions_->put(" output: ");
    actions_->put(s);
}

void OcFmtPrinter::print_signal_5(int s, ModelInfo* m)
{
    // The position in the signal list must equal the signal's own index: the header is numbered by
    // position, while print_output() and print_present() use the index.
    if (m->signal_index() != s)
        IError("OcFmtPrinter: unexpected signal index (%d instead of %d)", m->signal_index(), s);
    const char* name = net_->symbol(m->signal_name());
    header_->cr();
    header_->put(s);
    switch (m->mode()) {
    case INSIG:
        header_->put(": input:");
        header_->put("%s", name);
        header_->put(" - single:");
        header_->put(m->loc()->index);
        // Location 0 is the boolean that the model creates before any other.
        header_->put(" bool:0");
        break;
    case OUTSIG:
        header_->put(": output:");
        header_->put("%s", name);
        header_->put(" - single:");
        header_->put(m->loc()->index);
        break;
    case PURE_INSIG:
        header_->put(": input:");
        header_->put("%s", name);
        header_->put(" - pure: bool:");
        header_->put(m->loc()->index);
        break;
    case PURE_OUTSIG:
        header_->put(": output:");
        header_->put("%s", name);
        // A pure output has no location, so nothing follows the colon.
        header_->put(" - pure:");
        break;
    default:
        IError("OcFmtPrinter: unexpected case");
    }
    print_signal_action(s, m);
}

// Version 2 names a signal, then gives its number from 1, piece by piece
// so that the stream may break the line between the pieces.
void OcFmtPrinter::put_signal_2_head(const char* direction, const char* name, int s)
{
    header_->put("%s", direction);
    header_->put("%s", name);
    header_->put(" ");
    header_->put(s + 1);
}

void OcFmtPrinter::print_signal_2(int s, ModelInfo* m)
{
    const char* name = net_->symbol(m->signal_name());
    if (m->signal_index() != s)
        IError("Erreur au niveau des indices de signaux, i vaut %d et l'index de %s, %d", s + 1, name,
               m->signal_index());
    // Two numbers appear for each signal: the first starts at 0 and the one after the name at 1,
    // as in "0 input:X 1 single:3 bool:0".
    header_->put(s);
    switch (m->mode()) {
    case INSIG:
        put_signal_2_head(" input:", name, s);
        header_->put(" single:");
        header_->put(m->loc()->index);
        header_->put(" bool:0");
        break;
    case OUTSIG:
        put_signal_2_head(" output:", name, s);
        header_->put(" single:");
        header_->put(m->loc()->index);
        break;
    case PURE_INSIG:
        put_signal_2_head(" input:", name, s);
        header_->put(" pure: bool:");
        header_->put(m->loc()->index);
        break;
    case PURE_OUTSIG:
        put_signal_2_head(" output:", name, s);
        header_->put(" pure:");
        break;
    default:
        IError("Essai d'ecriture d'un signal de type inconnu");
    }
    header_->cr();
    print_signal_action(s, m);
}

void OcFmtPrinter::print_variables()
{
    int v5 = format_ != 0;
    header_->put("variables: ");
    // Includes location 0, so the count is never below 1.
    header_->put(model_->get_nb_loc());
    header_->tab();
    if (!v5)
        header_->cr();
    int v = 0;
    for (ModelLoc* loc = model_->get_first_loc(); loc != nullptr; loc = loc->next, ++v) {
        // Expressions and calls name a variable by its index, while this section declares it by
        // position, so a gap or a changed order would redirect every later reference.
        if (loc->index != v) {
            if (v5)
                IError("OcFmtPrinter: bad location index");
            IError("Erreur d'index dans les locations");
        }
        print_entry_number(v, v5);
        print_type(loc->type, header_);
        if (loc->initial_value != nullptr) {
            header_->put(" value: ");
            // The flag of an INIT_MEM element comes out as "value: @$1", since it starts true.
            print_exp(loc->initial_value, header_);
        }
        // Unnamed locations, such as procedure results, have no source and get no name remark.
        if (loc->source != nullptr && loc->source->kind == 1) {
            header_->put(" %%");
            header_->put("name: ");
            header_->put("%s", loc->source->name);
            header_->put("%%");
        }
        if (!v5)
            header_->cr();
    }
    if (v5) {
        print_closing(header_);
    } else {
        header_->untab();
        header_->cr();
    }
}

void OcFmtPrinter::print_header_5()
{
    header_->put("oc5:");
    header_->cr();
    header_->put("module: ");
    header_->put("%s", model_->node_name());
    header_->cr();
    header_->cr();
    print_user_types(1);
    print_user_constants(1);
    print_user_functions(1);
    print_user_procedures(1);
    // The section is left out when there are no signals; the variables section that follows is
    // always written.
    if (model_->get_nb_sig() != 0) {
        header_->put("signals: ");
        header_->put(model_->get_nb_sig());
        header_->tab();
        int s = 0;
        for (IntList* l = model_->get_signals_list(); l != nullptr; l = l->tail(), ++s)
            print_signal_5(s, model_->get_elt_info(l->head()));
        print_closing(header_);
    }
    print_variables();
    // Left open on purpose: print_module_eplg() appends the count, so nothing else may be written
    // to the header stream in between.
    header_->put("actions: ");
    // The second argument is the number of actions already defined, one per signal here.
    actions_table_ = new ActItemTab(model_->SEQ_nb_actions(), model_->get_nb_sig());
}

void OcFmtPrinter::print_header_2()
{
    header_->put("oc2:");
    header_->cr();
    header_->put("module: ");
    header_->put("%s", model_->node_name());
    header_->cr();
    header_->cr();
    print_user_types(0);
    print_user_constants(0);
    print_user_functions(0);
    print_user_procedures(0);
    actions_->cr();
    // Action 0 is reserved for goto and must be defined before the signal actions.
    actions_->put("0 goto:");
    header_->put("signals: ");
    header_->put(model_->get_nb_sig());
    header_->tab();
    header_->cr();
    int s = 0;
    for (IntList* l = model_->get_signals_list(); l != nullptr; l = l->tail(), ++s)
        print_signal_2(s, model_->get_elt_info(l->head()));
    header_->untab();
    header_->cr();
    // Version 2 always lists implications, exclusions and sensors; this printer produces none and
    // writes their counts as 0.
    header_->put("implications: 0");
    header_->cr();
    header_->cr();
    header_->put("exclusions: 0");
    header_->cr();
    header_->cr();
    header_->put("sensors: 0");
    header_->cr();
    header_->cr();
    print_variables();
    header_->put("actions: ");
    // One more than in version 5, to account for the goto action defined above.
    actions_table_ = new ActItemTab(model_->SEQ_nb_actions(), model_->get_nb_sig() + 1);
}

void OcFmtPrinter::print_module_prlg()
{
    // Rejected before the streams are created; elsewhere any nonzero format is treated as version
    // 5.
    if (format_ != 0 && format_ != 1)
        IError("OcFmtPrinter::print_module_prlg: unknown output format");
    header_ = new TmpPtyStream(WIDTH);
    actions_ = new TmpPtyStream(WIDTH);
    automaton_ = new TmpPtyStream(WIDTH);
    // Every action line is indented.
    actions_->tab();
    // Runs after the action stream is indented, because both headers already write signal actions
    // to it.
    if (format_ != 0)
        print_header_5();
    else
        print_header_2();
}

// ------------------------------------------------------------- epilogue

void OcFmtPrinter::print_module_eplg()
{
    // Completes the "actions: " title that ended the header, now that all states have been
    // visited.
    header_->put(actions_table_->get_nb_action());
    if (format_ != 0) {
        // Closes the indentation opened in print_module_prlg(), so that the totals start at the
        // margin.
        actions_->untab();
        actions_->cr();
        actions_->put("end:");
        actions_->cr();
        actions_->cr();
        // The state and call totals go into the action stream because it is written just before
        // the automaton, although they are known only now.
        actions_->put("states: ");
        actions_->put(nb_states_);
        actions_->cr();
        actions_->put("startpoint: 0");
        actions_->cr();
        actions_->put("calls: ");
        actions_->put(nb_calls_);
        automaton_->cr();
        automaton_->put("endmodule:");
    } else {
        actions_->cr();
    }
    // Must precede release_streams(), which deletes the text being written.
    write_output_file();
    release_streams();
}

void OcFmtPrinter::write_output_file()
{
    // The order of this array is the order of the text in the output: header, actions, automaton.
    TmpPtyStream* parts[] = {header_, actions_, automaton_};
    write_oc_file(output_name_, parts, 3);
}

void OcFmtPrinter::release_streams()
{
    delete header_;
    delete actions_;
    delete automaton_;
    // Cleared so that no deleted stream stays reachable; printing again requires another
    // print_module_prlg().
    header_ = nullptr;
    actions_ = nullptr;
    automaton_ = nullptr;
}
