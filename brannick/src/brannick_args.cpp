/*
 * Turns the command line into the settings that the compilation reads. The constructor parses two
 * word lists with one option table, first the built-in defaults and then the user's words, so a
 * later setting replaces an earlier one. A table row leads to a static handler, which gets the
 * row's integer, takes a further word with next() if the option needs one, and stores the result
 * in the object. The help handlers print and exit at once, and a bad word ends the process through
 * Error.
 */
#include "brannick/brannick_args.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/symbol_table.h"

const char* const brannickArgs::VERSION = "4.8";

namespace {

// These words go through the same handlers as the user's, so a default must be spelled as a valid
// option. The first word stands in the program name's place, as in a real argv. "-bddpage 10" ends
// up as 10 * 1000 = 10000 nodes.
const char* DEFAULT_WORDS[brannickArgs::NB_DEFAULT_WORDS] = {
    "brannick", "-oc5", "-min", "-data", "-2", "-S2", "-bddpage", "10", "-states", "10000",
};

// Program name used when the process was started without any word at all.
const char* NAMELESS_ARGV[] = {"brannick", nullptr};

// Reads a leading decimal integer as strtol does (blanks and sign allowed,
// trailing characters ignored). Returns 0 when no digit is read or when the
// value does not fit an int.
int leading_int(const char* word, int* value)
{
    // The callers pass next() straight in, and it may be null when an option is the last word.
    if (word == nullptr)
        return 0;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long n = std::strtol(word, &end, 10);
    // No digit was read. "12abc" passes this test and gives 12, while "abc" fails and leaves
    // *value untouched.
    if (end == word)
        return 0;
    // The bounds on int matter where long is wider: 3000000000 then fits a long but would be cut
    // by the cast.
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return 0;
    *value = static_cast<int>(n);
    return 1;
}

}  // namespace

const char* const* brannickArgs::default_words()
{
    return DEFAULT_WORDS;
}

// One handler serves several options through the integer in its row: "-oc2" and "-oc5" both reach
// treat_format, with 0 and 1. Rows that start with 1 and have neither name nor handler are section
// titles. The last row has no name and leads to treat_file, which takes the current word itself as
// the input file.
const ArgToken brannickArgs::option_table[] = {
    {0, 0, "-hall", treat_hall, 0, ": display private options"},
    {0, 0, "-help", treat_help, 0, ": display available options"},
    {0, 0, "-opts", treat_opts, 0, ": display available options"},
    {0, 1, "-default", treat_default, 0, ": display the default options"},
    {0, 1, "-o", treat_outfile, 0, "<file> : define the output file"},
    {0, 1, "-v", treat_verbose, 1, ": set verbose mode"},
    {0, 1, "-vv", treat_verbose, 2, ": more verbose mode"},
    {1, 1, nullptr, nullptr, 0, "Output format :"},
    {0, 1, "-oc2", treat_format, 0, ": (output format) produce a oc version 2 file"},
    {0, 1, "-oc5", treat_format, 1, ": (output format) produce a oc version 5 file"},
    {1, 1, nullptr, nullptr, 0, "Automaton building algorithm :"},
    {0, 1, "-data", treat_auto, 1, ": use the data driven algorithm"},
    {0, 1, "-data2", treat_auto, 2, ": use the data driven algorithm (improved)"},
    {0, 1, "-demand", treat_auto, 0, ": use the demand driven algorithm"},
    {0, 1, "-noss", treat_noss, 0, ": (-demand) skip symbolic pre-computation of reachable states"},
    {0, 0, "-demand2", treat_auto, 3, ": use the demand driven algorithm (test)"},
    {1, 1, nullptr, nullptr, 0, "Control choice :"},
    {0, 1, "-0", treat_control, 0, ": single-loop code generation"},
    {0, 1, "-0.5", treat_control, 1, ": single-loop code generation with ite statements"},
    {0, 1, "-1", treat_control, 2, ": only clocks are simulated in the resulting automaton"},
    {0, 1, "-2", treat_control, 3, ": all booleans are simulated in the resulting automaton"},
    {1, 1, nullptr, nullptr, 0, "Network minimization :"},
    {0, 1, "-min", treat_minimize, 0, ": compute a standard bisimulation on the operator network"},
    {0, 1, "-nomin", treat_minimize, 3, ": no minimization of the operator network"},
    {0, 0, "-B0", treat_minimize, 0, ": compute a standard bisimulation on the operator network"},
    {0, 0, "-B1", treat_minimize, 1, "not implemented"},
    {0, 0, "-B2", treat_minimize, 2, "not implemented"},
    {1, 1, nullptr, nullptr, 0, "Sequential code :"},
    {0, 1, "-S1", treat_sequence, 0, ": forbids code duplication"},
    {0, 1, "-S2", treat_sequence, 1, ": standard heuristic for conditional open/close"},
    {0, 1, "-S3", treat_sequence, 2, ": forbids test duplication"},
    {0, 1, "-S4", treat_sequence, 3, ": forbids conditional close"},
    {1, 1, nullptr, nullptr, 0, "Assertions :"},
    {0, 1, "-causal", treat_causal, 0, ": computes a causal assertion"},
    {0, 1, "-unctrl", treat_unctrl, 0,
     "<id>: consider id as uncontolable input when computing causal assertion"},
    {0, 1, "-sink", treat_sink, 0, ": build a single sink state in case of non-causal assertion"},
    {1, 1, nullptr, nullptr, 0, "Interface :"},
    {0, 1, "-pure", treat_pure, 0, ": implements input/output by pure signals"},
    {0, 1, "-double", treat_double, 0, ": implements 'real' type with '_double' (default is '_float')"},
    {1, 1, nullptr, nullptr, 0, "Constants :"},
    {0, 1, "-const", treat_const, 0, ": optimizes the computation of constants"},
    {1, 1, nullptr, nullptr, 0, "Internal :"},
    {0, 1, "-merge", treat_merge, 0, ": allows mixing state variables and conditions in bdds"},
    {0, 1, "-bddpage", treat_bddpage, 0, "<int> : set the size of a bdds page (in K-units)"},
    {0, 1, "-states", treat_states, 0, "<int> : stop after generating <int> states (-data mode only)"},
    {0, 0, "-tlex", treat_debug, 1, "TEST LEXICAL ANALYSIS"},
    {0, 0, "-tsyntax", treat_debug, 2, "TEST YACC ANALYSIS"},
    {0, 0, "-tmin", treat_debug, 3, "TEST NETWORK MINIMISATION"},
    {0, 0, "-tnorm", treat_debug, 6, "TEST CLOCKS NOMALISATION"},
    {0, 0, "-tmodel", treat_debug, 4, "TEST IMPERATIVE MODEL"},
    {0, 0, "-tgact", treat_debug, 5, "TEST GUARDED ACT MODEL"},
    {0, 0, nullptr, treat_file, 0, nullptr},
};

