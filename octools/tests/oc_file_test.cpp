// Reader internals that the converters' outputs do not show directly:
// sharing of dag nodes, the shape of tests, header fields and signals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "octools/oc_file.h"
#include "octools/wendrak.h"

namespace {

// Writes name.oc in the current directory and returns its path. An existing file is overwritten,
// so each test needs fixture names of its own.
std::string write_fixture(const char* name, const char* text) {
  std::string path = std::string(name) + ".oc";
  FILE* file = fopen(path.c_str(), "w");
  fputs(text, file);
  fclose(file);
  return path;
}

// The three states have the same text, an action 1 followed by a goto 0, so one pair of nodes must
// serve them all.
TEST(OcReader, EqualDagsAreOneNodeAcrossStates) {
  std::string path = write_fixture("shared",
                                   "oc5:\nmodule: S\nsignals: 0\nstates: 3\n"
                                   "0: 1 <0>\n1: 1 <0>\n2: 1 <0>\nend:\n");
  OcFile oc(path.c_str());
  ASSERT_EQ(oc.nb_states, 3);
  EXPECT_EQ(oc.states[0]->dag, oc.states[1]->dag);
  EXPECT_EQ(oc.states[1]->dag, oc.states[2]->dag);
  // Counts what the table really holds by following every bucket chain: two nodes, against 3 x 2 =
  // 6 occurrences in nb_nodes.
  int stored = 0;
  for (int i = 0; i < oc.dag_buckets; ++i)
    for (OcDag* node = oc.dag_table[i]; node != nullptr; node = node->bucket_link()) ++stored;
  EXPECT_EQ(stored, 2);
  EXPECT_EQ(oc.nb_nodes, 6);  // every occurrence counts
}

// State 0 reads as test 3, with 4 <1> when high, <2> when low, and then 5 <0> as the continuation.
// The expected node count starts from the calls: value, 4.
TEST(OcReader, TestWithBranchesAndContinuation) {
  std::string path = write_fixture("shape",
                                   "oc5:\nmodule: T\nsignals: 0\nstates: 3\ncalls: 4\n"
                                   "0: 3 ( 4 <1> )( <2> ) 5 <0>\n1: <0>\n2: <0>\nend:\n");
  OcFile oc(path.c_str());
  OcTest* test = oc.states[0]->dag->as_test();
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->test(), 3);
  ASSERT_NE(test->high()->as_act(), nullptr);
  EXPECT_EQ(test->high()->as_act()->act(), 4);
  EXPECT_EQ(test->high()->seq()->as_goto()->dest(), 1);
  EXPECT_EQ(test->low()->as_goto()->dest(), 2);
  // The continuation hangs on the test node itself and is not copied to the end of the branches.
  EXPECT_EQ(test->low()->seq(), nullptr);
  EXPECT_EQ(test->seq()->as_act()->act(), 5);
  EXPECT_EQ(test->seq()->seq()->as_goto()->dest(), 0);
  // The goto <0> of the continuation is the root of states 1 and 2.
  EXPECT_EQ(test->seq()->seq(), oc.states[1]->dag);
  EXPECT_EQ(oc.nb_nodes, 4 + 8);  // six in state 0, one each in states 1 and 2
}

TEST(OcReader, HeaderLinesInAnyOrderLastOneCounts) {
  std::string path = write_fixture("header",
                                   "oc5:\nmodule: H\nsignals: 0\nstates: 2\n"
                                   "sink: 4 calls: 9 startpoint: 1 sink: 5 startpoint: 0 startpoint: 1\n"
                                   "0: <1>\n1: <0>\nend:\n");
  OcFile oc(path.c_str());
  EXPECT_EQ(oc.startpoint, 1);
  // The two sink values differ, so 5 can only come from the later one.
  EXPECT_EQ(oc.sink, 5);
  // The 9 of calls: plus the two gotos of the states.
  EXPECT_EQ(oc.nb_nodes, 9 + 2);
  EXPECT_STREQ(oc.module_name, "H");
}

