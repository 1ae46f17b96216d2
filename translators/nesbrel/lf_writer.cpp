/*
 * Writes the first output of a program as a formula, preceded by definitions of the locals it
 * depends on, each in the form "name := formula;;". The constructor does the whole run: it
 * collects the locals, prints their definitions, then prints the output. Operands are collected
 * before the nodes that use them, so a name is defined before its first use. Formulae refer to
 * locals by name, and only a local's own definition expands it.
 */
#include "lf_writer.h"

#include <initializer_list>
#include <vector>

#include "kettar/errors.h"
#include "kettar/pty_stream.h"
#include "tarvex/net_interface.h"
#include "translators/frame.h"

LfWriter::LfWriter(char const* file, char const* outname)
    : net_(nullptr), out_(nullptr), cone_key_(0) {
  net_ = new NetInterface(file);
  the_writer.net = net_;
  out_ = open_output(outname);
  the_writer.out = out_;
  if (net_->nb_outputs() == 0 || !is_bool(net_, net_->output(0)))
    Error("first output must be boolean\n");
  cone_key_ = take_a_key();
  Exp* property = net_->output(0);
  ExpList* locals = collect_locals(property, nullptr);
  print_local_decls(locals);
  out_->put("%s := ", net_->symbol(net_->output_ident(0)));
  write_exp(property);
  out_->put(";;\n");
  close_output(out_);
  out_ = nullptr;
}

// Puts the locals reachable from root in front of list, operands first. If the root is a local L2
// defined as "L1 and x", L1 finishes first and the result is L2, L1, which print_local_decls
// reverses.
ExpList* LfWriter::collect_locals(Exp* root, ExpList* list) {
  // An explicit stack in place of recursion: long programs nest deeper than
  // the C stack allows. A node is put on the list after all its operands.
  struct Frame {
    Exp* e;
    int next;
  };
  std::vector<Frame> stack;
  auto enter = [&](Exp* e) {
    // Marking on entry, not on completion, keeps a node shared by several users from being stacked
    // or listed twice.
    if (e->marked(cone_key_)) return;
    if (e->kind() == LAST_n || e->kind() == INIT_n) Error("'pre' and '->' are not supported");
    e->mark(cone_key_);
    stack.push_back({e, 0});
  };
  enter(root);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.e->arity()) {
      // next is advanced before enter, whose push_back may move the frames and leave top dangling.
      Exp* child = top.e->operand(top.next++);
      enter(child);
      continue;
    }
    // The node is copied out because top refers to the frame that pop_back destroys.
    Exp* e = top.e;
    stack.pop_back();
    if (net_->is_local(e) != 0) list = new ExpList(e, list);
  }
  return list;
}

char const* LfWriter::local_name(Exp* e) {
  // is_local answers an index counted from 1, with 0 for a node that is no local, hence the i - 1:
  // an answer of 3 means local 2.
  int i = net_->is_local(e);
  if (i == 0) IError("print_local_decls : strange case ...");
  return net_->symbol(net_->local_ident(i - 1));
}

void LfWriter::print_local_decls(ExpList* list) {
  // Oldest first: the list holds the last found at its front.
  std::vector<Exp*> order;
  for (ExpList* l = list; l != nullptr; l = l->tail()) order.push_back(l->head());
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    out_->put("%s := ", local_name(*it));
    // write_exp would stop at the name and give "L := L".
    write_def(*it);
    out_->put(";;\n");
  }
}

namespace {

// A pending piece of a formula: a text, or an expression to write by name
// or by definition.
struct Piece {
  // A null e marks a text piece. Only the pointer is kept, so the text must outlive the stack; the
  // pieces made here point to string literals.
  char const* text;
  Exp* e;
  int by_definition;
};

}  // namespace

void LfWriter::write_exp(Exp* e) { write_pieces(e, 0); }

void LfWriter::write_def(Exp* e) { write_pieces(e, 1); }

void LfWriter::write_pieces(Exp* root, int by_definition) {
  // An explicit stack, for the same reason as in collect_locals.
  std::vector<Piece> stack;
  // Pushes the pieces last to first, so that they are popped in reading order: "(", a, " and ", b,
  // ")".
  auto then = [&](std::initializer_list<Piece> pieces) {
    for (auto it = pieces.end(); it != pieces.begin();) stack.push_back(*--it);
  };
  auto text = [](char const* t) { return Piece{t, nullptr, 0}; };
  auto exp = [](Exp* x) { return Piece{nullptr, x, 0}; };
  stack.push_back({nullptr, root, by_definition});
  while (!stack.empty()) {
    Piece p = stack.back();
    stack.pop_back();
    if (p.e == nullptr) {
      out_->put("%s", p.text);
      continue;
    }
    Exp* e = p.e;
    // Only the root can carry by_definition, as the pieces made by exp have 0. A local met below
    // the root is therefore written by name.
    if (!p.by_definition) {
      int i = net_->is_local(e);
      if (i != 0) {
        out_->put("%s", net_->symbol(net_->local_ident(i - 1)));
        continue;
      }
    }
    if (e == net_->true_exp()) {
      out_->put("true");
      continue;
    }
    if (e == net_->false_exp()) {
      out_->put("false");
      continue;
    }
    int n = e->arity();
    char const* sep = nullptr;
    switch (e->kind()) {
      case INPUT_n:
        // Leaving the switch with sep still null leads to unexpected_operator, as for a wrong
        // operand count.
        if (e->ident() == 0) break;
        out_->put("%s", net_->symbol(e->ident()));
        continue;
      case NOT_n:
        if (n != 1) break;
        then({text("not ("), exp(e->operand(0)), text(")")});
        continue;
      case IF_n:
        if (n != 3) break;
        then({text("(if "), exp(e->operand(0)), text(" then "), exp(e->operand(1)),
              text(" else "), exp(e->operand(2)), text(")")});
        continue;
      case AND_n:
        sep = " and ";
        break;
      case OR_n:
        sep = " or ";
        break;
      case XOR_n:
        sep = " xor ";
        break;
      case IMPL_n:
        sep = " => ";
        break;
      // Only booleans compare as formulae; a comparison of numbers has none.
      case NEQ_n:
        if (n == 2 && is_bool(net_, e->operand(0))) sep = " xor ";
        break;
      case EQUAL_n:
        if (n == 2 && is_bool(net_, e->operand(0))) sep = " = ";
        break;
      default:
        break;
    }
    // An AND_n with three operands has a separator but fails this test, and so is refused below.
    if (sep != nullptr && n == 2) {
      then({text("("), exp(e->operand(0)), text(sep), exp(e->operand(1)), text(")")});
      continue;
    }
    unexpected_operator(e);
  }
}
