// Compiles generated programs with each automaton algorithm and prints, per
// run, the wall time, the states and transitions of the automaton and the
// compiler's peak memory. Not run by CTest.
//
// usage: brannick_algorithms_bench [brannick-path] [max-bits]
//        brannick_algorithms_bench --growth [max-exponent] [brannick-path]
//            shift registers, integer counters and adders of 10^3 .. 10^max
//            stages (default 5) under every algorithm and control choice
//        brannick_algorithms_bench --states [max-bits] [brannick-path]
//            boolean counters of 2^10 .. 2^max states (default 17), -demand
//            beside -data
//        brannick_algorithms_bench --emit shift|counter|adder|bits <n>
//            writes the generated program on the standard output
// The growth modes print wall and processor time (the growth ratio is the
// processor time's, steadier on a loaded machine) and peak memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef BRANNICK_PATH
// Default when the build does not set the path. run() uses execv, which does not search PATH, so
// the bare name means a file in the current directory.
#define BRANNICK_PATH "brannick"
#endif

namespace {

// An n-bit counter: en advances it, rst clears it, every bit is an output.
std::string counter_program(int n)
{
    std::ostringstream s;
    s << "node count" << n << "(en: bool; rst: bool)\nreturns (";
    for (int i = 0; i < n; ++i)
        s << (i ? "; " : "") << "b" << i << ": bool";
    s << ");\nvar ";
    for (int i = 0; i < n; ++i)
        s << (i ? "; " : "") << "c" << i << ": bool";
    s << ";\nlet\n  c0 = en;\n";
    for (int i = 0; i < n; ++i) {
        // The carry into bit i is set when en is on and all lower bits were set an instant before,
        // so bit 2 flips on going from 3 to 4.
        if (i > 0)
            s << "  c" << i << " = c" << i - 1 << " and pre b" << i - 1 << ";\n";
        // Reset wins over counting; otherwise the bit flips exactly when its carry is set.
        s << "  b" << i << " = false -> if rst then false else pre b" << i << " xor c" << i << ";\n";
    }
    s << "tel\n";
    return s.str();
}

// "var p1: int; ...; pn: int;", nothing for n = 0.
void int_locals(std::ostringstream& s, const char* prefix, int n)
{
    // Without this return a program that needs no locals would get an empty "var ;" section, as
    // int_counter_program(1) and adder_program(1) would, since they pass n - 1.
    if (n < 1)
        return;
    s << "var ";
    for (int i = 1; i <= n; ++i)
        s << (i > 1 ? "; " : "") << prefix << i << ": int";
    s << ";\n";
}

// An integer shift register of n stages.
std::string shift_program(int n)
{
    std::ostringstream s;
    s << "node shift" << n << "(x: int) returns (y: int);\n";
    int_locals(s, "s", n);
    // The first stage reads the input, so it is written apart from the loop. The output is x
    // delayed by n instants, with zeros before: for n = 3, inputs 5, 6, 7, 8 give 0, 0, 0, 5.
    s << "let\n  s1 = 0 -> pre x;\n";
    for (int i = 2; i <= n; ++i)
        s << "  s" << i << " = 0 -> pre s" << i - 1 << ";\n";
    s << "  y = s" << n << ";\ntel\n";
    return s.str();
}

// n integer counters sharing an enable and a reset.
std::string int_counter_program(int n)
{
    std::ostringstream s;
    s << "node counter" << n << "(en, rst: bool) returns (c" << n << ": int);\n";
    // The last counter is the node's output and already declared in its header, so n - 1 locals
    // remain.
    int_locals(s, "c", n - 1);
    s << "let\n";
    // Counter i advances by i, so the equations differ from one another in their constants.
    for (int i = 1; i <= n; ++i)
        s << "  c" << i << " = 0 -> if rst then 0 else if en then pre c" << i << " + " << i << " else pre c"
          << i << ";\n";
    s << "tel\n";
    return s.str();
}

// A chain of n accumulators, each adding the one before to its own past.
std::string adder_program(int n)
{
    std::ostringstream s;
    s << "node adder" << n << "(x: int) returns (s" << n << ": int);\n";
    int_locals(s, "s", n - 1);
    // With x constantly 1, s1 runs 1, 2, 3 and s2, which sums s1, runs 1, 3, 6.
    s << "let\n  s1 = x + (0 -> pre s1);\n";
    for (int i = 2; i <= n; ++i)
        s << "  s" << i << " = s" << i - 1 << " + (0 -> pre s" << i << ");\n";
    s << "tel\n";
    return s.str();
}

// m integer outputs, each chosen by one of k boolean inputs, and a mode
// memory that one selector flips.
std::string select_program(int m, int k)
{
    std::ostringstream s;
    s << "node select" << m << "(x: int; y: int";
    for (int i = 0; i < k; ++i)
        s << "; s" << i << ": bool";
    s << ")\nreturns (";
    for (int i = 0; i < m; ++i)
        s << (i ? "; " : "") << "o" << i << ": int";
    // s0 is named here whatever k is, so k must be at least 1; the modulo below needs that too.
    s << ");\nvar mode: bool;\nlet\n  mode = false -> if s0 then not pre mode else pre mode;\n";
    // Selectors are reused in turn: with k = 8, outputs o0 and o8 both depend on s0, which also
    // flips the mode.
    for (int i = 0; i < m; ++i)
        s << "  o" << i << " = if s" << i % k << " then x + " << i << " else if mode then y - " << i
          << " else " << i << ";\n";
    s << "tel\n";
    return s.str();
}

// The counts stay -1 when the compiler's closing line is not found, even if the run itself
// succeeded.
struct Result {
    bool ok = false;
    double seconds = 0;
    double cpu_seconds = 0;
    long peak_kb = 0;
    int states = -1;
    int transitions = -1;
};

Result run(const std::string& brannick, const std::string& dir, const std::string& source,
           const std::vector<const char*>& options)
{
    Result r;
    // Both names are fixed within dir and reused by the next run, so runs sharing a directory must
    // follow one another.
    std::string err = dir + "/stderr.txt";
    std::string out = dir + "/out.oc";
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // The statistics are read back from standard error. Truncating the file keeps an earlier
        // run's closing line from being taken for this one's.
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        std::vector<const char*> argv = {brannick.c_str()};
        argv.insert(argv.end(), options.begin(), options.end());
        for (const char* a : {"-v", "-states", "1000000", "-o", out.c_str(), source.c_str()})
            argv.push_back(a);
        // execv finds the end of the argument list by this null pointer. The other entries point
        // into strings that stay alive until the call.
        argv.push_back(nullptr);
        execv(brannick.c_str(), const_cast<char* const*>(argv.data()));
        // Reached when execv fails; the status 127 makes the parent report a failed run. _exit
        // leaves alone the stdio buffers copied from the parent, which exit would write out a
        // second time.
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    // wait4 returns the usage of this one child, whereas RUSAGE_CHILDREN would mix in the earlier
    // runs.
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peak_kb = usage.ru_maxrss;
    // User plus system time, with microseconds turned into seconds: 1 s and 0 s with 250000 and
    // 50000 us give 1.3.
    r.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // A child killed by a signal counts as failed, just as one with a nonzero status does.
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last occurrence is taken, so earlier output containing the same words does not matter.
    size_t at = text.rfind("DONE =>");
    if (at != std::string::npos)
        std::sscanf(text.c_str() + at, "DONE => %d states %d transitions", &r.states, &r.transitions);
    return r;
}

void bench(const std::string& brannick, const std::string& dir, const std::string& name,
           const std::string& text)
{
    std::string source = dir + "/" + name + ".ec";
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the compiler opens it. It is left in place here, and main removes it at the
    // end.
    std::ofstream(source) << text;
    static const char* const algorithms[] = {"-data", "-data2", "-demand", "-demand2"};
    for (const char* a : algorithms) {
        Result r = run(brannick, dir, source, {a});
        if (r.ok)
            std::printf("%-12s %-9s %9.3f s %8d states %9d transitions %9ld KB\n", name.c_str(), a,
                        r.seconds, r.states, r.transitions, r.peak_kb);
        else
            std::printf("%-12s %-9s %9.3f s  failed\n", name.c_str(), a, r.seconds);
        // Shows the row at once during long runs and leaves the buffer empty before the next fork.
        std::fflush(stdout);
    }
}

// An unknown kind gives an empty string, which main takes as a usage error. "counter" means the
// integer counters; the boolean one is "bits".
std::string generate(const std::string& kind, int n)
{
    if (kind == "shift")
        return shift_program(n);
    if (kind == "counter")
        return int_counter_program(n);
    if (kind == "adder")
        return adder_program(n);
    if (kind == "bits")
        return counter_program(n);
    return std::string();
}

// Makes the label of a row: {"-demand", "-noss"} becomes "-demand -noss".
std::string join(const std::vector<const char*>& options)
{
    std::string s;
    for (const char* o : options)
        s += (s.empty() ? "" : " ") + std::string(o);
    return s;
}

// One line per run: wall and processor time, the processor time's ratio to
// the same options on the previous size (previous[k]), states, peak memory.
void growth_row(const std::string& brannick, const std::string& dir, const std::string& name,
                const std::string& text, const std::vector<std::vector<const char*>>& choices,
                std::vector<double>& previous)
{
    std::string source = dir + "/" + name + ".ec";
    std::ofstream(source) << text;
    // Fills with zeros on the first call of a series and keeps the stored times on later ones, as
    // long as the number of choices stays the same.
    previous.resize(choices.size(), 0);
    for (size_t k = 0; k < choices.size(); ++k) {
        Result r = run(brannick, dir, source, choices[k]);
        // Stays empty for the first size and after a failure, where there is no time to divide by.
        // 0.2 s followed by 2.2 s prints x11.0.
        char ratio[32] = "";
        if (previous[k] > 0)
            std::snprintf(ratio, sizeof ratio, "x%.1f", r.cpu_seconds / previous[k]);
        if (r.ok)
            std::printf("%-14s %-16s %9.3f s %9.3f s %7s %8d states %9ld KB\n", name.c_str(),
                        join(choices[k]).c_str(), r.seconds, r.cpu_seconds, ratio, r.states, r.peak_kb);
        else
            std::printf("%-14s %-16s %9.3f s %9.3f s %7s  failed\n", name.c_str(), join(choices[k]).c_str(),
                        r.seconds, r.cpu_seconds, ratio);
        std::fflush(stdout);
        // A failed run stores 0, so the next size shows no ratio instead of one against a partial
        // time.
        previous[k] = r.ok ? r.cpu_seconds : 0;
    }
    std::remove(source.c_str());
}

void growth(const std::string& brannick, const std::string& dir, int max_exponent)
{
    // previous[k] belongs to the k-th entry, so the list has to keep its order from one size to
    // the next.
    static const std::vector<std::vector<const char*>> choices = {
        {"-data"}, {"-data2"}, {"-demand"}, {"-demand", "-noss"},
        {"-data", "-0"}, {"-data", "-0.5"}, {"-data", "-1"}, {"-demand", "-1"},
    };
    for (const char* kind : {"shift", "counter", "adder"}) {
        // Fresh for each kind of program, so the first size of one is not compared with the last
        // size of another.
        std::vector<double> previous;
        int n = 1000;
        // Sizes grow tenfold, so a ratio near x10 means linear cost. A maximum of 5 runs 1000,
        // 10000 and 100000 stages; one below 3 runs nothing.
        for (int e = 3; e <= max_exponent; ++e, n *= 10)
            growth_row(brannick, dir, kind + std::to_string(n), generate(kind, n), choices, previous);
    }
}

void states(const std::string& brannick, const std::string& dir, int max_bits)
{
    // One more bit doubles the states, so here linear cost shows as a ratio near x2, not x10.
    static const std::vector<std::vector<const char*>> choices = {{"-demand"}, {"-demand", "-noss"}, {"-data"}};
    std::vector<double> previous;
    for (int n = 10; n <= max_bits; ++n)
        growth_row(brannick, dir, "bits" + std::to_string(n), counter_program(n), choices, previous);
}

}  // namespace

