// Explored-state table under load: inserts and finds again state vectors of
// a given width, as the data-driven builders do.
//   brannick_set_table_bench [width] [states]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "brannick/var_set.h"

// Times two passes over the same pseudo-random vectors, first inserting each into the table, then
// looking each up. Vectors are regenerated from their index instead of being kept, so both timings
// include the cost of filling the tamp.
int main(int argc, char** argv)
{
    int width = argc > 1 ? std::atoi(argv[1]) : 64;
    int states = argc > 2 ? std::atoi(argv[2]) : 200000;
    // atoi yields 0 for text that is not a number, so such arguments end here too.
    if (width < 1 || states < 1) {
        std::fprintf(stderr, "usage: %s [width >= 1] [states >= 1]\n", argv[0]);
        return 1;
    }
    SetTable table(width, states);
    unsigned seed = 12345;
    // The tamp must be cleared first, or members of the previous vector would remain.
    auto fill = [&](unsigned s) {
        table.clear_tamp();
        for (int k = 1; k <= width; ++k) {
            s = s * 1103515245u + 12345u;
            // Bit 16 is tested because the lowest bit of this generator merely alternates.
            if ((s >> 16) & 1)
                table.add_to_tamp(k);
        }
    };
    auto start = std::chrono::steady_clock::now();
    int stored = 0;
    for (int i = 0; i < states; ++i) {
        fill(seed + static_cast<unsigned>(i));
        if (table.insert_tamp() >= 0)
            ++stored;
    }
    auto mid = std::chrono::steady_clock::now();
    int found = 0;
    for (int i = 0; i < states; ++i) {
        // Same start value as in the first pass, hence the same vector.
        fill(seed + static_cast<unsigned>(i));
        found += table.contains_tamp();
    }
    auto end = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    // Small widths repeat vectors: width 3 allows only 8 different ones.
    std::printf("width %d: %d rows stored (%d distinct) in %.1f ms, %d found again in %.1f ms\n", width,
                stored, table.cardinal(), ms(start, mid), found, ms(mid, end));
    return 0;
}
