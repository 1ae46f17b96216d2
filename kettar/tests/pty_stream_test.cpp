/*
 * Checks an output stream that counts columns, breaks lines at a width and indents after newlines.
 * Most cases run a small function on a stream over a temporary file and compare every byte that
 * arrives, and often the column as well. The depth set by tab and untab decides how many copies of
 * the unit follow a newline; form feeds and wrap breaks start a line without them. Further cases
 * cover copying from a temporary stream, standard streams chosen by name, and write errors, which
 * must end the process with the name of the output.
 */
#include "kettar/pty_stream.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "capture.h"

using ::testing::ExitedWithCode;

namespace {

std::string read_all(FILE* f) {
  rewind(f);
  std::string s;
  for (int c = getc(f); c != EOF; c = getc(f)) s += static_cast<char>(c);
  return s;
}

// Runs fn on a stream over a temporary file and returns what reached the
// file once the stream is destroyed (which closes its own descriptor).
std::string written(int width, const char* unit, const std::function<void(PtyStream&)>& fn) {
  FILE* keep = tmpfile();
  {
    // The stream gets a duplicate descriptor, so closing it leaves keep usable. The block ends
    // before the reading starts because destroying the stream is what sends out its buffered text.
    PtyStream s(fdopen(dup(fileno(keep)), "w"), width, unit);
    fn(s);
  }
  std::string text = read_all(keep);
  fclose(keep);
  return text;
}

}  // namespace

TEST(PtyStream, WrapsAPieceThatWouldReachTheWidth) {
  std::string p75(75, 'p'), p74(74, 'p');
  // The column has to be fetched inside the function, since the stream no longer exists once
  // written returns.
  int column = -1;
  // 75 + 5 gives 80, which reaches the width, so the piece moves to a new line. With 74 the sum is
  // 79 and the line is kept.
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) {
              s.put("%s", p75.c_str());
              s.put("abcde");
              column = s.column();
            }),
            p75 + "\nabcde");
  EXPECT_EQ(column, 5);
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) {
              s.put("%s", p74.c_str());
              s.put("abcde");
              column = s.column();
            }),
            p74 + "abcde");
  EXPECT_EQ(column, 79);
  // A piece longer than the width is still written whole, on a fresh line.
  std::string p100(100, 'q');
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) {
              s.put("ab");
              s.put("%s", p100.c_str());
              column = s.column();
            }),
            "ab\n" + p100);
  EXPECT_EQ(column, 100);
  // The wrap newline is bare, even inside indentation.
  EXPECT_EQ(written(10, "  ", [&](PtyStream& s) {
              s.tab();
              // After the newline come 2 columns of indentation and 6 letters, which makes 8. The
              // next piece would bring 10, the full width, so it wraps, and without indentation
              // the column ends at 2.
              s.put("x\nabcdef");
              s.put("gh");
              column = s.column();
            }),
            "x\n  abcdef\ngh");
  EXPECT_EQ(column, 2);
}

TEST(PtyStream, NewlinesAndFormFeedsInText) {
  int column = -1;
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) {
              s.tab();
              s.tab();
              // A null unit means three spaces: two levels give 6 columns and the "y" makes 7.
              s.put("x\ny");
              column = s.column();
            }),
            "x\n      y");
  EXPECT_EQ(column, 7);
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) {
              s.tab();
              // A form feed in the text becomes a newline without indentation, in spite of the
              // open level.
              s.put("a\fb");
              column = s.column();
            }),
            "a\nb");
  EXPECT_EQ(column, 1);
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) {
              s.tab();
              // Indentation is written together with the newline, not held back until text
              // follows, so the line ends at column 3.
              s.put("end\n");
              column = s.column();
            }),
            "end\n   ");
  EXPECT_EQ(column, 3);
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) {
              s.put("ab");
              s.put("%s", "");
              column = s.column();
            }),
            "ab");
  EXPECT_EQ(column, 2);
}

TEST(PtyStream, CrLfTabUntab) {
  int after_cr = -1, after_lf = -1;
  // cr adds one unit per level, three times "ab" or 6 columns, while lf only breaks the line. The
  // cr after the untab then ends an empty line and indents by two units. A float is written with
  // six decimals.
  EXPECT_EQ(written(80, "ab", [&](PtyStream& s) {
              s.put("x");
              s.tab();
              s.tab();
              s.tab();
              s.cr();
              after_cr = s.column();
              s.put("y");
              s.lf();
              after_lf = s.column();
              s.untab();
              s.cr();
              s.space();
              s.put(-42);
              s.put(1.5f);
            }),
            "x\nabababy\n\nabab -421.500000");
  EXPECT_EQ(after_cr, 6);
  EXPECT_EQ(after_lf, 0);

  Capture err(stderr);
  int depth = -1;
  std::string out = written(80, nullptr, [&](PtyStream& s) {
    // With no open level, each untab reports on standard error and the depth stays at 0, so the
    // following cr writes a bare newline.
    s.untab();
    s.untab();
    depth = s.depth();
    s.cr();
  });
  EXPECT_EQ(err.take(), "PtyStream::untab : unbalanced untab\nPtyStream::untab : unbalanced untab\n");
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(out, "\n");
}