// Covers the signal lines of both formats; format is 2 for oc5 and 1 for oc2. In oc5 a % may be
// part of a name, while the oc2 line has a note between two % that must be skipped.
TEST(OcReader, SignalsOfBothVersions) {
  std::string path5 = write_fixture("sig5",
                                    "oc5:\nmodule: G\nsignals: 3\n"
                                    "   0: input:A% 7 x\n   1: output:B - x\n   2: local: 12 x\n"
                                    "states: 1\n0: <0>\nend:\n");
  OcFile oc5(path5.c_str());
  EXPECT_EQ(oc5.format, 2);
  ASSERT_EQ(oc5.nb_signals, 3);
  EXPECT_STREQ(oc5.signals[0]->sig_name(), "A%");
  EXPECT_EQ(oc5.signals[0]->number, 7);
  EXPECT_TRUE(oc5.signals[1]->is_output());
  // A dash in place of the number gives the signal its own index, here 1.
  EXPECT_EQ(oc5.signals[1]->number, 1);
  EXPECT_TRUE(oc5.signals[2]->is_hiden());
  // A local signal keeps no number: the 12 on its line is dropped, which is why find_sig(12) finds
  // nothing below.
  EXPECT_EQ(oc5.signals[2]->number, -1);
  EXPECT_STREQ(oc5.signals[2]->sig_name(), "");
  EXPECT_EQ(oc5.find_sig(1), oc5.signals[1]);
  EXPECT_EQ(oc5.find_sig(12), nullptr);

  std::string path2 = write_fixture("sig2",
                                    "oc2:\nsignals: 1\n   0 % note % input:A 3 x\n"
                                    "automaton:\nstate: 0\n 0 0\nend:\n");
  OcFile oc2(path2.c_str());
  EXPECT_EQ(oc2.format, 1);
  // The oc2 text has no module line, so the name stays null.
  EXPECT_EQ(oc2.module_name, nullptr);
  EXPECT_EQ(oc2.signals[0]->number, 3);
  EXPECT_EQ(oc2.states[0]->dag->as_goto()->dest(), 0);
}

TEST(OcReader, Oc2MarkerAfterOc5MarkerIsOc5) {
  std::string path = write_fixture("marker", "x oc5 oc2\nsignals: 0\nstates: 1\n0: <0>\nend:\n");
  OcFile oc(path.c_str());
  EXPECT_EQ(oc.format, 2);
}

// The same 12 0 7 is read in two ways. In oc2 the 0 opens a goto to 7 after action 12; in oc5 all
// three are actions and only <7> is a goto. No state 7 exists in either text, so the test also
// relies on the reader accepting such a destination.
TEST(OcReader, ZeroStartsAGotoOnlyInOc2) {
  std::string path2 = write_fixture("zero2", "oc2:\nsignals: 0\nautomaton:\nstate: 0\n 12 0 7\nend:\n");
  OcFile oc2(path2.c_str());
  OcAct* act = oc2.states[0]->dag->as_act();
  ASSERT_NE(act, nullptr);
  EXPECT_EQ(act->act(), 12);
  ASSERT_NE(act->seq()->as_goto(), nullptr);
  EXPECT_EQ(act->seq()->as_goto()->dest(), 7);
  EXPECT_EQ(act->seq()->seq(), nullptr);

  std::string path5 = write_fixture("zero5", "oc5:\nsignals: 0\nstates: 1\n0: 12 0 7 <7>\nend:\n");
  OcFile oc5(path5.c_str());
  OcDag* node = oc5.states[0]->dag;
  for (int want : {12, 0, 7}) {
    ASSERT_NE(node->as_act(), nullptr);
    EXPECT_EQ(node->as_act()->act(), want);
    node = node->seq();
  }
  EXPECT_EQ(node->as_goto()->dest(), 7);
}

// A reader put at the start of a text, for the spare lexers.
class Lexer : public OcFile {
 public:
  // The tests pass a temporary string, so the base gets a copy of the path that outlives it.
  explicit Lexer(const std::string& path) : OcFile(strdup(path.c_str()), "Lexer") {
    file = fopen(path.c_str(), "r");
    // The first character is loaded here, after the file is open, so that the lexers start with a
    // current character in carcour.
    carcour = next_char();
  }
};

