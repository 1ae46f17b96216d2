/*
 * Packs sets of integers numbered from 1 into arrays of 32-bit words, and stores many such sets
 * without duplicates. A VarSet owns its words and carries a cursor that turns it into its own
 * iterator. A SetTable has one scratch row: a caller clears it, ORs sets into it, then looks it up
 * or inserts it, and gets back a row number. Rows lie end to end in one block, are numbered in
 * insertion order and are reached through hash chains of word offsets.
 */
#include "brannick/var_set.h"

#include <climits>
#include <cstdio>
#include <new>

#include "kettar/errors.h"
#include "kettar/int_list.h"

namespace {

VarSetWord* new_words(long n)
{
    // At least one word is requested, so a set of size zero still owns a real array that the
    // destructor can delete.
    VarSetWord* words = new (std::nothrow) VarSetWord[n > 0 ? n : 1];
    if (words == nullptr)
        Error("not enough memory for %ld set words", n);
    return words;
}

int popcount(VarSetWord w)
{
    // Each w &= w - 1 clears the lowest set bit, so the loop runs once per member: 1011 becomes
    // 1010, 1000, then 0, which counts 3.
    int n = 0;
    for (; w != 0; w &= w - 1)
        ++n;
    return n;
}

}  // namespace

// ---------------------------------------------------------------- VarSet

VarSet::VarSet(int n)
    : cursor_(0), size_(n), nb_words_(n > 0 ? nb_words_for(n) : 0), words_(new_words(nb_words_))
{
    for (int i = 0; i < nb_words_; ++i)
        words_[i] = 0;
}

// The copy takes the cursor too, so next() on it goes on from where the original stood.
VarSet::VarSet(const VarSet& other)
    : cursor_(other.cursor_), size_(other.size_), nb_words_(other.nb_words_),
      words_(new_words(other.nb_words_))
{
    for (int i = 0; i < nb_words_; ++i)
        words_[i] = other.words_[i];
}

VarSet::~VarSet()
{
    delete[] words_;
}

void VarSet::clear()
{
    for (int i = 0; i < nb_words_; ++i)
        words_[i] = 0;
    cursor_ = 0;
}

void VarSet::fill(int k)
{
    // Puts 1..k in the set, with k at least 1 and within the size. For k = 40, q = 1 and r = 7:
    // word 0 becomes all ones and word 1 becomes 255. Words after q are left as they were.
    int q = div_BASE_SIZE(k - 1);
    int r = mod_BASE_SIZE(k - 1);
    for (int i = 0; i < q; ++i)
        words_[i] = ~VarSetWord(0);
    // Shifting a 32-bit word by 32 is undefined, so a full last word is written directly.
    words_[q] = r == 31 ? ~VarSetWord(0) : (VarSetWord(1) << (r + 1)) - 1;
}

int VarSet::member(int k) const
{
    if (k > size_)
        return 0;
    return (words_[div_BASE_SIZE(k - 1)] & bit(k)) != 0 ? 1 : 0;
}

int VarSet::cardinal() const
{
    int n = 0;
    for (int i = 0; i < nb_words_; ++i)
        n += popcount(words_[i]);
    return n;
}

int VarSet::is_empty() const
{
    for (int i = 0; i < nb_words_; ++i)
        if (words_[i] != 0)
            return 0;
    return 1;
}

void VarSet::assign(const VarSet& other)
{
    // The loop follows the other set's word count, so that set must not be the wider one. The
    // cursor stays where it was.
    for (int i = 0; i < other.nb_words_; ++i)
        words_[i] = other.words_[i];
}

void VarSet::assign(const VarSetWord* words)
{
    for (int i = 0; i < nb_words_; ++i)
        words_[i] = words[i];
}

void VarSet::unite(const VarSet& other)
{
    for (int i = 0; i < other.nb_words_; ++i)
        words_[i] |= other.words_[i];
}

void VarSet::unite(const VarSetWord* words)
{
    for (int i = 0; i < nb_words_; ++i)
        words_[i] |= words[i];
}

void VarSet::intersect(const VarSet& other)
{
    for (int i = 0; i < other.nb_words_; ++i)
        words_[i] &= other.words_[i];
}

void VarSet::intersect(const VarSetWord* words)
{
    for (int i = 0; i < nb_words_; ++i)
        words_[i] &= words[i];
}

void VarSet::subtract(const VarSet& other)
{
    for (int i = 0; i < other.nb_words_; ++i)
        words_[i] &= ~other.words_[i];
}

void VarSet::subtract(const VarSetWord* words)
{
    for (int i = 0; i < nb_words_; ++i)
        words_[i] &= ~words[i];
}

