/* The calculator's command language. One parse reads exactly one command
   and performs it as soon as its rule is reduced. */

%code requires {
namespace halvic {
class CalcExp;
}
}

%{
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "bdd_interpret.h"
#include "calc_exp.h"
#include "calc_lexer.h"

#define YYINITDEPTH 200
#define YYMAXDEPTH (halvic::MAX_EXP_DEPTH + 100)

using halvic::CalcExp;

namespace {

int command_result = 1;
int too_deep = 0;

void report_too_deep() {
  std::fprintf(stderr, "expression nested more than %d deep, command skipped\n", halvic::MAX_EXP_DEPTH);
}

// A tree deeper than the evaluator can walk fails like a full parser stack.
#define DEEP_CHECK(e)                          \
  if ((e)->depth > halvic::MAX_EXP_DEPTH) {    \
    delete (e);                                \
    (e) = nullptr;                             \
    report_too_deep();                         \
    calc_error("memory exhausted");            \
    too_deep = 1;                              \
    YYABORT;                                   \
  }

halvic::BddInterpret* calc() { return calc_interpreter(); }

CalcExp* leaf(int symbol) { return new CalcExp(halvic::CALC_IDENT, symbol); }

}  // namespace

int calc_yylex();
void calc_yyerror(char const* message) {
  // Bison's own report of a full parser stack.
  if (std::strcmp(message, "memory exhausted") == 0) report_too_deep();
  calc_error(message);
}
%}

%define api.prefix {calc_yy}
%define api.token.prefix {TOK_}

%union {
  int symbol;
  halvic::CalcExp* exp;
}

%token <symbol> IDENT STRING
%token HELP SYNTAX ECHO NOECHO QUIT EXEC PRINT SIZE TREE_SIZE UNSIGNED_SIZE DEL LIST SET REED CNF DNF
%token NOT AND OR XOR NOR IF THEN ELSE EXIST FORALL LET IN EQUIV IMPL ASSIGN DIESE LPAR RPAR SEMI COMMA
%token LEX_ERROR

%type <exp> exp args qnames

%destructor { halvic::delete_list($$); } <exp>

%precedence IN
%right XOR
%right EQUIV
%right IMPL
%left OR
%left AND
%precedence NOT FORALL EXIST ELSE

%start command

%%

command:
    QUIT                 { command_result = 0; YYACCEPT; }
  | EXEC STRING          { calc()->exec($2); YYACCEPT; }
  | HELP                 { calc()->help(); YYACCEPT; }
  | SYNTAX               { calc()->syntax(); YYACCEPT; }
  | ECHO                 { calc()->set_noecho(0); YYACCEPT; }
  | NOECHO               { calc()->set_noecho(1); YYACCEPT; }
  | PRINT IDENT          { calc()->print($2); YYACCEPT; }
  | DEL IDENT            { calc()->del($2); YYACCEPT; }
  | LIST                 { calc()->list(); YYACCEPT; }
  | SET REED             { calc()->set_print_method(halvic::PRINT_REED); YYACCEPT; }
  | SET DNF              { calc()->set_print_method(halvic::PRINT_DNF); YYACCEPT; }
  | SET CNF              { calc()->set_print_method(halvic::PRINT_CNF); YYACCEPT; }
  | SIZE exp SEMI        { calc()->size($2); YYACCEPT; }
  | TREE_SIZE exp SEMI   { calc()->tree_size($2); YYACCEPT; }
  | UNSIGNED_SIZE exp SEMI { calc()->unsigned_size($2); YYACCEPT; }
  | REED exp SEMI        { calc()->eval_and_print_as(halvic::PRINT_REED, $2); YYACCEPT; }
  | DNF exp SEMI         { calc()->eval_and_print_as(halvic::PRINT_DNF, $2); YYACCEPT; }
  | CNF exp SEMI         { calc()->eval_and_print_as(halvic::PRINT_CNF, $2); YYACCEPT; }
  | IDENT ASSIGN exp SEMI { calc()->assign($1, $3); YYACCEPT; }
    /* The formals are read as arguments, as in a call, so that a command
       that starts like a call stays LALR(1); they must be plain names. */
  | IDENT LPAR args RPAR ASSIGN
        {
          for (CalcExp* e = $3; e; e = e->next) {
            if (e->kind != halvic::CALC_IDENT) {
              calc_error("syntax error");
              YYABORT;
            }
          }
        }
    exp SEMI
        {
          std::vector<int> formals;
          for (CalcExp* e = $3; e; e = e->next) formals.push_back(e->symbol);
          halvic::delete_list($3);
          calc()->define_function($1, std::move(formals), $7);
          YYACCEPT;
        }
  | exp SEMI             { calc()->eval_and_print($1); YYACCEPT; }
  ;

