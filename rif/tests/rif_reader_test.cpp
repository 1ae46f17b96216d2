#include "rif/rif_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "char_feed.h"

namespace {

enum Accept { PROGRAM = 1, RESET = 2, STEP = 4, INPUTS = 8, OUTPUTS = 16, OUTS = 32, ALL = 63 };

void accept(RifReader& reader, int which) {
  if (which & PROGRAM) reader.accept_program();
  if (which & RESET) reader.accept_reset();
  if (which & STEP) reader.accept_step();
  if (which & INPUTS) reader.accept_inputs();
  if (which & OUTPUTS) reader.accept_outputs();
  if (which & OUTS) reader.accept_outs();
}

// Writes a list as "[a:int b:- c:bool]", with a dash where the reader returns a null type.
std::string declarations(RifReader const& r, bool inputs) {
  std::string out = "[";
  int n = inputs ? r.nb_inputs() : r.nb_outputs();
  for (int i = 0; i < n; ++i) {
    char const* type = inputs ? r.input_type(i) : r.output_type(i);
    // The separator is wrapped in std::string so that the additions after it join text instead of
    // moving a pointer.
    out += std::string(i ? " " : "") + (inputs ? r.input_name(i) : r.output_name(i)) + ":" + (type ? type : "-");
  }
  return out + "]";
}

// Every RIF token up to the end of input, with what it carries.
std::string tokens(std::string const& input, int which) {
  char_feed::set(input);
  RifReader reader(char_feed::next);
  accept(reader, which);
  std::string out;
  for (int guard = 0; guard < 1000; ++guard) {
    int kind = reader.next_token();
    std::string item = std::string(RifReader::token_name(kind)).substr(4);
    switch (kind) {
      case RIF_VALUE: item += " " + std::string(reader.text()); break;
      case RIF_ERROR: item += " " + std::string(reader.error_text()); break;
      case RIF_PROGRAM: item += " " + std::string(reader.program_name()); break;
      case RIF_STEP: item += " " + std::to_string(reader.step_number()); break;
      case RIF_INPUTS: item += " " + declarations(reader, true); break;
      case RIF_OUTPUTS: item += " " + declarations(reader, false); break;
      default: break;
    }
    if (!out.empty()) out += " | ";
    out += item;
    if (kind == RIF_EOF) break;
  }
  return out;
}

struct RifCase {
  char const* what;
  char const* input;
  int accepted;
  char const* expected;
};

TEST(RifReader, TokenTable) {
  std::vector<RifCase> const cases = {
      {"values of every form", "12 -1.5 t \"a b\" ? ;", 0,
       "VALUE 12 | VALUE -1.5 | VALUE t | VALUE a b | VALUE ? | VALUE ; | EOF"},
      {"declarations with and without types", "#inputs a:int b c : bool\n", INPUTS,
       "INPUTS [a:int b:- c:bool] | EOF"},
      {"empty declaration list", "#inputs\n1", INPUTS, "INPUTS [] | VALUE 1 | EOF"},
      {"block form over lines", "#@outputs x : int\n y:\"my type\" @#", OUTPUTS,
       "OUTPUTS [x:int y:my type] | EOF"},
      {"program word and quoted name", "#program foo\n#program \"a \"\"b\"\"\"\n", PROGRAM,
       "PROGRAM foo | PROGRAM a \"b\" | EOF"},
      {"reset and step", "#reset\n#step 7\n#step -2\n", RESET | STEP, "RESET | STEP 7 | STEP -2 | EOF"},
      {"outs section", "#outs 1 t\n2", OUTS, "BEGIN_OUTS | VALUE 1 | VALUE t | END_OUTS | VALUE 2 | EOF"},
      {"unaccepted pragmas are comments", "#step 3\n#inputs a\n#program p\n5", RESET, "VALUE 5 | EOF"},
      {"step with a real", "#step 1.5 x\n9", STEP, "ERROR bad step pragma | VALUE 9 | EOF"},
      {"step out of 32-bit range", "#step 4294967297\n9", STEP, "ERROR bad step pragma | VALUE 9 | EOF"},
      {"step without number", "#step\n9", STEP, "ERROR bad step pragma | VALUE 9 | EOF"},
      {"reset with a word", "#reset now\n1", RESET, "ERROR bad reset pragma | VALUE 1 | EOF"},
      {"reset cut by end of input", "#reset x", RESET, "ERROR bad reset pragma | EOF"},
      {"program with a number", "#program 12\n", PROGRAM, "ERROR bad program pragma | EOF"},
      {"program with two names", "#program a b\n", PROGRAM, "ERROR bad program pragma | EOF"},
      {"colon without a type", "#inputs a : 3\nx", INPUTS, "ERROR bad inputs pragma | VALUE x | EOF"},
      {"number in a declaration list", "#outputs a 3\nx", OUTPUTS, "ERROR bad outputs pragma | VALUE x | EOF"},
      {"bad list keeps the previous one", "#inputs a\n#inputs b:\n#inputs\n", INPUTS,
       "INPUTS [a:-] | ERROR bad inputs pragma | INPUTS [] | EOF"},
      {"lexical error", "1 \001 2", 0, "VALUE 1 | ERROR unexpected control char code '0x1' | VALUE 2 | EOF"},
      {"nested pragma hides the end of the outer one", "#@inputs a #c\nb @# 1\n#@inputs z @# 2", INPUTS,
       "ERROR bad inputs pragma | VALUE 2 | EOF"},
  };
  for (RifCase const& c : cases) EXPECT_EQ(tokens(c.input, c.accepted), c.expected) << c.what;
}

TEST(RifReader, PragmaRegisteredBehindItsBackIsAnInternalError) {
  char_feed::set("#foo\n");
  RifReader reader(char_feed::next);
  // add_pragma makes the lexer report foo, while the RIF layer has no accept call for it and so no
  // meaning to give it. Its start and its end are then two separate errors, and reading still
  // reaches the end of input.
  reader.add_pragma("foo");
  EXPECT_EQ(reader.next_token(), RIF_ERROR);
  EXPECT_STREQ(reader.error_text(), "RifReader internal error: unexpected pragma \"foo\"");
  EXPECT_EQ(reader.next_token(), RIF_ERROR);
  EXPECT_STREQ(reader.error_text(), "RifReader internal error: unexpected end of pragma \"foo\"");
  EXPECT_EQ(reader.next_token(), RIF_EOF);
}

TEST(RifReader, LongPragmaNameIsCutInTheMessage) {
  // 1020 characters stay under the lexer's limit of 1023, so the name arrives whole. The message
  // puts 45 characters before it and a quote after it, 1066 in all, and is cut to 1023.
  std::string name(1020, 'p');
  char_feed::set("#" + name + "\n");
  RifReader reader(char_feed::next);
  reader.add_pragma(name.c_str());
  EXPECT_EQ(reader.next_token(), RIF_ERROR);
  std::string message = reader.error_text();
  EXPECT_EQ(message.size(), 1023u);
  // The first 45 characters are the fixed wording and the opening quote, which leaves five letters
  // of the name.
  EXPECT_EQ(message.substr(0, 50), "RifReader internal error: unexpected pragma \"ppppp");
}

TEST(RifReader, StartStateAndVersions) {
  // Nothing is read from the null stream; the values below are those a caller sees before the
  // first token.
  RifReader reader(static_cast<FILE*>(nullptr));
  EXPECT_STREQ(reader.full_version(), "1.0");
  EXPECT_STREQ(RifReader::rif_version(), "0");
  EXPECT_STREQ(reader.error_text(), "");
  EXPECT_EQ(reader.program_name(), nullptr);
  EXPECT_EQ(reader.step_number(), -1);
  EXPECT_EQ(reader.nb_inputs(), 0);
  EXPECT_EQ(reader.nb_outputs(), 0);
  // With no inputs declared, index 0 is already out of range and gives null.
  EXPECT_EQ(reader.input_name(0), nullptr);
  EXPECT_STREQ(RifReader::token_name(9), "RIF_END_OUTS");
}

// The same text may be valid for several types: "1" is a boolean, an integer and a real, while "t"
// is only a boolean. Leading blanks are accepted and trailing ones refused, and the empty text
// reads as 0. Twenty nines exceed 64 bits, so the integer saturates at INT64_MAX while the real
// becomes 1e20.
TEST(RifReader, ValueReaders) {
  struct Row {
    char const* text;
    int is_bool, bool_value, is_int;
    std::int64_t int_value;
    int is_real;
    double real_value;
  };
  std::vector<Row> const rows = {
      {"T", 1, 1, 0, 0, 0, 0},      {"t", 1, 1, 0, 0, 0, 0},          {"F", 1, 0, 0, 0, 0, 0},
      {"1", 1, 1, 1, 1, 1, 1.0},    {"0", 1, 0, 1, 0, 1, 0.0},        {"true", 0, 0, 0, 0, 0, 0},
      {"12", 0, 0, 1, 12, 1, 12.0}, {"-12", 0, 0, 1, -12, 1, -12.0}, {"1.5", 0, 0, 0, 0, 1, 1.5},
      {"?", 0, 0, 0, 0, 0, 0},      {"", 0, 0, 1, 0, 1, 0.0},         {" 7", 0, 0, 1, 7, 1, 7.0},
      {"7 ", 0, 0, 0, 0, 0, 0},     {"99999999999999999999", 0, 0, 1, INT64_MAX, 1, 1e20},
  };
  for (Row const& r : rows) {
    // No row expects -5, so finding it afterwards proves that a refused conversion left the
    // caller's variable untouched. The variables are set again for every row to keep the rows
    // independent.
    int b = -5;
    std::int64_t i = -5;
    double d = -5;
    EXPECT_EQ(RifReader::get_bool(r.text, &b), r.is_bool) << r.text;
    EXPECT_EQ(b, r.is_bool ? r.bool_value : -5) << r.text;
    EXPECT_EQ(RifReader::get_int(r.text, &i), r.is_int) << r.text;
    EXPECT_EQ(i, r.is_int ? r.int_value : -5) << r.text;
    EXPECT_EQ(RifReader::get_real(r.text, &d), r.is_real) << r.text;
    EXPECT_DOUBLE_EQ(d, r.is_real ? r.real_value : -5) << r.text;
    // The predicates are compared with 0 or 1, so they must return exactly 1 for yes and agree
    // with the matching get function.
    EXPECT_EQ(RifReader::is_bool(r.text), r.is_bool) << r.text;
    EXPECT_EQ(RifReader::is_int(r.text), r.is_int) << r.text;
    EXPECT_EQ(RifReader::is_real(r.text), r.is_real) << r.text;
    EXPECT_EQ(RifReader::is_question_mark(r.text), std::string(r.text) == "?") << r.text;
  }
}

}  // namespace
