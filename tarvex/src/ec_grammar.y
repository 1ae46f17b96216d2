/* The ec grammar. Actions fill the reader's network through its
   declaration operations; every expression node built here is new, only
   the reference leaves of identifiers and constants are shared. */

%code requires {
class IntList;
class Exp;
class ExpList;
}

%{
#include <cstdio>
#include <cstdlib>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/symbol_table.h"
#include "ec_reader.h"
#include "tarvex/ec_parse.h"
#include "tarvex/net.h"

namespace {

// Which list the variable items being read go to.
enum VarSection { SECTION_INPUTS, SECTION_OUTPUTS, SECTION_LOCALS };
VarSection var_section = SECTION_INPUTS;

Net* net() { return ec_reader.net; }

int intern(char const* text) { return ec_reader.symbols->add("%s", text); }

char const* text_of(int symbol) { return (*ec_reader.symbols)[symbol]; }

// A name is declared once in a program: identifiers and functions share
// one name space.
[[noreturn]] void already_declared(int name) {
  std::fprintf(stderr, "tarvex::Declare : '%s' already declared\n", text_of(name));
  std::exit(1);
}

void check_fresh(int name) {
  if (net()->get_ident_info(name) || net()->get_func_info(name)) already_declared(name);
}

void check_fresh_type(int name) {
  for (IntIterator it(net()->usr_type_list()); int t = it();) {
    if (t == name) {
      std::fprintf(stderr, "tarvex::Declare : type '%s' already declared\n", text_of(name));
      std::exit(1);
    }
  }
}

IntList* reversed(IntList* list) {
  IntList* result = nullptr;
  for (IntList* c = list; c; c = c->tail()) result = new IntList(c->head(), result);
  return result;
}

void declare_variables(IntList* names, int type_name, int clock) {
  EcType* type = net()->define_type(type_name);
  for (IntList* c = names; c; c = c->tail()) {
    check_fresh(c->head());
    switch (var_section) {
      case SECTION_INPUTS: net()->add_input(c->head(), type, clock); break;
      case SECTION_OUTPUTS: net()->add_output(c->head(), type, clock, 0); break;
      case SECTION_LOCALS: net()->add_local(c->head(), type, clock); break;
    }
  }
}

void declare_constants(IntList* names, int type_name, int clock) {
  EcType* type = net()->define_type(type_name);
  for (IntList* c = names; c; c = c->tail()) {
    check_fresh(c->head());
    net()->add_usr_const(c->head(), type, clock);
  }
}

// The type symbols of a parameter list (name, type, name, type ...).
IntList* type_names(IntList* params) {
  IntList* types = nullptr;
  for (IntList* c = params; c && c->tail(); c = c->tail()->tail())
    types = new IntList(c->tail()->head(), types);
  return reversed(types);
}

void note_conversion(int name) {
  if (name == ec_reader.symbols->find("%s", "int2real")) ec_reader.int2real_declared = 1;
  if (name == ec_reader.symbols->find("%s", "real2int")) ec_reader.real2int_declared = 1;
}

void declare_function(int name, int unsafe, IntList* ins, IntList* outs, int extern_node) {
  check_fresh(name);
  EcType* in = net()->define_type(type_names(ins));
  EcType* out = net()->define_type(type_names(outs));
  if (extern_node) {
    Warning("basic support of extern node (treated as unsafe procedure)");
    net()->add_usr_unsafe_proc(name, in, out, ins, outs);
  } else {
    net()->add_usr_func(name, unsafe, in, out, ins, outs);
  }
  note_conversion(name);
}

// The conversion functions are declared on first use, unless the program
// declared them itself.
int conversion(char const* function, char const* from, char const* to, int& declared) {
  int name = intern(function);
  if (!declared) {
    if (!net()->get_func_info(name)) {
      IntList* ins = new IntList(intern("x"), new IntList(intern(from)));
      IntList* outs = new IntList(intern("y"), new IntList(intern(to)));
      declare_function(name, 0, ins, outs, 0);
    }
    declared = 1;
  }
  return name;
}

Exp* reference(char const* text) {
  int name = intern(text);
  IdentInfo* info = net()->get_ident_info(name);
  if (!info || !info->ec_ref()) {
    std::fprintf(stderr, "tarvex::GetIdentInfo : undeclared ident '%s'\n", text);
    std::exit(1);
  }
  return info->ec_ref();
}

Exp* call(char const* text, Exp* argument) {
  int name = intern(text);
  if (!net()->get_func_info(name)) {
    std::fprintf(stderr, "tarvex::GetFuncInfo : undeclared function '%s'\n", text);
    std::exit(1);
  }
  return net()->get_exp(CALL_n, argument, name);
}

[[noreturn]] void refuse_definition(int name, char const* why) {
  std::fprintf(stderr, "tarvex::DefineVariable : '%s' %s\n", text_of(name), why);
  std::exit(1);
}

// A variable has one equation: a second one would silently replace the first.
void check_defined_name(int name) {
  IdentInfo* info = net()->get_ident_info(name);
  if (!info || (info->ident_mode() != OUTPUT && info->ident_mode() != LOCAL))
    refuse_definition(name, "is not a declared output or local");
  if (info->ec_def()) refuse_definition(name, "is defined twice");
}

Exp* binary(ExpNature k, Exp* a, Exp* b) { return net()->get_exp(k, a, b); }

}  // namespace
%}

