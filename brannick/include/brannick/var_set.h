// Bit sets of the integers 1..n and hashed tables of fixed-width bit rows.
// Kept apart from the compiler (library target "varset") so that the oc
// tools can link the bit set alone.
#ifndef BRANNICK_VAR_SET_H
#define BRANNICK_VAR_SET_H

#include <cstdint>

class IntList;

typedef std::uint32_t VarSetWord;

const int BASE_SIZE = 32;

// Word and bit of element k are div_BASE_SIZE(k - 1) and mod_BASE_SIZE(k - 1).
inline int div_BASE_SIZE(int k) { return k >> 5; }
inline int mod_BASE_SIZE(int k) { return k & 31; }

// Number of words holding n bits.
inline int nb_words_for(int n) { return div_BASE_SIZE(n) + (mod_BASE_SIZE(n) != 0 ? 1 : 0); }

class VarSet {
public:
    explicit VarSet(int n);
    VarSet(const VarSet& other);
    VarSet& operator=(const VarSet&) = delete;
    ~VarSet();

    void reset() { cursor_ = 0; }
    void clear();
    void fill(int k);

    int member(int k) const;
    void add(int k) { words_[div_BASE_SIZE(k - 1)] |= bit(k); }
    void remove(int k) { words_[div_BASE_SIZE(k - 1)] &= ~bit(k); }

    int cardinal() const;
    int is_empty() const;

    void assign(const VarSet& other);
    void assign(const VarSetWord* words);
    void unite(const VarSet& other);
    void unite(const VarSetWord* words);
    void intersect(const VarSet& other);
    void intersect(const VarSetWord* words);
    void subtract(const VarSet& other);
    void subtract(const VarSetWord* words);

    void print() const;
    int next();

    int intersects(const VarSet& other) const;
    int is_subset(const VarSet& other) const;
    int equal(const VarSet& other) const;

    int size() const { return size_; }
    int nb_words() const { return nb_words_; }
    const VarSetWord* words() const { return words_; }

private:
    static VarSetWord bit(int k) { return VarSetWord(1) << mod_BASE_SIZE(k - 1); }

    int cursor_;
    int size_;
    int nb_words_;
    VarSetWord* words_;
};

class SetTable {
public:
    static const int NB_BUCKETS = 2047;

    SetTable(int width, int capacity);
    SetTable(const SetTable&) = delete;
    SetTable& operator=(const SetTable&) = delete;
    ~SetTable();

    void clear_tamp();
    void add_to_tamp(int k) { tamp_[div_BASE_SIZE(k - 1)] |= VarSetWord(1) << mod_BASE_SIZE(k - 1); }
    void remove_from_tamp(int k) { tamp_[div_BASE_SIZE(k - 1)] &= ~(VarSetWord(1) << mod_BASE_SIZE(k - 1)); }
    void or_tamp(const VarSetWord* words);
    VarSetWord* tamp_value() { return tamp_; }

    int hash_tamp() const;
    int tamp_equals(const VarSetWord* row) const;
    // Index of the stored row equal to the tamp, storing it when new;
    // -1 when it is new and the table is full.
    int insert_tamp();
    int contains_tamp() const;

    VarSetWord* operator[](int i) { return rows_ + static_cast<long>(i) * nb_words_; }
    int row_member(const VarSetWord* row, int k) const;
    int cardinal() const { return nb_rows_; }
    int iterate(int* index, VarSetWord** row);

    int nb_bits() const { return nb_bits_; }
    int capacity() const { return capacity_; }
    int nb_words() const { return nb_words_; }

private:
    int find_tamp() const;

    int nb_bits_;
    int capacity_;
    int nb_words_;
    VarSetWord* rows_;
    int nb_rows_;
    int top_;
    VarSetWord* tamp_;
    IntList* buckets_[NB_BUCKETS];
    int iter_;
};

#endif
