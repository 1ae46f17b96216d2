#include "kettar/args.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "capture.h"

using ::testing::ExitedWithCode;

namespace {

// A derived option class that records every handler call as "name(arg)".
class TestArgs : public ArgsMng {
 public:
  TestArgs() : ArgsMng("tester", "1.2") {}
  explicit TestArgs(const char* version) : ArgsMng(version) {}
  std::string log;
  const char* value_seen = nullptr;
  const char* current_after = nullptr;
};

TestArgs* self(ArgsMng* a) { return static_cast<TestArgs*>(a); }

void on_flag(ArgsMng* a, int arg) { self(a)->log += "flag(" + std::to_string(arg) + ")"; }

void on_value(ArgsMng* a, int) {
  const char* v = a->next();
  self(a)->value_seen = v;
  self(a)->current_after = a->current();
  self(a)->log += std::string("value(") + (v != nullptr ? v : "null") + ")";
}

void on_file(ArgsMng* a, int) { self(a)->log += std::string("file(") + a->current() + ")"; }

// A skipped row (kind 2) with a word that a later row owns, a text row with
// a null word in the middle, a handler-less row, and the closing row.
ArgToken table[] = {
    {1, 1, nullptr, nullptr, 0, "Options:"},
    {0, 1, "-oc2", on_flag, 0, ": oc version 2"},
    {0, 1, "-oc5", on_flag, 1, ": oc version 5"},
    {2, 1, "-o", on_flag, 9, "never shown"},
    {0, 1, "-o", on_value, 0, "file : output file"},
    {1, 0, nullptr, nullptr, 0, "Hidden options:"},
    {0, 0, "-quiet", nullptr, 0, ": nothing"},
    {0, 0, "-oc2", on_flag, 7, ": a second row for -oc2 never matches"},
    {0, 0, nullptr, on_file, 0, nullptr},
};

void run(TestArgs& args, std::initializer_list<const char*> words) {
  static const char* argv[32];
  int argc = 0;
  for (const char* w : words) argv[argc++] = w;
  args.parse(argc, argv, table);
}

}  // namespace

TEST(ArgsMng, Dispatch) {
  struct Case {
    std::initializer_list<const char*> words;
    const char* log;
  };
  const Case cases[] = {
      {{"prog"}, ""},
      {{"prog", "in.ec"}, "file(in.ec)"},
      {{"prog", "-oc5", "in.ec", "-oc2"}, "flag(1)file(in.ec)flag(0)"},
      {{"prog", "-oc2", "-oc2"}, "flag(0)flag(0)"},
      {{"prog", "-o", "out.oc", "x"}, "value(out.oc)file(x)"},
      {{"prog", "-quiet", "-Quiet"}, "file(-Quiet)"},
      {{"prog", "-o"}, "value(null)"},
  };
  for (const Case& c : cases) {
    TestArgs args;
    run(args, c.words);
    EXPECT_EQ(args.log, c.log) << *(c.words.begin() + (c.words.size() - 1));
  }
}

TEST(ArgsMng, NextAtTheEndStaysOnTheOption) {
  TestArgs args;
  run(args, {"prog", "a", "-o"});
  EXPECT_EQ(args.value_seen, nullptr);
  EXPECT_STREQ(args.current_after, "-o");
  TestArgs with_value;
  run(with_value, {"prog", "-o", "f"});
  EXPECT_STREQ(with_value.current_after, "f");
}

TEST(ArgsMng, ParseAgainRestarts) {
  TestArgs args;
  run(args, {"default", "-oc2"});
  run(args, {"real", "-oc5"});
  EXPECT_EQ(args.log, "flag(0)flag(1)");
  EXPECT_STREQ(args.tool(), "tester");
}

TEST(ArgsMng, ToolAndVersion) {
  TestArgs named;
  EXPECT_STREQ(named.tool(), "tester");
  EXPECT_STREQ(named.version(), "1.2");
  TestArgs unnamed(nullptr);
  run(unnamed, {"./bin/brannick"});
  EXPECT_STREQ(unnamed.tool(), "./bin/brannick");
  EXPECT_STREQ(unnamed.version(), "?.?");
  ArgsMng bare;
  EXPECT_STREQ(bare.version(), "?.?");
  EXPECT_EQ(bare.tool(), nullptr);
}

// stdout goes to stderr in the child so the version text can be matched.
TEST(ArgsMngDeath, VersionAnywhereExitsZeroWithoutLineFeed) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        TestArgs args;
        run(args, {"prog", "-oc5", "-version", "-oc2"});
      },
      ExitedWithCode(0), "^1\\.2$");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        TestArgs args(nullptr);
        run(args, {"prog", "-version"});
      },
      ExitedWithCode(0), "^\\?\\.\\?$");
}

namespace {
void announce(ArgsMng* a, int) { fprintf(stderr, "[%s]", a->current()); }
ArgToken announce_all[] = {{0, 0, nullptr, announce, 0, nullptr}};
void parse_with_version_in_middle() {
  dup2(2, 1);
  TestArgs args;
  const char* argv[] = {"prog", "a", "-version", "b"};
  args.parse(4, argv, announce_all);
}
}  // namespace

TEST(ArgsMngDeath, WordsBeforeVersionAreTreated) {
  EXPECT_EXIT(parse_with_version_in_middle(), ExitedWithCode(0), "^\\[a\\]1\\.2$");
}

TEST(ArgsMng, Usage) {
  TestArgs args;
  run(args, {"prog"});
  {
    Capture err(stderr);
    args.usage(0);
    EXPECT_EQ(err.take(),
              "Options:\n"
              "    -oc2 : oc version 2\n"
              "    -oc5 : oc version 5\n"
              "    -o file : output file\n");
  }
  Capture err(stderr);
  args.usage(1);
  EXPECT_EQ(err.take(),
            "Options:\n"
            "    -oc2 : oc version 2\n"
            "    -oc5 : oc version 5\n"
            "    -o file : output file\n"
            "Hidden options:\n"
            "    -quiet : nothing\n"
            "    -oc2 : a second row for -oc2 never matches\n");
}

TEST(IsFileName, OptionWordsAreNoFileNames) {
  EXPECT_EQ(is_file_name("out.oc"), 1);
  EXPECT_EQ(is_file_name("dir/-x"), 1);
  EXPECT_EQ(is_file_name(""), 1);
  EXPECT_EQ(is_file_name("-o"), 0);
  EXPECT_EQ(is_file_name("-"), 0);
  EXPECT_EQ(is_file_name(nullptr), 0);
}