%define api.prefix {ec_}

%union {
  char text[256];
  int sym;
  IntList* ilist;
  Exp* exp;
  ExpList* elist;
}

%token TK_AND 258 TK_ARROW 259 TK_ASSERT 260
%token <text> TK_BOOL 261
%token TK_CONST 262 TK_CURRENT 263 TK_DIV 264 TK_ELSE 265 TK_FUNCTION 266
%token TK_EXTERN 267 TK_UNSAFE 268
%token <text> TK_FALSE 269
%token TK_GTE 270
%token <text> TK_ICONST 271 TK_IDENT 272
%token TK_IF 273
%token <text> TK_INT 274
%token TK_IMPL 275 TK_LTE 276 TK_LET 277 TK_MOD 278 TK_NEQ 279 TK_NODE 280
%token TK_NOR 281 TK_NOT 282 TK_OR 283 TK_PRE 284
%token <text> TK_RCONST 285 TK_REAL 286
%token TK_RETURNS 287 TK_TEL 288 TK_TYPE 289 TK_THEN 290
%token <text> TK_TRUE 291
%token TK_VAR 292 TK_WHEN 293 TK_XOR 294 TK_POWER 295

%precedence TK_ELSE
%left TK_ARROW
%right TK_IMPL
%left TK_OR
%left TK_XOR
%left TK_AND
%left '=' TK_NEQ
%left '<' TK_LTE TK_GTE '>'
%left '+' '-'
%precedence TK_NOT
%left '*' '/' '%' TK_MOD TK_DIV
%left TK_POWER
%left TK_WHEN
%precedence UMINUS TK_PRE TK_CURRENT TK_INT TK_REAL

%type <sym> type_name clock_name
%type <ilist> ident_list ident_rlist params param_list param
%type <exp> expr
%type <elist> list1 list2
%type <sym> opt_unsafe

%%

file
  : %empty
  | declarations node
  ;

declarations
  : %empty
  | declarations declaration
  ;

declaration
  : const_section
  | type_section
  | function_declaration
  ;

const_section
  : TK_CONST const_items section_end
  ;

const_items
  : const_item
  | const_items ';' const_item
  ;

section_end
  : ';'
  | '.'
  ;

const_item
  : '(' ident_list ':' type_name ')' TK_WHEN clock_name { declare_constants($2, $4, $7); }
  | ident_list ':' type_name { declare_constants($1, $3, net()->base_clock()); }
  ;

type_name
  : TK_BOOL { $$ = intern($1); }
  | TK_INT { $$ = intern($1); }
  | TK_REAL { $$ = intern($1); }
  | TK_IDENT { $$ = intern($1); }
  ;

