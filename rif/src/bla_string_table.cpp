/*
 * Keeps one copy of each distinct text in chained hash buckets, so that equal texts added to the
 * same table share an address and can be compared by pointer.
 */
#include "rif/bla_string_table.h"

#include <cstdint>
#include <cstring>

BlaStringTable::BlaStringTable() { clear(); }

void BlaStringTable::clear() {
  for (Entry*& bucket : buckets_) bucket = nullptr;
}

// Groups of seven characters, then of eight, each packed from the low four
// bits of its characters with the first one highest; the groups are summed.
int BlaStringTable::hash(char const* text) {
  // Eight groups of four bits fill the 32-bit word exactly. "ab" packs to 0x12, so 18 goes into
  // the remainder; "a" and "q" share their low bits and collide, which find settles with strcmp.
  std::uint32_t sum = 0;
  std::uint32_t word = 0;
  int in_group = 0;
  int group_size = 7;
  for (char const* p = text; *p; ++p) {
    word = (word << 4) | (static_cast<unsigned char>(*p) & 0xFu);
    if (++in_group == group_size) {
      sum += word;
      word = 0;
      in_group = 0;
      group_size = 8;
    }
  }
  if (in_group > 0) sum += word;
  return static_cast<int>(sum % NB_BUCKETS);
}

char const* BlaStringTable::find(char const* text) const {
  for (Entry* e = buckets_[hash(text)]; e; e = e->next)
    if (std::strcmp(e->text, text) == 0) return e->text;
  return nullptr;
}

char const* BlaStringTable::add(char const* text) {
  if (char const* found = find(text)) return found;
  std::size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new char[size]);
  std::memcpy(copy.get(), text, size);
  int bucket = hash(text);
  std::unique_ptr<Entry> entry(new Entry{copy.get(), buckets_[bucket]});
  buckets_[bucket] = entry.get();
  // Taken before the move below, which leaves copy null.
  char const* stored = copy.get();
  texts_.push_back(std::move(copy));
  entries_.push_back(std::move(entry));
  return stored;
}
