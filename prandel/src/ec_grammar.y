/* The ec text prandel reads: a whole program, or one expression of it. */
%define api.prefix {ecprg_}
%code requires {
#include "prandel/ec_prg.h"
}
%code provides {
namespace prandel {
extern EcPrg* ecprg_program;
extern SymbolTable* ecprg_symbols;
extern Exp* ecprg_result;
extern int ecprg_lexical_error;
}
int ecprg_lex();
void ecprg_error(const char* message);
}
%{
#include <cstdio>
#include <cstring>

#include "ec_grammar.hpp"

using namespace prandel;

namespace prandel {
EcPrg* ecprg_program = nullptr;
SymbolTable* ecprg_symbols = nullptr;
Exp* ecprg_result = nullptr;
int ecprg_lexical_error = 0;
}

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

namespace {

void free_ints(IntList* list) {
  while (list != nullptr) {
    IntList* next = list->tail();
    delete list;
    list = next;
  }
}

int intern(const char* text) { return ecprg_symbols->add("%s", text); }

// Declares each name of an item whose type is known.
void declare_items(int which, IntList* names, int type_name, int clock) {
  for (const IntList* l = names; l != nullptr; l = l->tail()) {
    EcType* t = ecprg_program->get_named_type(type_name);
    if (t == nullptr) continue;
    if (which == 0) ecprg_program->add_input(l->head(), t, clock);
    if (which == 1) ecprg_program->add_output(l->head(), t, clock);
    if (which == 2) ecprg_program->add_local(l->head(), t, clock);
    if (which == 3) ecprg_program->add_usr_const(l->head(), t, clock);
  }
  free_ints(names);
}

IntList* type_names_of(const IntList* params) {
  IntList* types = nullptr;
  for (const IntList* l = params; l != nullptr && l->tail() != nullptr; l = l->tail()->tail())
    append_list(types, l->tail()->head());
  return types;
}

Exp* reference(int symbol) {
  IdentInfo* ident = ecprg_program->get_ident_info(symbol);
  if (ident == nullptr) {
    ecprg_program->error("undeclared ident '%s'", (*ecprg_symbols)[symbol]);
    return nullptr;
  }
  return ident->ec_ref();
}

Exp* nary(ExpNature kind, ExpList* list) {
  Exp* e = ecprg_program->get_exp(kind, list);
  delete list;
  return e;
}

}  // namespace
%}

%union {
  int sym;
  IntList* ints;
  prandel::Exp* exp;
  prandel::ExpList* exps;
}

%token BOOT_PROGRAM 300 BOOT_EXPRESSION 301 LEX_ERROR 302
%token <sym> IDENTIFIER 303 INTEGER_LITERAL 304 REAL_LITERAL 305
%token ARROW 261 GTE 270 IMPL 275 LTE 276 NEQ 279 POWER 295
%token CONST 310 TYPE 311 FUNCTION 312 RETURNS 313 NODE 314 VAR 315 LET 316 TEL 317
%token ASSERT 318 WHEN 319 BOOL 320 INT 321 REAL 322 TRUE 323 FALSE 324 NOT 325
%token PRE 326 CURRENT 327 IF 328 THEN 329 ELSE 330 XOR 331 OR 332 AND 333 MOD 334
%token DIV 335 NOR 336

%type <sym> ident type_ref predef_type clock_ref
%type <ints> ident_list params param
%type <exp> exp literal call
%type <exps> exp_list exp_seq

%destructor { free_ints($$); } <ints>
%destructor { delete $$; } <exps>

%nonassoc ELSE
%left ARROW
%left OR XOR
%left AND
%nonassoc IMPL '=' NEQ '<' LTE GTE '>'
%nonassoc NOT
%left '+' '-'
%left '*' '/' '%' MOD DIV
%left POWER
%left WHEN
%nonassoc UMINUS PRE CURRENT INT REAL

%%

start: BOOT_PROGRAM program
     | BOOT_EXPRESSION exp { ecprg_result = $2; }
     ;

