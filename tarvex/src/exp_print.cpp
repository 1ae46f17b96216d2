// Writing one expression in the operator syntax shared by Ormel and ec.
// The walk keeps its own stack of pending pieces, so that expressions
// nested far deeper than the C stack (long generated sums) are written
// whole.
#include <vector>

#include "kettar/errors.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "tarvex/exp.h"
#include "tarvex/net.h"

namespace {

// Turns an expression into text by popping tasks from an explicit stack until it is empty. An
// operand task either writes an identifier or schedules the definition, which is broken into text,
// numbers and further operand tasks pushed back on the same stack. In guarded mode a mark kept on
// the expression itself, under Net::print_key, detects a return to a definition still being
// written, and a later task clears it. The four Exp entry points differ in the first task, the
// guard and the step limit.
enum TaskKind { TEXT, NUMBER, FRACTION, PRINT, DEFINITION, UNFLAG };

// The kind decides which one of the other fields is read. The text is borrowed, so it must stay
// valid until the task is popped.
struct Task {
  TaskKind kind;
  char const* text;
  Exp* exp;
  long long number;
  Fract fraction;
};

class ExpWriter {
 public:
  // With a limit, the text stops with "..." after that many pieces and
  // operands.
  ExpWriter(PtyStream* out, SymbolTable* symbols, int guarded, long limit = 0)
      : out_(out), symbols_(symbols), guarded_(guarded), limit_(limit) {}

  void run(TaskKind first, Exp* e) {
    stack_.push_back(task(first, e));
    while (!stack_.empty()) {
      Task t = stack_.back();
      stack_.pop_back();
      // UNFLAG is exempt from the limit and costs no step: a truncated print must still clear each
      // mark it set, or the next guarded print would report a false recursion.
      if (t.kind != UNFLAG && !room()) continue;
      switch (t.kind) {
        case TEXT: out_->put("%s", t.text); break;
        case NUMBER: out_->put(static_cast<int>(t.number)); break;
        case FRACTION: t.fraction.print(out_->file()); break;
        case PRINT: print(t.exp); break;
        case DEFINITION: definition(t.exp); break;
        case UNFLAG: t.exp->put_int_info(Net::print_key, 0); break;
      }
    }
  }

 private:
  static Task task(TaskKind kind, Exp* e) { return Task{kind, nullptr, e, 0, Fract()}; }
  static Task text(char const* s) { return Task{TEXT, s, nullptr, 0, Fract()}; }

  char const* name(int symbol) const { return (*symbols_)[symbol]; }

  // Counts the step about to be taken; past the limit, writes "..." once
  // and answers false for the rest.
  bool room() {
    // A limit of zero means no limit. With a limit of 2, two steps pass, the third writes "..."
    // and the later ones write nothing, because written_ has moved beyond the limit.
    if (!limit_) return true;
    if (written_ == limit_) out_->put("%s", "...");
    return written_++ < limit_;
  }

  void print(Exp* e) {
    if (e->ident()) {
      out_->put("%s", name(e->ident()));
      return;
    }
    // Without the guard, a cycle that passes through no identifier would be expanded forever, so
    // this mode needs a network free of such cycles.
    if (!guarded_) {
      stack_.push_back(task(DEFINITION, e));
      return;
    }
    if (e->get_int_info(Net::print_key)) {
      // Met again while its own definition is being written: a cycle of a
      // minimised network.
      out_->put("%s", "WARNING : RECURSION ");
      return;
    }
    e->put_int_info(Net::print_key, 1);
    // Pushed before the definition so that it is popped only after everything the definition
    // expands to. Only enclosing expressions are therefore marked, and a shared operand met twice
    // side by side is written in full both times.
    stack_.push_back(task(UNFLAG, e));
    stack_.push_back(task(DEFINITION, e));
  }