args:
    exp                  { $$ = $1; }
  | exp COMMA args       { $1->next = $3; $$ = $1; }
  ;

qnames:
    IDENT                { $$ = leaf($1); }
  | IDENT COMMA qnames   { $$ = new CalcExp(halvic::CALC_AND, leaf($1), $3); DEEP_CHECK($$); }
  ;

exp:
    IDENT                            { $$ = leaf($1); }
  | LET IDENT ASSIGN exp IN exp      { $$ = new CalcExp(halvic::CALC_LET, $4, $6); $$->symbol = $2; DEEP_CHECK($$); }
  | LPAR exp RPAR                    { $$ = $2; }
  | NOT exp                          { $$ = new CalcExp(halvic::CALC_NOT, $2); DEEP_CHECK($$); }
  | exp AND exp                      { $$ = new CalcExp(halvic::CALC_AND, $1, $3); DEEP_CHECK($$); }
  | exp OR exp                       { $$ = new CalcExp(halvic::CALC_OR, $1, $3); DEEP_CHECK($$); }
  | exp IMPL exp                     { $$ = new CalcExp(halvic::CALC_IMPL, $1, $3); DEEP_CHECK($$); }
  | exp EQUIV exp                    { $$ = new CalcExp(halvic::CALC_EQUIV, $1, $3); DEEP_CHECK($$); }
  | exp XOR exp                      { $1->next = $3; $$ = new CalcExp(halvic::CALC_EXACTLY_ONE, 0, $1); DEEP_CHECK($$); }
  | IF exp THEN exp ELSE exp         { $$ = new CalcExp(halvic::CALC_IF, $2, $4, $6); DEEP_CHECK($$); }
  | FORALL qnames exp %prec FORALL   { $$ = new CalcExp(halvic::CALC_FORALL, $2, $3); DEEP_CHECK($$); }
  | FORALL LPAR qnames RPAR exp %prec FORALL { $$ = new CalcExp(halvic::CALC_FORALL, $3, $5); DEEP_CHECK($$); }
  | EXIST qnames exp %prec EXIST     { $$ = new CalcExp(halvic::CALC_EXIST, $2, $3); DEEP_CHECK($$); }
  | EXIST LPAR qnames RPAR exp %prec EXIST { $$ = new CalcExp(halvic::CALC_EXIST, $3, $5); DEEP_CHECK($$); }
  | IDENT LPAR args RPAR             { $$ = new CalcExp(halvic::CALC_CALL, $1, $3); DEEP_CHECK($$); }
  | IDENT LPAR RPAR                  { $$ = new CalcExp(halvic::CALC_CALL, $1, nullptr); DEEP_CHECK($$); }
  | DIESE LPAR args RPAR             { $$ = new CalcExp(halvic::CALC_AT_MOST_ONE, 0, $3); DEEP_CHECK($$); }
  | NOR LPAR args RPAR               { $$ = new CalcExp(halvic::CALC_NONE, 0, $3); DEEP_CHECK($$); }
  | XOR LPAR args RPAR               { $$ = new CalcExp(halvic::CALC_EXACTLY_ONE, 0, $3); DEEP_CHECK($$); }
  ;

%%

int calc_yylex() {
  int token = calc_lex();
  calc_yylval.symbol = calc_last_symbol();
  return token;
}

// Reentered by "exec" from inside an action, so the outer parse's
// result is kept aside.
int calc_parse() {
  int outer_result = command_result;
  int outer_too_deep = too_deep;
  command_result = 1;
  too_deep = 0;
  int r = calc_yyparse();
  int result = (r == 2 || too_deep) ? 2 : r == 1 ? 1 : command_result;
  command_result = outer_result;
  too_deep = outer_too_deep;
  return result;
}