int main(int argc, char** argv)
{
    // Any first argument other than the three mode names is taken further down as the path of the
    // compiler.
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--emit") {
        std::string text = argc > 3 ? generate(argv[2], std::atoi(argv[3])) : std::string();
        // The text is empty whenever argv[3] is absent, so the test on the left has to come first
        // to keep the right one from reading past the arguments.
        if (text.empty() || std::atoi(argv[3]) < 1) {
            std::fprintf(stderr, "usage: %s --emit shift|counter|adder|bits <n >= 1>\n", argv[0]);
            return 1;
        }
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/brannick_bench_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string dir = tmpl;
    if (mode == "--growth" || mode == "--states") {
        // The limit comes before the path in these modes, so naming a compiler requires giving the
        // limit as well.
        std::string brannick = argc > 3 ? argv[3] : BRANNICK_PATH;
        std::printf("%-14s %-16s %11s %11s %7s %15s %12s\n", "program", "options", "wall", "cpu", "growth",
                    "states", "peak memory");
        if (mode == "--growth")
            growth(brannick, dir, argc > 2 ? std::atoi(argv[2]) : 5);
        else
            states(brannick, dir, argc > 2 ? std::atoi(argv[2]) : 17);
        // growth_row has already removed its sources, so these outputs are what remains. Removing
        // a file that does not exist fails harmlessly, and rmdir needs the directory empty.
        for (const char* f : {"/stderr.txt", "/out.oc", "/out.oc.bak"})
            std::remove((dir + f).c_str());
        rmdir(tmpl);
        return 0;
    }
    std::string brannick = argc > 1 ? argv[1] : BRANNICK_PATH;
    int max_bits = argc > 2 ? std::atoi(argv[2]) : 14;
    std::printf("%-12s %-9s %11s %15s %21s %12s\n", "program", "algorithm", "time", "states",
                "transitions", "peak memory");
    for (int n = 8; n <= max_bits; ++n)
        bench(brannick, dir, "count" + std::to_string(n), counter_program(n));
    // The number of outputs grows while the selectors stay at 8, so the inputs that steer the
    // program do not change with m.
    for (int m : {16, 64, 256})
        bench(brannick, dir, "select" + std::to_string(m), select_program(m, 8));
    std::string cleanup = dir + "/";
    for (const char* f : {"stderr.txt", "out.oc", "out.oc.bak"})
        std::remove((cleanup + f).c_str());
    // bench() leaves its sources behind, so these loops must repeat the names and ranges used
    // above; a file left over would make rmdir fail.
    for (int n = 8; n <= max_bits; ++n)
        std::remove((cleanup + "count" + std::to_string(n) + ".ec").c_str());
    for (int m : {16, 64, 256})
        std::remove((cleanup + "select" + std::to_string(m) + ".ec").c_str());
    rmdir(tmpl);
    return 0;
}
