// Interned names: every distinct text gets an index from 1 in order of first
// addition; index 0 means no symbol. Texts never move while the table lives.
#ifndef KETTAR_SYMBOL_TABLE_H
#define KETTAR_SYMBOL_TABLE_H

#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kettar/errors.h"  // KETTAR_PRINTF

// A page of the string tape. Ordinary pages hold STAPE_PAGE_USED bytes of
// text; a text too long for one gets a page of its own, sized to it.
struct STapePage {
  enum { STAPE_PAGE_SIZE = 16384, STAPE_PAGE_USED = 16380 };
  STapePage* previous;
  char* text;
  int size;

  STapePage(STapePage* previous, int size);
  ~STapePage();
  STapePage(const STapePage&) = delete;
  STapePage& operator=(const STapePage&) = delete;
};

struct STapeHashItem {
  const char* string;  // points into a page of the tape
  int index;
  STapeHashItem* next;  // next cell of the same bucket
};

class StringTape {
 public:
  enum { DEFAULT_BUCKETS = 5041 };

  StringTape();
  explicit StringTape(int buckets);
  ~StringTape();
  StringTape(const StringTape&) = delete;
  StringTape& operator=(const StringTape&) = delete;

  void init(int buckets);
  int hash_code(const char* s) const;
  STapeHashItem* internal_add(const char* s);
  STapeHashItem* internal_find(const char* s) const;
  STapeHashItem* search(STapeHashItem* chain, const char* s) const;
  const char* new_string(const char* s);
  void print_statistics(FILE* out) const;

  int bucket_count() const { return bucket_count_; }
  int string_count() const { return string_count_; }
  int occupied() const { return occupied_; }
  int longest_chain() const { return longest_chain_; }
  int page_count() const;
  int free_bytes() const { return free_bytes_; }

 private:
  void release();

  STapeHashItem** buckets_;
  int bucket_count_;
  int string_count_;
  int occupied_;
  mutable int longest_chain_;  // a statistic, also updated by failed finds
  STapePage* page_;
  int free_bytes_;
  char* cursor_;
  // Finds a stored text without walking its chain (texts never move); the
  // chains and their lengths stay as they were for the statistics.
  std::unordered_map<std::string_view, STapeHashItem*> index_;
  std::vector<int> chain_lengths_;
};

// One chunk of the index-to-text array; chunks chain as indices grow, so
// slots already handed out never move.
class StringArray {
 public:
  StringArray(int size, int first);
  ~StringArray();
  StringArray(const StringArray&) = delete;
  StringArray& operator=(const StringArray&) = delete;

  // Slot at array position i (0-based), growing by whole chunks.
  const char*& operator[](int i);
  // Read-only lookup; the position must have been reached before.
  const char* at(int i) const;
  int chunk_count() const;

 private:
  const char** slots_;
  int size_;
  StringArray* next_;
  int first_;
  // This chunk and the ones after it reached so far, for a lookup without
  // walking the chain.
  std::vector<StringArray*> reached_;
};

class SymbolTable {
 public:
  SymbolTable();
  explicit SymbolTable(int size);
  ~SymbolTable();
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  void init(int size);

  // Interns the formatted text and returns its index (the old one when present).
  int add(const char* format, ...) KETTAR_PRINTF(2, 3);
  int vadd(const char* format, va_list args);
  // The index of the formatted text, or 0; never adds.
  int find(const char* format, ...) const KETTAR_PRINTF(2, 3);
  // Like add; returns 1 when the text was already present, 0 when added.
  int find_then_add(int* index, const char* format, ...) KETTAR_PRINTF(3, 4);
  // Like find; when present stores the index and returns 1, else returns 0
  // and leaves *index untouched.
  int find_then_get(int* index, const char* format, ...) const KETTAR_PRINTF(3, 4);

  // The text of index i, 1 <= i <= card(); null for any other index.
  const char* operator[](int i) const;
  int card() const { return card_; }

  void print() const;
  void init_iterate();
  const char* iterate();
  void print_statistics(FILE* out) const;

  const StringTape& tape() const { return *tape_; }
  const StringArray& names() const { return *names_; }

 private:
  int intern(const char* text);
  int lookup(const char* text) const;

  int card_;
  int cursor_;
  StringTape* tape_;
  int chunk_size_;
  StringArray* names_;
};

#endif
