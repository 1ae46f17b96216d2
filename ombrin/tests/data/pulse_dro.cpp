// A compiled program for the loader: out = 2 * n, alive = on, total a
// running sum of n, half = ratio / 2; a negative n fails the step.
#include <cstddef>

struct var { const char* ident; const char* type; void* loc; };
struct desc {
  const char* version; const char* name;
  int nb_inputs; struct var* inputs;
  int nb_outputs; struct var* outputs;
  int (*step)(); void (*reset)(); void (*init)();
};

static int n, on, out, alive, total;
static float ratio;
static double half;

static struct var inputs[] = {{"n", "int", &n}, {"on", "bool", &on}, {"ratio", "float", &ratio}};
static struct var outputs[] = {{"out", "int", &out}, {"alive", "bool", &alive}, {"total", "int", &total},
                               {"half", "double", &half}};

static int step() {
  if (n < 0) return 1;
  out = 2 * n;
  alive = on;
  total += n;
  half = ratio / 2.0;
  return 0;
}
static void reset() { total = 0; }

#ifndef DRO_VERSION
#define DRO_VERSION "1.1"
#endif
extern "C" struct desc dro_desc;
struct desc dro_desc = {DRO_VERSION, "pulse", 3, inputs, 4, outputs, step, reset, nullptr};