clock_name
  : TK_IDENT { $$ = intern($1); }
  | TK_TRUE { $$ = intern($1); }
  ;

type_section
  : TK_TYPE type_items section_end
  ;

type_items
  : type_item
  | type_items ',' type_item
  ;

type_item
  : TK_IDENT {
      int name = intern($1);
      check_fresh_type(name);
      net()->add_usr_type(name);
    }
  | TK_IDENT '=' '(' ident_list ')' {
      int name = intern($1);
      check_fresh_type(name);
      for (IntList* c = $4; c; c = c->tail()) {
        check_fresh(c->head());
        for (IntList* d = c->tail(); d; d = d->tail())
          if (d->head() == c->head()) already_declared(c->head());
      }
      net()->add_usr_type(name, $4);
    }
  ;

function_declaration
  : opt_unsafe TK_FUNCTION TK_IDENT '(' params ')' TK_RETURNS '(' params ')' terminator {
      declare_function(intern($3), $1, $5, $9, 0);
    }
  | TK_EXTERN TK_NODE TK_IDENT '(' params ')' TK_RETURNS '(' params ')' terminator {
      declare_function(intern($3), 1, $5, $9, 1);
    }
  ;

opt_unsafe
  : %empty { $$ = 0; }
  | TK_UNSAFE { $$ = 1; }
  ;

params
  : param_list opt_semicolon { $$ = reversed($1); }
  ;

/* Built backwards in constant time per parameter, turned round once. */
param_list
  : param { $$ = new IntList($1->tail()->head(), new IntList($1->head())); }
  | param_list ';' param { $$ = new IntList($3->tail()->head(), new IntList($3->head(), $1)); }
  ;

param
  : TK_IDENT ':' type_name { $$ = new IntList(intern($1), new IntList($3)); }
  ;

opt_semicolon
  : %empty
  | ';'
  ;

terminator
  : %empty
  | ';'
  | '.'
  | ','
  ;

node
  : TK_NODE TK_IDENT '(' { var_section = SECTION_INPUTS; } variable_list opt_semicolon ')'
    TK_RETURNS '(' { var_section = SECTION_OUTPUTS; } variable_list opt_semicolon ')' ';'
    { net()->def_name(intern($2)); }
    locals TK_LET equations TK_TEL terminator
  ;

locals
  : %empty
  | TK_VAR { var_section = SECTION_LOCALS; } variable_list ';'
  ;

variable_list
  : variable_item
  | variable_list ';' variable_item
  ;

variable_item
  : '(' ident_list ':' type_name ')' TK_WHEN clock_name { declare_variables($2, $4, $7); }
  | ident_list ':' type_name { declare_variables($1, $3, net()->base_clock()); }
  ;

equations
  : %empty
  | equations equation
  ;

equation
  : TK_ASSERT expr ';' { net()->add_assertion($2); }
  | TK_IDENT '=' expr ';' {
      int name = intern($1);
      check_defined_name(name);
      net()->define_variable(name, $3);
    }
  | '(' ident_list ')' '=' expr ';' {
      for (IntList* c = $2; c; c = c->tail()) {
        check_defined_name(c->head());
        for (IntList* d = c->tail(); d; d = d->tail())
          if (d->head() == c->head()) refuse_definition(d->head(), "is defined twice");
      }
      net()->define_tuple($2, $5);
    }
  ;

ident_list
  : ident_rlist { $$ = reversed($1); }
  ;

ident_rlist
  : TK_IDENT { $$ = new IntList(intern($1)); }
  | ident_rlist ',' TK_IDENT { $$ = new IntList(intern($3), $1); }
  ;