// token_value is checked only after TK_INT, the token that sets it here. The note between the two
// % yields no token.
TEST(OcSpareLexers, ReadTokenKeywordsAndIntegers) {
  Lexer lexer(write_fixture("words", "state: 3 % note % calls:\n 12 startpoint: sink: end:"));
  EXPECT_EQ(lexer.read_token(), TK_STATE);
  EXPECT_EQ(lexer.read_token(), TK_INT);
  EXPECT_EQ(lexer.token_value, 3);
  EXPECT_EQ(lexer.read_token(), TK_CALLS);
  EXPECT_EQ(lexer.read_token(), TK_INT);
  EXPECT_EQ(lexer.token_value, 12);
  EXPECT_EQ(lexer.read_token(), TK_START);
  EXPECT_EQ(lexer.read_token(), TK_SINK);
  EXPECT_EQ(lexer.read_token(), TK_END);
  EXPECT_EQ(lexer.read_token(), TK_END);  // the end of the file
}

TEST(OcSpareLexers, ReadTokenErrors) {
  Lexer word(write_fixture("badword", "states: 1"));
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program. The
  // word states: is refused here although state: is a keyword.
  EXPECT_EXIT(word.read_token(), testing::ExitedWithCode(1), "OcFile::read_token : unknown keyword 'states:'");
  Lexer sign(write_fixture("badchar", "<1>"));
  EXPECT_EXIT(sign.read_token(), testing::ExitedWithCode(1), "OcFile::read_token : unknown char '<'");
}

// An integer's token depends on what follows it: 0: is a state, 3 ( a test, and 5 alone an action.
// The values after startpoint: and calls: are not printed, and nothing after end: is reached.
TEST(OcSpareLexers, PrintTokensOfAnAutomaton) {
  Lexer lexer(write_fixture("tokens", "startpoint: 0 calls: 4\n0: 3 ( <1> )( 5 <2> )\nend:\nignored"));
  testing::internal::CaptureStdout();
  lexer.print_tokens();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "TK_START\nTK_CALLS\nTK_STATE(0)\nTK_IF(3)\nTK_GOTO(1)\nTK_ELSE\nTK_ACT(5)\nTK_GOTO(2)\nTK_FI\n");
  // A character that starts no token is never consumed: a syntax error, not a loop.
  Lexer junk(write_fixture("junktokens", "0: <0>\n# <1>"));
  EXPECT_EXIT(junk.print_tokens(), testing::ExitedWithCode(1),
              "Lexer::parse_automaton : syntax error in 'junktokens.oc' line 2");
}

TEST(OcSpareLexers, TestParseReadsAndEndsWithStatus1) {
  // The text begins where the number of states is due, and format is set by hand because no header
  // is read.
  Lexer good(write_fixture("parsed", " 2\nstartpoint: 0\n0: <1>\n1: <0>\nend:\n"));
  good.format = 2;
  // Status 1 is expected even for a good text, so what tells success from failure is the error
  // output, which must be empty.
  EXPECT_EXIT(good.test_parse(), testing::ExitedWithCode(1), "^$");
  Lexer bad(write_fixture("unparsed", " 2\nstartpoint: 0\n0: <1>\nend:\n"));
  bad.format = 2;
  EXPECT_EXIT(bad.test_parse(), testing::ExitedWithCode(1), "syntax error in 'unparsed.oc' line 4");
}

TEST(WendrakLists, CheckLostStates) {
  write_fixture("lists", "oc5:\nmodule: L\nsignals: 0\nstates: 3\nstartpoint: 0\n0: 1 <1>\n1: 1 <0>\n2: 2 <0>\nend:\n");
  const char* argv[] = {"wendrak", "-2", "lists", "-o", "lists_out", nullptr};
  WendrakArgs args(5, const_cast<char**>(argv));
  Wendrak minimiser(&args);
  // States 0 and 1 both do action 1 and go to each other, so they stay together; state 2 does
  // action 2 and stands alone.
  ASSERT_EQ(minimiser.nb_classes, 2);
  testing::internal::CaptureStdout();
  minimiser.check_lost_states();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "total lost :    0\n");
  // Taking one state out of a list makes the lists hold fewer states than the automaton, which the
  // check must detect.
  minimiser.class_lists[0].pop_back();
  EXPECT_EXIT(minimiser.check_lost_states(), testing::ExitedWithCode(1), "computation aborted\\.\\.\\.");
  testing::internal::CaptureStdout();
  EXPECT_EXIT({ minimiser.check_lost_states(); }, testing::ExitedWithCode(1), "");
  testing::internal::GetCapturedStdout();
}

}  // namespace