program: %empty
       | declarations node_decl
       | node_decl
       ;

declarations: declaration | declarations declaration ;
declaration: const_decl | type_decl | function_decl ;

const_decl: CONST const_items '.' | CONST const_items ';' ;
const_items: const_item | const_items ';' const_item ;
const_item: '(' ident_list ':' type_ref ')' WHEN clock_ref { declare_items(3, $2, $4, $7); }
          | ident_list ':' type_ref { declare_items(3, $1, $3, ecprg_program->base_clock()); }
          ;

type_ref: predef_type | ident ;
predef_type: BOOL { $$ = intern("bool"); }
           | INT { $$ = intern("int"); }
           | REAL { $$ = intern("real"); }
           ;
clock_ref: ident | TRUE { $$ = intern("true"); } ;

type_decl: TYPE type_defs ';' | TYPE type_defs '.' ;
type_defs: type_def | type_defs ',' type_def ;
type_def: ident { ecprg_program->add_usr_type($1); }
        | ident '=' '(' ident_list ')' { ecprg_program->add_usr_type($1, $4); free_ints($4); }
        ;

ident: IDENTIFIER ;

function_decl: FUNCTION ident '(' params ')' RETURNS '(' params ')' decl_end {
    EcType* in = ecprg_program->define_type(type_names_of($4));
    EcType* out = ecprg_program->define_type(type_names_of($8));
    if (in != nullptr && out != nullptr) {
      ecprg_program->add_usr_func($2, in, out, $4, $8);
    } else {
      free_ints($4);
      free_ints($8);
    }
  }
  ;
params: param | params ';' param { $$ = IntList::append($1, $3); } ;
param: ident ':' type_ref { $$ = new IntList($1); $$->append($3); } ;
decl_end: %empty | ';' | '.' | ',' ;

node_decl: NODE node_head var_decls body decl_end ;
node_head: ident '(' inputs ')' RETURNS '(' outputs ')' ';' { ecprg_program->def_name($1); } ;
inputs: input | inputs ';' input ;
input: '(' ident_list ':' type_ref ')' WHEN clock_ref { declare_items(0, $2, $4, $7); }
     | ident_list ':' type_ref { declare_items(0, $1, $3, ecprg_program->base_clock()); }
     ;
outputs: output | outputs ';' output ;
output: '(' ident_list ':' type_ref ')' WHEN clock_ref { declare_items(1, $2, $4, $7); }
      | ident_list ':' type_ref { declare_items(1, $1, $3, ecprg_program->base_clock()); }
      ;
var_decls: %empty | VAR locals ';' ;
locals: local | locals ';' local ;
local: '(' ident_list ':' type_ref ')' WHEN clock_ref { declare_items(2, $2, $4, $7); }
     | ident_list ':' type_ref { declare_items(2, $1, $3, ecprg_program->base_clock()); }
     ;
body: LET TEL | LET equations TEL ;
equations: equation | equations equation ;
equation: ASSERT exp ';' { if ($2 != nullptr) ecprg_program->add_assertion($2); }
        | ident '=' exp ';' {
            if (ecprg_program->get_ident_info($1) == nullptr)
              ecprg_program->error("undeclared ident '%s'", (*ecprg_symbols)[$1]);
            else if ($3 != nullptr)
              ecprg_program->define_variable($1, $3);
          }
        | '(' ident_list ')' '=' exp ';' {
            int known = 1;
            for (const IntList* l = $2; l != nullptr; l = l->tail())
              if (ecprg_program->get_ident_info(l->head()) == nullptr) {
                ecprg_program->error("undeclared ident '%s'", (*ecprg_symbols)[l->head()]);
                known = 0;
              }
            if (known && $5 != nullptr) ecprg_program->define_tuple($2, $5);
            free_ints($2);
          }
        ;
ident_list: ident { $$ = new IntList($1); }
          | ident_list ',' ident { $$ = IntList::append($1, $3); }
          ;

