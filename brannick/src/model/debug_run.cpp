// The hidden test options: run one stage of the compiler on the input file
// and print what it produced, instead of compiling.
#include <cstdlib>

#include "brannick/brannick_args.h"
#include "brannick/driver.h"
#include "brannick/g_model.h"
#include "brannick/gact_model.h"
#include "brannick/model.h"
#include "kettar/errors.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "tarvex/ec_parse.h"
#include "tarvex/norm_net.h"

namespace {

// debug_run compares debug_mode() with these numbers, so they must match the values the option
// code hands over.
enum TestMode { TEST_LEX = 1, TEST_SYNTAX = 2, TEST_MIN = 3, TEST_MODEL = 4, TEST_GACT = 5, TEST_NORM = 6 };

}  // namespace

void debug_run(brannickArgs* options) {
  char const* file = options->infname();
  if (file == nullptr) {
    options->usage();
    std::exit(1);
  }
  SymbolTable* table = new SymbolTable();
  int mode = options->debug_mode();
  // The listing of tokens needs the symbol table alone, so it is made and flushed here before any
  // network exists.
  if (mode == TEST_LEX) {
    EcLexTest(table, file);
    // The listings are written with printf: a full disk or a closed pipe
    // shows only here.
    PtyStream::of_stdout()->flush();
    return;
  }
  NormNet* net = new NormNet(table, static_cast<MinimizeMode>(options->minimize_mode()), 0);
  // Both settings go on the network before EcParse is handed it, so that they hold while it is
  // being filled.
  net->refuse_instantaneous_cycles();
  net->project_single_results();
  if (EcParse(net, table, file) != 0) Error("Syntax errors compilation aborted");
  // A parse without errors can still leave the network unnamed, for instance when the file defines
  // no node; the stages below need one.
  if (net->name() == 0) Error("no node in '%s'", file);
  switch (mode) {
    case TEST_SYNTAX:
      net->print_orl();
      break;
    case TEST_MIN:
      net->build();
      net->print_classes();
      break;
    case TEST_NORM:
      net->normalise();
      net->print();
      break;
    case TEST_MODEL: {
      net->build();
      Model* model = new Model(net);
      model->check(static_cast<ControlMode>(options->control_mode()), options->pure_signals());
      model->print();
      break;
    }
    case TEST_GACT: {
      // Unlike TEST_MODEL, there is no check() call here: both constructors run it themselves
      // through construct().
      net->build();
      Model* model;
      // Mode 2 selects the state-variable model, which fixes the control mode to CTRL_LOCALS and
      // ignores control_mode().
      if (options->auto_mode() == 2)
        model = new GModel(net, CTRL_LOCALS, options->pure_signals(), options->bdd_order(),
                           options->bdd_page_size(), options->expand_constants());
      else
        model = new GActModel(net, static_cast<ControlMode>(options->control_mode()), options->pure_signals(),
                              options->bdd_order(), options->bdd_page_size(), options->expand_constants());
      model->print();
      break;
    }
    // An unknown mode still parses the input, so syntax errors are reported, but prints no model.
    default:
      break;
  }
  PtyStream::of_stdout()->flush();
}