// The initial values hold only until the default words are parsed: output_format_ goes from -1 to
// 1, control_mode_ from -1 to 3 and max_states_ from -1 to 10000. Fields that no default word
// touches, such as causal_assert_, keep the value given here unless the user sets them.
brannickArgs::brannickArgs(int argc, const char** argv, SymbolTable* table)
    : ArgsMng(VERSION), symbols_(table), infname_(nullptr), outfname_(nullptr), unctrls_(nullptr),
      output_format_(-1), control_mode_(-1), minimize_mode_(0), sequence_mode_(1), causal_assert_(0),
      big_real_(0), build_sink_(0), do_state_space_(1), pure_signals_(0), expand_constants_(0),
      debug_mode_(0), auto_mode_(1), bdd_order_(1), bdd_page_size_(10000), max_states_(-1)
{
    // A process may be started with an empty argv; parsing and the error prefix both need a first
    // word.
    if (argc < 1 || argv == nullptr || argv[0] == nullptr) {
        argc = 1;
        argv = NAMELESS_ARGV;
    }
    // The defaults must come first, since the handlers simply overwrite: with "-oc2" from the
    // user, output_format_ goes from 1 to 0.
    parse(NB_DEFAULT_WORDS, DEFAULT_WORDS, option_table);
    // Errors of the user's words already name the program as invoked.
    set_errors_tool_name(argv[0]);
    parse(argc, argv, option_table);
    set_errors_tool_name(tool());
}

brannickArgs::~brannickArgs() {}

void brannickArgs::usage()
{
    std::fprintf(stderr, "%s Version %s\nusage: %s [options] <ec file> | %s -help\n", tool(), version(),
                 tool(), tool());
}

// Differs from treat_help in passing 1 to the inherited usage(), which asks for the private
// options too.
void brannickArgs::treat_hall(ArgsMng* args, int)
{
    self(args)->usage();
    std::fprintf(stderr, "all recognized options :\n");
    args->usage(1);
    std::exit(0);
}

void brannickArgs::treat_help(ArgsMng* args, int)
{
    self(args)->usage();
    std::fprintf(stderr, "recognized options :\n");
    args->usage(0);
    std::exit(0);
}

void brannickArgs::treat_opts(ArgsMng* args, int)
{
    std::fprintf(stderr, "recognized options :\n");
    args->usage(0);
    std::exit(0);
}

// Prints the words as they are parsed, program name included, so the line can be reused as a
// command. Words after "-default" are not looked at.
void brannickArgs::treat_default(ArgsMng*, int)
{
    std::fprintf(stderr, "default options : \n");
    for (int i = 0; i < NB_DEFAULT_WORDS; ++i)
        std::fprintf(stderr, "%s ", DEFAULT_WORDS[i]);
    std::fprintf(stderr, "\n");
    std::exit(0);
}