exp: '(' exp ')' { $$ = $2; }
   | literal
   | call
   | ident { $$ = reference($1); }
   | NOT exp { $$ = ecprg_program->get_exp(NOT_n, $2); }
   | INT exp { $$ = ecprg_program->get_exp(REAL2INT_n, $2); }
   | REAL exp { $$ = ecprg_program->get_exp(INT2REAL_n, $2); }
   | '-' exp %prec UMINUS { $$ = ecprg_program->get_exp(UMINUS_n, $2); }
   | PRE exp { $$ = ecprg_program->get_exp(PRE_n, $2); }
   | CURRENT exp { $$ = ecprg_program->get_exp(CURRENT_n, $2); }
   | IF exp THEN exp ELSE exp { $$ = ecprg_program->get_exp(IF_n, $2, $4, $6); }
   | exp ARROW exp { $$ = ecprg_program->get_exp(ARROW_n, $1, $3); }
   | exp WHEN exp { $$ = ecprg_program->get_exp(WHEN_n, $1, $3); }
   | exp XOR exp { $$ = ecprg_program->get_exp(XOR_n, $1, $3); }
   | exp OR exp { $$ = ecprg_program->get_exp(OR_n, $1, $3); }
   | exp AND exp { $$ = ecprg_program->get_exp(AND_n, $1, $3); }
   | exp IMPL exp { $$ = ecprg_program->get_exp(IMPL_n, $1, $3); }
   | exp '=' exp { $$ = ecprg_program->get_exp(EQUAL_n, $1, $3); }
   | exp NEQ exp { $$ = ecprg_program->get_exp(NEQ_n, $1, $3); }
   | exp '<' exp { $$ = ecprg_program->get_exp(LT_n, $1, $3); }
   | exp LTE exp { $$ = ecprg_program->get_exp(LTE_n, $1, $3); }
   | exp GTE exp { $$ = ecprg_program->get_exp(GTE_n, $1, $3); }
   | exp '>' exp { $$ = ecprg_program->get_exp(GT_n, $1, $3); }
   | exp '*' exp { $$ = ecprg_program->get_exp(TIMES_n, $1, $3); }
   | exp '/' exp { $$ = ecprg_program->get_exp(SLASH_n, $1, $3); }
   | exp '%' exp { $$ = ecprg_program->get_exp(MOD_n, $1, $3); }
   | exp MOD exp { $$ = ecprg_program->get_exp(MOD_n, $1, $3); }
   | exp DIV exp { $$ = ecprg_program->get_exp(DIV_n, $1, $3); }
   | exp '+' exp { $$ = ecprg_program->get_exp(PLUS_n, $1, $3); }
   | exp '-' exp { $$ = ecprg_program->get_exp(MINUS_n, $1, $3); }
   | exp POWER exp { $$ = ecprg_program->get_exp(POWER_n, $1, $3); }
   | '#' '(' exp_list ')' { $$ = nary(DIESE_n, $3); }
   | NOR '(' exp_seq ')' { $$ = nary(NOR_n, $3); }
   | '(' exp_list ')' { $$ = nary(TUPLE_n, $2); }
   ;

call: ident '(' exp ')' { $$ = ecprg_program->get_exp(CALL_n, $3, $1); }
    | ident '(' exp_list ')' { $$ = ecprg_program->get_exp(CALL_n, nary(TUPLE_n, $3), $1); }
    ;

exp_list: exp_seq ',' exp { $$ = $1; $$->concat(new ExpList($3)); } ;
exp_seq: exp { $$ = new ExpList($1); }
       | exp_list
       ;

literal: TRUE { $$ = ecprg_program->get_bool_const(intern("true")); }
       | FALSE { $$ = ecprg_program->get_bool_const(intern("false")); }
       | INTEGER_LITERAL { $$ = ecprg_program->get_int_const($1); }
       | REAL_LITERAL { $$ = ecprg_program->get_real_const($1); }
       ;

%%
