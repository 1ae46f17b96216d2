// The oc writer, versions 2 and 5. Actions are numbered on first use while
// the states are written, so the header, the action list and the automaton
// fill three temporary streams that the epilogue assembles into the file.
#ifndef BRANNICK_OC_FMT_PRINTER_H
#define BRANNICK_OC_FMT_PRINTER_H

class EcType;
class Exp;
class FuncInfo;
class Model;
class ModelInfo;
class Net;
class PtyStream;
class TmpPtyStream;

// One numbered action.
class ActItem {
public:
    ActItem() : exp_(nullptr), num_(-1), next_(nullptr) {}
    ActItem(Exp* e, int num) : exp_(e), num_(num), next_(nullptr) {}

    void init(Exp* e, int num, ActItem* next)
    {
        exp_ = e;
        num_ = num;
        next_ = next;
    }
    Exp* get_exp() const { return exp_; }
    int get_act_num() const { return num_; }
    ActItem* get_next() const { return next_; }
    void add_next(ActItem* next) { next_ = next; }

private:
    Exp* exp_;
    int num_;
    ActItem* next_;
};

// The action numbering of one printer: one chain per model action (so that
// two elements assigning one shared expression get two actions), one chain
// of tests.
class ActItemTab {
public:
    ActItemTab(int nb_buckets, int first_number);
    ActItemTab(const ActItemTab&) = delete;
    ActItemTab& operator=(const ActItemTab&) = delete;

    // True when the action was created by this call.
    bool get_action(int bucket, Exp* e, int* number);
    bool get_test(Exp* e, int* number);
    int get_nb_action() const { return next_number_; }

private:
    static bool lookup(ActItem* first, Exp* e, int* number, int* next_number);

    int nb_buckets_;
    ActItem* buckets_;
    int next_number_;
    ActItem* tests_;
};

class OcFmtPrinter {
public:
    OcFmtPrinter(const char* output_name, Model* model, int format, int big_real);
    OcFmtPrinter(const OcFmtPrinter&) = delete;
    OcFmtPrinter& operator=(const OcFmtPrinter&) = delete;

    int nb_states() const { return nb_states_; }
    int nb_goto_calls() const { return nb_goto_calls_; }
    int nb_calls() const { return nb_calls_; }

    // SIGINT ends the process at once with status 1; the output file is only
    // written by the epilogue, so it stays as it was.
    static void install_interrupt_handler();

    void print_module_prlg();
    void print_automaton_prlg();
    void begin_state(int k);
    void end_state(int k);
    void print_goto(int k);
    void print_then();
    void print_else();
    void print_endif();
    void print_automaton_eplg();
    void print_module_eplg();
    void release_streams();

    // References written into a state's code.
    void print_call(ModelInfo* element, Exp* value);
    void print_proc_call(ModelInfo* element, Exp* call);
    void print_output(ModelInfo* element);
    void print_present(ModelInfo* element);
    void print_if(Exp* condition);

    // Indices.
    int assign_proc_index(int i) const { return i; }
    int eq_fun_index(int i) const { return 3 * i; }
    int ne_fun_index(int i) const { return 3 * i + 1; }
    int cond_fun_index(int i) const { return 3 * i + 2; }
    int fun_usr_index(int k) const;
    int proc_usr_index(int k) const;
    int signal_action(int s) const { return format_ == 0 ? s + 1 : s; }
    int assign_proc_index(EcType* t) const;
    int eq_fun_index(EcType* t) const;
    int ne_fun_index(EcType* t) const;
    int cond_fun_index(EcType* t) const;
    int fun_usr_index(FuncInfo* f) const;
    int proc_usr_index(FuncInfo* f) const;
    int signal_action(ModelInfo* signal) const;

    // Writers.
    void print_predef_index(int i, PtyStream* s);
    void print_index(PtyStream* s, int i);
    void print_type(EcType* t, PtyStream* s);
    void print_exp(Exp* e, PtyStream* s);

private:
    int user_type_index(EcType* t) const;
    void print_assign_proc(EcType* t, PtyStream* s);
    void print_type_list(EcType* t, PtyStream* s);
    void print_operator_call(Exp* e, PtyStream* s);
    [[noreturn]] void type_combination_error();
    void print_constant(Exp* e, PtyStream* s);
    void print_closing(PtyStream* s);
    void print_entry_number(int n, int v5);
    void put_signal_2_head(const char* direction, const char* name, int s);

    void print_header_5();
    void print_header_2();
    void print_signal_5(int s, ModelInfo* m);
    void print_signal_2(int s, ModelInfo* m);
    void print_signal_action(int s, ModelInfo* m);
    void print_variables();
    void print_user_types(int v5);
    void print_user_constants(int v5);
    void print_user_functions(int v5);
    void print_user_procedures(int v5);
    void write_output_file();

    int format_;
    int nb_states_;
    int nb_calls_;
    int nb_goto_calls_;
    int big_real_;
    Net* net_;
    Model* model_;
    ActItemTab* actions_table_;
    const char* output_name_;
    TmpPtyStream* header_;
    TmpPtyStream* actions_;
    TmpPtyStream* automaton_;
};

#endif
