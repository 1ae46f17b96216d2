// brannick's options: a built-in default command line, then the user's
// words, so that the user's choices override the defaults.
#ifndef BRANNICK_BRANNICK_ARGS_H
#define BRANNICK_BRANNICK_ARGS_H

#include "kettar/args.h"

class IntList;
class SymbolTable;

// Handlers are static, so they have no object of their own: each receives the parser as an ArgsMng
// pointer, and self() turns it back into this class to reach the private fields. The rest of the
// program reads the results through the const accessors.
class brannickArgs : public ArgsMng {
public:
    brannickArgs(int argc, const char** argv, SymbolTable* table);
    ~brannickArgs() override;

    using ArgsMng::usage;
    // "%s Version %s\nusage: %s [options] <ec file> | %s -help\n" on stderr.
    void usage();

    SymbolTable* symbols() const { return symbols_; }
    // Returns the stored pointer and not a copy, so the text must stay alive as long as a caller
    // uses it.
    const char* infname() const { return infname_; }
    // output_file_name() supplies the node name followed by ".oc" when no "-o" name was given.
    const char* outfname() const { return outfname_; }
    IntList* unctrls() const { return unctrls_; }
    int output_format() const { return output_format_; }
    // Numbered as ControlMode in model.h: "-0.5" stands for 1 and "-2" for 3. Value 4 belongs to
    // the state-variable model and has no option of its own there.
    int control_mode() const { return control_mode_; }
    int minimize_mode() const { return minimize_mode_; }
    int sequence_mode() const { return sequence_mode_; }
    int causal_assert() const { return causal_assert_; }
    int big_real() const { return big_real_; }
    int build_sink() const { return build_sink_; }
    int do_state_space() const { return do_state_space_; }
    int pure_signals() const { return pure_signals_; }
    int expand_constants() const { return expand_constants_; }
    int debug_mode() const { return debug_mode_; }
    int auto_mode() const { return auto_mode_; }
    int bdd_order() const { return bdd_order_; }
    int bdd_page_size() const { return bdd_page_size_; }
    int max_states() const { return max_states_; }

    // The ten words parsed before the user's.
    static const int NB_DEFAULT_WORDS = 10;
    // The pointer carries no length; loop with NB_DEFAULT_WORDS, which must change together with
    // the array.
    static const char* const* default_words();
    static const char* const VERSION;

private:
    // The cast is unchecked, so args must really be a brannickArgs; with another ArgsMng the
    // behaviour is undefined.
    static brannickArgs* self(ArgsMng* args) { return static_cast<brannickArgs*>(args); }

    static void treat_hall(ArgsMng* args, int);
    static void treat_help(ArgsMng* args, int);
    static void treat_opts(ArgsMng* args, int);
    static void treat_default(ArgsMng* args, int);
    static void treat_outfile(ArgsMng* args, int);
    static void treat_verbose(ArgsMng* args, int level);
    // The int lets one handler serve several options that differ only in the value passed.
    static void treat_format(ArgsMng* args, int format);
    static void treat_auto(ArgsMng* args, int mode);
    static void treat_noss(ArgsMng* args, int);
    static void treat_control(ArgsMng* args, int mode);
    static void treat_minimize(ArgsMng* args, int mode);
    static void treat_sequence(ArgsMng* args, int mode);
    static void treat_causal(ArgsMng* args, int);
    static void treat_unctrl(ArgsMng* args, int);
    static void treat_sink(ArgsMng* args, int);
    static void treat_pure(ArgsMng* args, int);
    static void treat_double(ArgsMng* args, int);
    static void treat_const(ArgsMng* args, int);
    static void treat_merge(ArgsMng* args, int);
    static void treat_bddpage(ArgsMng* args, int);
    static void treat_states(ArgsMng* args, int);
    static void treat_debug(ArgsMng* args, int mode);
    static void treat_nothing(ArgsMng* args, int);
    static void treat_file(ArgsMng* args, int);

    // The bound comes from the definition, so sizeof cannot be applied where only this declaration
    // is visible. Being a member lets its initialiser name the private handlers.
    static const ArgToken option_table[];

    SymbolTable* symbols_;
    const char* infname_;
    const char* outfname_;
    IntList* unctrls_;
    // These ints have no initialiser here: a new one needs a value before its accessor is read.
    int output_format_;
    int control_mode_;
    int minimize_mode_;
    int sequence_mode_;
    int causal_assert_;
    int big_real_;
    int build_sink_;
    int do_state_space_;
    int pure_signals_;
    int expand_constants_;
    int debug_mode_;
    int auto_mode_;
    int bdd_order_;
    int bdd_page_size_;
    int max_states_;
};

#endif