expr
  : '(' expr ')' { $$ = $2; }
  | '(' list2 ')' { $$ = net()->get_exp(TUPLE_n, $2); }
  | TK_TRUE { $$ = net()->get_bool_const(intern($1)); }
  | TK_FALSE { $$ = net()->get_bool_const(intern($1)); }
  | TK_ICONST { $$ = net()->get_int_const(intern($1)); }
  | TK_RCONST { $$ = net()->get_real_const(intern($1)); }
  | TK_IDENT { $$ = reference($1); }
  | TK_NOT expr { $$ = net()->get_exp(NOT_n, $2); }
  | '-' expr %prec UMINUS { $$ = net()->get_exp(UMINUS_n, $2); }
  | TK_PRE expr { $$ = net()->get_exp(PRE_n, $2); }
  | TK_CURRENT expr { $$ = net()->get_exp(CURRENT_n, $2); }
  | TK_INT expr {
      $$ = net()->get_exp(CALL_n, $2,
                          conversion("real2int", "real", "int", ec_reader.real2int_declared));
    }
  | TK_REAL expr {
      $$ = net()->get_exp(CALL_n, $2,
                          conversion("int2real", "int", "real", ec_reader.int2real_declared));
    }
  | expr TK_ARROW expr { $$ = binary(ARROW_n, $1, $3); }
  | expr TK_WHEN expr { $$ = binary(WHEN_n, $1, $3); }
  | expr TK_XOR expr { $$ = binary(XOR_n, $1, $3); }
  | expr TK_OR expr { $$ = binary(OR_n, $1, $3); }
  | expr TK_AND expr { $$ = binary(AND_n, $1, $3); }
  | expr TK_IMPL expr { $$ = binary(IMPL_n, $1, $3); }
  | expr '=' expr { $$ = binary(EQUAL_n, $1, $3); }
  | expr TK_NEQ expr { $$ = binary(NEQ_n, $1, $3); }
  | expr '<' expr { $$ = binary(LT_n, $1, $3); }
  | expr TK_LTE expr { $$ = binary(LTE_n, $1, $3); }
  | expr TK_GTE expr { $$ = binary(GTE_n, $1, $3); }
  | expr '>' expr { $$ = binary(GT_n, $1, $3); }
  | expr '*' expr { $$ = binary(TIMES_n, $1, $3); }
  | expr '/' expr { $$ = binary(SLASH_n, $1, $3); }
  | expr '%' expr { $$ = binary(MOD_n, $1, $3); }
  | expr TK_MOD expr { $$ = binary(MOD_n, $1, $3); }
  | expr TK_DIV expr { $$ = binary(DIV_n, $1, $3); }
  | expr '+' expr { $$ = binary(PLUS_n, $1, $3); }
  | expr '-' expr { $$ = binary(MINUS_n, $1, $3); }
  | expr TK_POWER expr { $$ = binary(POWER_n, $1, $3); }
  | TK_IF expr TK_THEN expr TK_ELSE expr { $$ = net()->get_exp(IF_n, $2, $4, $6); }
  | '#' '(' list2 ')' { $$ = net()->get_exp(DIESE_n, $3); }
  | '&' '(' list2 ')' { $$ = net()->get_exp(EXACTONE, $3); }
  | TK_NOR '(' list1 ')' { $$ = net()->get_exp(NOR_n, $3); }
  | TK_IDENT '(' expr ')' { $$ = call($1, $3); }
  | TK_IDENT '(' list2 ')' { $$ = call($1, net()->get_exp(TUPLE_n, $3)); }
  ;

list1
  : expr { $$ = new ExpList($1); }
  | list2 { $$ = $1; }
  ;

list2
  : list1 ',' expr { $$ = ExpList::append($1, $3); }
  ;

%%

// On the standard error stream, with the reader's other errors.
void ec_error(char const* message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s     - at line %d\n", message, ec_reader.line);
}

int EcParse(Net* target, SymbolTable* symbols, char const* path) {
  FILE* file = ec_open(path);
  if (!file) {
    std::fprintf(stderr, "EcParse : Can't open file '%s'\n", path);
    return 1;
  }
  ec_reader.net = target;
  ec_reader.symbols = symbols;
  ec_reader.int2real_declared = 0;
  ec_reader.real2int_declared = 0;
  var_section = SECTION_INPUTS;
  ec_lex_start(file);
  int result = ec_parse();
  std::fclose(file);
  ec_reader.file = nullptr;
  if (result == 0) ec_check_program(target);
  return result;
}
