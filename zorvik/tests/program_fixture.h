// Loading small ec programs given as text in the tests: each is written to a
// file of a private temporary directory and loaded into a new interpreter.
#ifndef ZORVIK_TESTS_PROGRAM_FIXTURE_H
#define ZORVIK_TESTS_PROGRAM_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "kettar/symbol_table.h"
#include "zorvik/zorvik.h"

// Exposes the graph builder, and loading without minimisation, to the tests.
class TestZorvik : public Zorvik {
 public:
  using Zorvik::exp_to_eval_item;
  using Zorvik::init_exe;
  using Zorvik::marked;
  // Where the step counter stands; lets a test bring it near its limit.
  void jump_to_step(int step) { current_step = step; }
  int init_no_min(char const* file) {
    if (NetInterface::init(file, new SymbolTable(), 1, 0)) return 1;
    return init_exe();
  }
};

inline std::string program_file(std::string const& text) {
  static std::string* dir = nullptr;
  static int count = 0;
  if (!dir) {
    std::string pattern = testing::TempDir() + "zorvik_test_XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) ADD_FAILURE() << "cannot create a temporary directory";
    dir = new std::string(buf.data());
  }
  std::string path = *dir + "/p" + std::to_string(++count) + ".ec";
  FILE* f = fopen(path.c_str(), "w");
  if (!f) {
    ADD_FAILURE() << "cannot write " << path;
    return path;
  }
  fputs(text.c_str(), f);
  fclose(f);
  return path;
}

// Interpreters stay reachable until the process ends, as in the programs.
inline std::vector<TestZorvik*>& zorvik_arena() {
  static std::vector<TestZorvik*>* arena = new std::vector<TestZorvik*>;
  return *arena;
}

// The interpreter loaded from the text, or null when init failed.
inline TestZorvik* load(std::string const& text) {
  TestZorvik* z = new TestZorvik();
  zorvik_arena().push_back(z);
  std::string path = program_file(text);
  if (z->init(path.c_str(), new SymbolTable())) return nullptr;
  return z;
}

template <class T>
bool is(EvalItem* item) {
  return item && typeid(*item) == typeid(T);
}

#endif
