// Compiles generated programs with each automaton algorithm and prints, per
// run, the wall time, the states and transitions of the automaton and the
// compiler's peak memory. Not run by CTest.
//
// usage: brannick_algorithms_bench [brannick-path] [max-bits]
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
        if (i > 0)
            s << "  c" << i << " = c" << i - 1 << " and pre b" << i - 1 << ";\n";
        s << "  b" << i << " = false -> if rst then false else pre b" << i << " xor c" << i << ";\n";
    }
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
    s << ");\nvar mode: bool;\nlet\n  mode = false -> if s0 then not pre mode else pre mode;\n";
    for (int i = 0; i < m; ++i)
        s << "  o" << i << " = if s" << i % k << " then x + " << i << " else if mode then y - " << i
          << " else " << i << ";\n";
    s << "tel\n";
    return s.str();
}

struct Result {
    bool ok = false;
    double seconds = 0;
    long peak_kb = 0;
    int states = -1;
    int transitions = -1;
};

Result run(const std::string& brannick, const std::string& dir, const std::string& source,
           const char* algorithm)
{
    Result r;
    std::string err = dir + "/stderr.txt";
    std::string out = dir + "/out.oc";
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(brannick.c_str(), brannick.c_str(), algorithm, "-v", "-states", "1000000", "-o",
              out.c_str(), source.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peak_kb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = text.rfind("DONE =>");
    if (at != std::string::npos)
        std::sscanf(text.c_str() + at, "DONE => %d states %d transitions", &r.states, &r.transitions);
    return r;
}

void bench(const std::string& brannick, const std::string& dir, const std::string& name,
           const std::string& text)
{
    std::string source = dir + "/" + name + ".ec";
    std::ofstream(source) << text;
    static const char* const algorithms[] = {"-data", "-data2", "-demand", "-demand2"};
    for (const char* a : algorithms) {
        Result r = run(brannick, dir, source, a);
        if (r.ok)
            std::printf("%-12s %-9s %9.3f s %8d states %9d transitions %9ld KB\n", name.c_str(), a,
                        r.seconds, r.states, r.transitions, r.peak_kb);
        else
            std::printf("%-12s %-9s %9.3f s  failed\n", name.c_str(), a, r.seconds);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string brannick = argc > 1 ? argv[1] : BRANNICK_PATH;
    int max_bits = argc > 2 ? std::atoi(argv[2]) : 14;
    char tmpl[] = "/tmp/brannick_bench_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string dir = tmpl;
    std::printf("%-12s %-9s %11s %15s %21s %12s\n", "program", "algorithm", "time", "states",
                "transitions", "peak memory");
    for (int n = 8; n <= max_bits; ++n)
        bench(brannick, dir, "count" + std::to_string(n), counter_program(n));
    for (int m : {16, 64, 256})
        bench(brannick, dir, "select" + std::to_string(m), select_program(m, 8));
    std::string cleanup = dir + "/";
    for (const char* f : {"stderr.txt", "out.oc", "out.oc.bak"})
        std::remove((cleanup + f).c_str());
    for (int n = 8; n <= max_bits; ++n)
        std::remove((cleanup + "count" + std::to_string(n) + ".ec").c_str());
    for (int m : {16, 64, 256})
        std::remove((cleanup + "select" + std::to_string(m) + ".ec").c_str());
    rmdir(tmpl);
    return 0;
}