TEST(PtyStream, Units) {
  EXPECT_STREQ(PtyStream(stdout, 80).unit(), "   ");
  std::string u19(19, 'u'), u40(40, 'v');
  // The width of 200 leaves room for a unit of any length used here, so no wrap mixes with the
  // indentation.
  EXPECT_EQ(written(200, u19.c_str(), [](PtyStream& s) { s.tab(); s.cr(); }), "\n" + u19);
  EXPECT_EQ(written(200, u40.c_str(), [](PtyStream& s) { s.tab(); s.cr(); }), "\n" + u40);
}

TEST(PtyStream, LongFormattedTextIsWrittenWhole) {
  std::string big(5000, 'b');
  // Several arguments, formatted twice: the second pass needs its own copy
  // of the argument list.
  EXPECT_EQ(written(100000, nullptr, [&](PtyStream& s) { s.put("%s-%d-%s", big.c_str(), 7, "z"); }),
            big + "-7-z");
  std::string lines;
  // 300 lines of 13 characters make 3900 bytes in a single call. The empty unit keeps the newlines
  // bare, so the output must equal the input.
  for (int i = 0; i < 300; ++i) lines += "line of text\n";
  EXPECT_EQ(written(100000, "", [&](PtyStream& s) { s.put("%s", lines.c_str()); }), lines);
}

TEST(PtyStream, CopiesATemporaryStream) {
  TmpPtyStream tmp(80, nullptr);
  tmp.put("a\nb");
  int column = -1;
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) {
              s.tab();
              // Copying applies the indentation of the receiving stream: the plain newline in the
              // temporary file comes out with three spaces behind it.
              s.put(&tmp);
              column = s.column();
            }),
            "a\n   b");
  EXPECT_EQ(column, 3);  // copied bytes are not counted
  // Left at its end: later text follows, and a second copy has it all.
  // The temporary stream's own lf() stores a plain newline; only a raw form
  // feed byte in its file is copied as lf().
  tmp.put("\fc");
  // Writing straight to the file avoids put, which would have turned the form feed into a newline
  // before it was stored.
  fputs("\fd", tmp.file());
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) {
              s.tab();
              s.put(&tmp);
            }),
            "a\n   b\n   c\nd");
  // A stream that never received text copies as nothing, not even a newline.
  TmpPtyStream empty(80, nullptr);
  EXPECT_EQ(written(80, nullptr, [&](PtyStream& s) { s.put(&empty); }), "");
}

TEST(PtyStream, StandardStreamsByName) {
  {
    // These two names select the standard streams; no file called "stdout" is opened.
    PtyStream out("stdout", 80, nullptr);
    EXPECT_EQ(out.file(), stdout);
    PtyStream err("stderr", 80, nullptr);
    EXPECT_EQ(err.file(), stderr);
    PtyStream def(80, nullptr);
    EXPECT_EQ(def.file(), stdout);
  }
  // Destroying them left both standard streams open.
  Capture out(stdout);
  PtyStream again("stdout", 80, nullptr);
  again.put("still open");
  again.flush();
  EXPECT_EQ(out.take(), "still open");
  // Repeated calls must return the same object, so that all users share one column and depth.
  EXPECT_EQ(PtyStream::of_stderr(), PtyStream::of_stderr());
  EXPECT_EQ(PtyStream::of_stderr()->file(), stderr);
  EXPECT_EQ(PtyStream::of_stderr()->width(), 80);
  EXPECT_EQ(PtyStream::of_stdout()->file(), stdout);
}

TEST(PtyStream, NamedFileIsCreatedOrTruncated) {
  char dir[] = "/tmp/kettar_pty_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/out.txt";
  // The second round writes less than the first, so a file that was not truncated would still show
  // the tail of the longer text after the "b".
  for (const char* text : {"a long first content\n", "b"}) {
    PtyStream s(path.c_str(), 80, nullptr);
    EXPECT_STREQ(s.name(), path.c_str());
    s.put("%s", text);
  }
  FILE* f = fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_all(f), "b");
  fclose(f);
  remove(path.c_str());
  // rmdir accepts only an empty directory, so the file has to be removed first.
  rmdir(dir);
}

TEST(PtyStreamDeath, OpenFailures) {
  EXPECT_EXIT(PtyStream("/nonexistent-dir/x.oc", 80, nullptr), ExitedWithCode(1),
              "^can't open file '/nonexistent-dir/x.oc'\n$");
}

TEST(PtyStreamDeath, WriteErrorsEndTheProcess) {
  EXPECT_EXIT(
      {
        PtyStream s("/dev/full", 80, nullptr);
        s.put("abc\n");
      },
      ExitedWithCode(1), "^  Error :\ncan't write file '/dev/full'\n$");
  // No newline: the error shows when the stream is destroyed.
  EXPECT_EXIT(
      {
        PtyStream s("/dev/full", 80, nullptr);
        s.put("abc");
      },
      ExitedWithCode(1), "^  Error :\ncan't write file '/dev/full'\n$");
  // The redirection happens in the child process and leaves the standard output of the test
  // program alone.
  EXPECT_EXIT(
      {
        if (freopen("/dev/full", "w", stdout) == nullptr) exit(2);
        PtyStream s(80, nullptr);
        s.put("x");
        s.cr();
      },
      ExitedWithCode(1), "^  Error :\ncan't write file 'stdout'\n$");
  // A stream built on an open FILE has no path to report, so the message gives its descriptor.
  // That number depends on what else is open, hence the pattern.
  EXPECT_EXIT(
      {
        PtyStream s(fopen("/dev/full", "w"), 80, nullptr);
        s.put("x");
        s.flush();
      },
      ExitedWithCode(1), "^  Error :\ncan't write file 'descriptor [0-9]+'\n$");
}