  // The pieces of e's definition, in writing order.
  void definition(Exp* e) {
    std::vector<Task> pieces;
    auto op = [&](Exp* x) { pieces.push_back(task(PRINT, x)); };
    auto put = [&](char const* s) { pieces.push_back(text(s)); };
    ExpNature k = e->kind();
    // The range tests here rely on the order of the ExpNature enumerators.
    if (k >= CONST_n && k <= MODELREF_n) {
      if (!e->ident())
        IError(guarded_ ? "file 'net':\nExp::Iprint_def : '%s' Exp must have an identifier\n"
                        : "file 'net':\nExp::print_def : '%s' Exp must have an identifier\n",
               nodekey(k));
      put(name(e->ident()));
    } else if (k >= PRE_n && k <= INIT_n) {
      put(opkey(k));
      put("(");
      op(e->operand(0));
      put(")");
    } else if (k >= ARROW_n && k <= POWER_n) {
      put("(");
      op(e->operand(0));
      put(")");
      put(opkey(k));
      put("(");
      op(e->operand(1));
      put(")");
    } else if (k >= TUPLE_n && k <= EXACTONE) {
      put(opkey(k));
      put("(");
      for (int i = 0; i < e->arity(); ++i) {
        if (i) put(", ");
        op(e->operand(i));
      }
      put(")");
    } else if (k == IF_n) {
      put(" if (");
      op(e->operand(0));
      put(") then (");
      op(e->operand(1));
      put(") else (");
      op(e->operand(2));
      put(")");
    } else if (k == CALL_n) {
      put(name(e->special_info()));
      put("(");
      Exp* a = e->operand(0);
      // A tuple argument is opened up, so its operands appear directly as the call's arguments,
      // without the tuple operator.
      if (a->kind() == TUPLE_n) {
        for (int i = 0; i < a->arity(); ++i) {
          if (i) put(", ");
          op(a->operand(i));
        }
      } else {
        op(a);
      }
      put(")");
    } else if (k == PROJ_n) {
      put("proj(");
      pieces.push_back(Task{NUMBER, nullptr, nullptr, e->special_info(), Fract()});
      put(")(");
      op(e->operand(0));
      put(")");
    } else if (k == RCL_n || k == ICL_n) {
      linear(e, pieces);
    } else {
      IError(guarded_ ? "file 'net':\nExp::Iprint_def '%s' is not implemented\n"
                      : "file 'net':\nExp::print_def '%s' is not implemented\n",
             nodekey(k));
    }
    // Pushed last to first, since the stack gives back the latest piece first.
    for (size_t i = pieces.size(); i-- > 0;) stack_.push_back(pieces[i]);
  }

  // A coefficient or constant: rationals go straight to the file, integers
  // through the stream.
  static Task value(Exp* e, Fract const& f, int i) {
    if (e->kind() == RCL_n) return Task{FRACTION, nullptr, nullptr, 0, f};
    return Task{NUMBER, nullptr, nullptr, i, Fract()};
  }

  // Coefficients 2 and -1 on x and y with constant 3 give "2*x -y +3": the sign between terms is
  // written apart, followed by the absolute value, and a coefficient of 1 is left out.
  void linear(Exp* e, std::vector<Task>& pieces) {
    int rational = e->kind() == RCL_n;
    auto coef = [&](int i) -> Fract {
      return rational ? e->fract_coefs()[i] : Fract(e->int_coefs()[i]);
    };
    Fract constant = rational ? e->fract_const() : Fract(e->int_const());
    // With no operands the constant is the whole text, so it is written even when zero.
    if (e->arity() == 0) {
      pieces.push_back(value(e, constant, e->int_const()));
      return;
    }
    for (int i = 0; i < e->arity(); ++i) {
      Fract c = coef(i);
      if (i == 0) {
        if (c == -1) {
          pieces.push_back(text("-"));
        } else if (c != 1) {
          pieces.push_back(value(e, c, rational ? 0 : e->int_coefs()[i]));
          pieces.push_back(text("*"));
        }
      } else {
        pieces.push_back(text(c < 0 ? " -" : " +"));
        Fract a = abs(c);
        if (a != 1) {
          pieces.push_back(value(e, a, rational ? 0 : (e->int_coefs()[i] < 0 ? -e->int_coefs()[i]
                                                                            : e->int_coefs()[i])));
          pieces.push_back(text("*"));
        }
      }
      pieces.push_back(task(PRINT, e->operand(i)));
    }
    if (constant != 0) {
      // A negative constant brings its own minus sign, so only a space precedes it.
      pieces.push_back(text(constant < 0 ? " " : " +"));
      pieces.push_back(value(e, constant, e->int_const()));
    }
  }

  PtyStream* out_;
  SymbolTable* symbols_;
  int guarded_;
  long limit_;
  long written_ = 0;
  std::vector<Task> stack_;
};

}  // namespace

void Exp::print(PtyStream* out, SymbolTable* symbols) { ExpWriter(out, symbols, 0).run(PRINT, this); }

// Starting at DEFINITION skips the identifier shortcut, so a named root is expanded too.
void Exp::print_def(PtyStream* out, SymbolTable* symbols) {
  ExpWriter(out, symbols, 0).run(DEFINITION, this);
}

void Exp::Iprint(PtyStream* out, SymbolTable* symbols, long max_steps) {
  ExpWriter(out, symbols, 1, max_steps).run(PRINT, this);
}

void Exp::Iprint_def(PtyStream* out, SymbolTable* symbols) {
  ExpWriter(out, symbols, 1).run(DEFINITION, this);
}