void brannickArgs::treat_outfile(ArgsMng* args, int)
{
    // next() consumes the word, so the file name is not treated again as an option or as the input
    // file.
    const char* word = args->next();
    if (word == nullptr || !is_file_name(word))
        Error("bad command : file name expected after '-o' option");
    // Only the pointer is kept, so the argument words must live as long as this object is used.
    self(args)->outfname_ = word;
}

void brannickArgs::treat_verbose(ArgsMng*, int level)
{
    // The level is not stored in this object; it goes to the global setting.
    set_verbose_mode(level);
}

void brannickArgs::treat_format(ArgsMng* args, int format)
{
    self(args)->output_format_ = format;
}

// compile() reads the mode: 1 runs the data driven builder, 2 the improved one with its own model,
// and the other values, 0 and 3, the demand driven one.
void brannickArgs::treat_auto(ArgsMng* args, int mode)
{
    self(args)->auto_mode_ = mode;
}

void brannickArgs::treat_noss(ArgsMng* args, int)
{
    self(args)->do_state_space_ = 0;
}

// compile() casts this number to ControlMode, so the integers in the table must match the values
// of that enumeration.
void brannickArgs::treat_control(ArgsMng* args, int mode)
{
    self(args)->control_mode_ = mode;
}

// The number is cast to MinimizeMode in compile(), hence the 3 of "-nomin" rather than a place
// next to 0.
void brannickArgs::treat_minimize(ArgsMng* args, int mode)
{
    self(args)->minimize_mode_ = mode;
}

void brannickArgs::treat_sequence(ArgsMng* args, int mode)
{
    self(args)->sequence_mode_ = mode;
}

void brannickArgs::treat_causal(ArgsMng* args, int)
{
    self(args)->causal_assert_ = 1;
}

void brannickArgs::treat_unctrl(ArgsMng* args, int)
{
    brannickArgs* me = self(args);
    const char* word = args->next();
    if (word == nullptr)
        Error("bad command : ident expected after '-unctrl' option");
    // The word is passed as an argument of "%s", so a percent sign in it is not read as a format.
    int symbol = me->symbols_->add("%s", word);
    // Each use of the option adds one name at the front, so the list runs in the reverse of the
    // command line order.
    me->unctrls_ = new IntList(symbol, me->unctrls_);
    // An uncontrollable input has a meaning only for the causal assertion, so the option also
    // switches that on and "-causal" need not be given.
    me->causal_assert_ = 1;
}

void brannickArgs::treat_sink(ArgsMng* args, int)
{
    self(args)->build_sink_ = 1;
}

void brannickArgs::treat_pure(ArgsMng* args, int)
{
    self(args)->pure_signals_ = 1;
}

void brannickArgs::treat_double(ArgsMng* args, int)
{
    self(args)->big_real_ = 1;
}

void brannickArgs::treat_const(ArgsMng* args, int)
{
    self(args)->expand_constants_ = 1;
}

// The field starts at 1, and this option is the one that clears it; both model constructors
// receive it.
void brannickArgs::treat_merge(ArgsMng* args, int)
{
    self(args)->bdd_order_ = 0;
}

void brannickArgs::treat_bddpage(ArgsMng* args, int)
{
    // Stays 0 if leading_int() fails. With a 32-bit int the largest accepted value is 2147483,
    // which gives 2147483000 nodes; 2147484 would overflow the product below.
    int n = 0;
    // A page holds at least one K-unit, and its node count must stay an int.
    if (!leading_int(args->next(), &n) || n < 1 || n > INT_MAX / 1000)
        Error("bad command : integer expected after '-bddpage' option");
    self(args)->bdd_page_size_ = n * 1000;
}

void brannickArgs::treat_states(ArgsMng* args, int)
{
    int n = 0;
    // Zero is accepted here, unlike for "-bddpage".
    if (!leading_int(args->next(), &n) || n < 0)
        Error("bad command : integer expected after '-states' option");
    self(args)->max_states_ = n;
}

// There is one debug field, so of several test options the last one wins.
void brannickArgs::treat_debug(ArgsMng* args, int mode)
{
    self(args)->debug_mode_ = mode;
}

void brannickArgs::treat_nothing(ArgsMng*, int) {}

void brannickArgs::treat_file(ArgsMng* args, int)
{
    // The file name is the word being treated, hence current() and not next(), which would skip
    // it.
    brannickArgs* me = self(args);
    const char* word = args->current();
    // The defaults contain no file name, so a second name can only come from the user's own words.
    if (me->infname_ != nullptr)
        Error("bad command : two input file names ? ('%s' and '%s')", me->infname_, word);
    me->infname_ = word;
}
