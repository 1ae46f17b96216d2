#include "kettar/errors.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "capture.h"

using ::testing::ExitedWithCode;

TEST(ErrorDeath, DefaultToolNameIsOneBlank) {
  EXPECT_EXIT(Error("x"), ExitedWithCode(1), "^  Error :\nx\n$");
}

TEST(ErrorDeath, ToolNameAndFormattedMessage) {
  EXPECT_EXIT(
      {
        set_errors_tool_name("/usr/bin/brannick");
        Error("bad value %d for '%s'", 3, "-bddpage");
      },
      ExitedWithCode(1), "^/usr/bin/brannick Error :\nbad value 3 for '-bddpage'\n$");
}

TEST(ErrorDeath, InternalErrorHasNoToolName) {
  EXPECT_EXIT(
      {
        set_errors_tool_name("brannick");
        IError("file 'net_norm':\nNormNet::through_ref (%s)", "y");
      },
      ExitedWithCode(1), "^Sorry, Internal Error :\nfile 'net_norm':\nNormNet::through_ref \\(y\\)\n$");
}

TEST(ErrorDeath, WarningReturnsAndErrorStillStops) {
  EXPECT_EXIT(
      {
        Warning("w %d", 1);
        Error("e");
      },
      ExitedWithCode(1), "^  Warning :\nw 1\n  Error :\ne\n$");
}

TEST(ErrorDeath, LongMessageIsWrittenWhole) {
  std::string big(20000, 'm');
  EXPECT_EXIT(Error("%s", big.c_str()), ExitedWithCode(1), "^  Error :\nm{20000}\n$");
}

struct VerboseCase {
  int mode;
  int level;  // -100: the level-less form
  bool printed;
};

TEST(Verbose, LevelTest) {
  const VerboseCase cases[] = {
      {2, 2, true},   {1, 2, false}, {0, 0, true},    {0, 1, false},  {-1, 0, false},
      {-1, -1, true}, {0, -100, false}, {1, -100, true}, {-3, -100, true},
  };
  for (const VerboseCase& c : cases) {
    set_verbose_mode(c.mode);
    Capture err(stderr);
    int result = c.level == -100 ? Verbose("msg %d", 5) : Verbose(c.level, "msg %d", 5);
    EXPECT_EQ(err.take(), c.printed ? "msg 5" : "") << "mode " << c.mode << " level " << c.level;
    EXPECT_EQ(result, c.mode);
    EXPECT_EQ(Verbose(), c.mode);
  }
  set_verbose_mode();
  EXPECT_EQ(Verbose(), 1);
  set_verbose_mode(0);
}

TEST(Verbose, CarriageReturnKeptOutsidePipeMode) {
  set_verbose_mode(1);
  Capture err(stderr);
  Verbose("\r     state no : %5d", 12);
  Verbose("\b%c", 'x');
  EXPECT_EQ(err.take(), "\r     state no :    12\bx");
  set_verbose_mode(0);
}

TEST(VerboseDeath, PipeModeRewritesLeadingControls) {
  EXPECT_EXIT(
      {
        set_pipe_mode();
        set_verbose_mode(1);
        Verbose("\rstate %d", 4);
        Verbose(1, "\bback");
        Verbose("plain\r");
        exit(0);
      },
      ExitedWithCode(0), "^ \n\\^Rstate 4\n\\^Bbackplain\r$");
}

TEST(VerboseDeath, CountedErrors) {
  EXPECT_EXIT(
      {
        GErrorRecover();  // nothing counted yet: returns
        if (GError("first %d;", 1) != 8) exit(2);
        GError("second;");
        if (GErrors() != 2) exit(3);
        GErrorRecover();
        exit(0);
      },
      ExitedWithCode(1), "^first 1;second;\\*\\*\\* 2 Errors stop\n$");
}

TEST(VerboseWheel, SilentWhenStderrIsNoTerminal) {
  set_verbose_mode(1);
  Capture err(stderr);
  for (int i = 0; i < 6; ++i) VerboseWheel(0);
  EXPECT_EQ(err.take(), "");
  set_verbose_mode(0);
}

// Runs the wheel with the standard error stream on a pseudo-terminal and
// returns what the terminal received.
static std::string wheel_on_terminal(int n, int calls, int verbose) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pty";
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return "no pty";
  termios mode;
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  int saved = dup(2);
  dup2(slave, 2);
  set_verbose_mode(verbose);
  for (int i = 0; i < calls; ++i) VerboseWheel(n);
  dup2(saved, 2);
  close(saved);
  std::string got;
  pollfd p = {master, POLLIN, 0};
  char buffer[256];
  while (poll(&p, 1, 200) > 0) {
    ssize_t r = read(master, buffer, sizeof buffer);
    if (r <= 0) break;
    got.append(buffer, static_cast<size_t>(r));
  }
  close(slave);
  close(master);
  return got;
}

// Each case runs in a child so that it starts from the initial wheel state.
static void expect_wheel(int n, int calls, int verbose, const std::string& frames) {
  EXPECT_EXIT(
      {
        std::string got = wheel_on_terminal(n, calls, verbose);
        if (got != frames) {
          fprintf(stderr, "got [%s]", got.c_str());
          exit(1);
        }
        exit(0);
      },
      ExitedWithCode(0), "^$")
      << "n " << n << " calls " << calls;
}

TEST(VerboseWheelDeath, TurnsOnTerminal) {
  expect_wheel(0, 5, 1, "|\b/\b-\b\\\b|\b");
  expect_wheel(1, 3, 1, "|\b/\b");       // calls 1 and 3
  expect_wheel(2, 8, 1, "|\b/\b-\b");    // calls 2, 5 and 8
  expect_wheel(0, 4, 0, "");             // not in verbose mode
}