void VarSet::print() const
{
    std::printf("{");
    const char* sep = "";
    for (int k = 1; k <= size_; ++k) {
        if (member(k)) {
            std::printf("%s%d", sep, k);
            sep = ",";
        }
    }
    std::printf("}\n");
}

int VarSet::next()
{
    // The cursor keeps growing past the size, so every later call answers 0;
    // it saturates at INT_MAX rather than overflow.
    if (cursor_ < INT_MAX)
        ++cursor_;
    while (cursor_ <= size_) {
        if (member(cursor_))
            return cursor_;
        ++cursor_;
    }
    return 0;
}

int VarSet::intersects(const VarSet& other) const
{
    for (int i = 0; i < nb_words_; ++i)
        if ((words_[i] & other.words_[i]) != 0)
            return 1;
    return 0;
}

int VarSet::is_subset(const VarSet& other) const
{
    for (int i = 0; i < nb_words_; ++i)
        if ((words_[i] & ~other.words_[i]) != 0)
            return 0;
    return 1;
}

int VarSet::equal(const VarSet& other) const
{
    for (int i = 0; i < nb_words_; ++i)
        if (words_[i] != other.words_[i])
            return 0;
    return 1;
}

// -------------------------------------------------------------- SetTable

SetTable::SetTable(int width, int capacity)
    : nb_bits_(width), capacity_(capacity > 0 ? capacity : 0),
      nb_words_(width > 0 ? nb_words_for(width) : 0), rows_(nullptr), nb_rows_(0), top_(0),
      tamp_(nullptr), iter_(0)
{
    // Chain cells hold word offsets as 32-bit integers: a store larger than
    // that could never be addressed, so the capacity stops there.
    if (nb_words_ > 0 && capacity_ > INT_MAX / nb_words_)
        capacity_ = INT_MAX / nb_words_;
    tamp_ = new_words(nb_words_);
    for (int i = 0; i < nb_words_; ++i)
        tamp_[i] = 0;
    // The product is formed as a long, and the clamp above keeps it within INT_MAX.
    rows_ = new_words(static_cast<long>(capacity_) * nb_words_);
    for (int h = 0; h < NB_BUCKETS; ++h)
        buckets_[h] = nullptr;
}

SetTable::~SetTable()
{
    delete[] tamp_;
    delete[] rows_;
}

void SetTable::clear_tamp()
{
    for (int i = 0; i < nb_words_; ++i)
        tamp_[i] = 0;
}

void SetTable::or_tamp(const VarSetWord* words)
{
    for (int i = 0; i < nb_words_; ++i)
        tamp_[i] |= words[i];
}

int SetTable::hash_tamp() const
{
    // Adding the words ignores their order, so rows (a, b) and (b, a) share a bucket. find_tamp()
    // therefore compares whole rows.
    VarSetWord s = 0;
    for (int i = 0; i < nb_words_; ++i)
        s += tamp_[i] * VarSetWord(364);
    return static_cast<int>(s % VarSetWord(NB_BUCKETS));
}

int SetTable::tamp_equals(const VarSetWord* row) const
{
    for (int i = 0; i < nb_words_; ++i)
        if (tamp_[i] != row[i])
            return 0;
    return 1;
}

int SetTable::find_tamp() const
{
    for (IntList* cell = buckets_[hash_tamp()]; cell != nullptr; cell = cell->tail()) {
        int offset = cell->head();
        // Offsets are multiples of the row width: with 3 words per row, offset 12 is row 4. Rows
        // of width zero are all equal, so the only one is row 0.
        if (tamp_equals(rows_ + offset))
            return nb_words_ == 0 ? 0 : offset / nb_words_;
    }
    return -1;
}

int SetTable::insert_tamp()
{
    // Looking up first means a set already stored gets its number even when the table is full; -1
    // is for a new set with no room left.
    int found = find_tamp();
    if (found >= 0)
        return found;
    if (nb_rows_ >= capacity_)
        return -1;
    int h = hash_tamp();
    for (int i = 0; i < nb_words_; ++i)
        rows_[top_ + i] = tamp_[i];
    buckets_[h] = new IntList(top_, buckets_[h]);
    top_ += nb_words_;
    return nb_rows_++;
}

int SetTable::contains_tamp() const
{
    return find_tamp() >= 0 ? 1 : 0;
}

int SetTable::row_member(const VarSetWord* row, int k) const
{
    return (row[div_BASE_SIZE(k - 1)] & (VarSetWord(1) << mod_BASE_SIZE(k - 1))) != 0 ? 1 : 0;
}

// The position is never rewound, and rows inserted during the scan are visited in their turn. At
// the end *index equals the row count and *row is left untouched.
int SetTable::iterate(int* index, VarSetWord** row)
{
    *index = iter_;
    if (iter_ < nb_rows_) {
        *row = (*this)[iter_];
        ++iter_;
        return 1;
    }
    return 0;
}
