/*
 * Checks that output goes to a temporary file first and takes the place of the named file only on
 * commit. Each case works in a fresh directory, removed afterwards, and compares both file
 * contents and the list of names, so a forgotten temporary file shows up. Symbolic links must
 * survive with their target replaced, while a FIFO or device is written in place. Failures are
 * seen either as a false result with errno set or as the exit of a child process.
 */
#include "kettar/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kettar/errors.h"

using ::testing::ExitedWithCode;

namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so the template must be a writable
    // array.
    char tmpl[] = "/tmp/kettar_out_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  std::string path(const char* name) const { return dir_ + "/" + name; }
  // The stream is a temporary object, closed at the end of the statement, so the text is in the
  // file before the next call.
  static void put(const std::string& file, const char* text) { std::ofstream(file) << text; }
  static std::string read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every name in the directory, sorted, for "nothing else was left".
  std::string entries() const {
    std::string names;
    DIR* d = opendir(dir_.c_str());
    std::vector<std::string> all;
    // Only "." and ".." have to go; a hidden name such as ".tmp" is kept, so a leftover temporary
    // file could not escape the check.
    for (dirent* e = readdir(d); e != nullptr; e = readdir(d))
      if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.')) all.push_back(e->d_name);
    closedir(d);
    // readdir gives no particular order, and the expected strings need one.
    std::sort(all.begin(), all.end());
    for (const std::string& n : all) names += n + " ";
    return names;
  }
  // A failed assertion in here returns from this helper only, and the calling test carries on.
  static void write(const std::string& name, const char* text, bool backup = false) {
    OutputFile out;
    ASSERT_TRUE(out.open(name.c_str()));
    fputs(text, out.file());
    out.commit(backup);
  }

  std::string dir_;
};

TEST_F(OutputFileTest, ReplacesOnlyOnCommit) {
  put(path("a"), "earlier");
  {
    OutputFile out;
    ASSERT_TRUE(out.open(path("a").c_str()));
    fputs("new", out.file());
    // Pushes the text out of the buffer, so the unchanged content below can't be explained by a
    // write that is still waiting.
    fflush(out.file());
    EXPECT_EQ(read(path("a")), "earlier");
  }  // never committed
  EXPECT_EQ(read(path("a")), "earlier");
  EXPECT_EQ(entries(), "a ");
  write(path("a"), "new");
  EXPECT_EQ(read(path("a")), "new");
  EXPECT_EQ(entries(), "a ");
}

TEST_F(OutputFileTest, BackupKeepsTheEarlierFile) {
  write(path("b"), "first", true);
  // With no earlier file there is nothing to keep, so asking for a backup creates no "b.bak".
  EXPECT_EQ(entries(), "b ");
  write(path("b"), "second", true);
  EXPECT_EQ(read(path("b")), "second");
  EXPECT_EQ(read(path("b.bak")), "first");
}

TEST_F(OutputFileTest, SymlinkStaysAndItsTargetIsReplaced) {
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  put(path("sub/t"), "target");
  ASSERT_EQ(symlink("sub/t", path("l1").c_str()), 0);
  // Relative links count from the directory that holds them: l2 leads to l1 and from there to
  // sub/t, whatever the working directory is.
  ASSERT_EQ(symlink("l1", path("l2").c_str()), 0);  // a chain, relative links
  write(path("l2"), "through", true);
  struct stat st;
  // lstat looks at the link itself, where stat would follow it and report the target.
  ASSERT_EQ(lstat(path("l2").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(read(path("sub/t")), "through");
  // The backup stands beside the final target, not beside the link.
  EXPECT_EQ(read(path("sub/t.bak")), "target");
  // A dangling link gets its target created.
  ASSERT_EQ(symlink("sub/new", path("dangling").c_str()), 0);
  write(path("dangling"), "made");
  EXPECT_EQ(read(path("sub/new")), "made");
}

TEST_F(OutputFileTest, FifoAndDeviceAreWrittenDirectly) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  FILE* reader = nullptr;
  // Opening a FIFO for writing waits for a reader: open the reading end first.
  int fd = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  reader = fdopen(fd, "r");
  write(path("fifo"), "through the pipe");
  char buf[64] = {0};
  // Reading one byte less than the buffer holds leaves a zero at the end, which the string
  // comparison needs.
  ASSERT_GT(::read(fd, buf, sizeof buf - 1), 0);
  EXPECT_STREQ(buf, "through the pipe");
  fclose(reader);
  struct stat st;
  // Replacing by rename would have left a regular file under this name.
  ASSERT_EQ(lstat(path("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  write("/dev/null", "gone", true);
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(OutputFileTest, RefusesWhatCannotBeCreated) {
  OutputFile out;
  EXPECT_FALSE(out.open(dir_.c_str()));
  // errno is checked right after the failed open, before another call can change it.
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(out.open(path("missing/x").c_str()));
  EXPECT_EQ(errno, ENOENT);
  // The link names itself, so following it never reaches a file.
  ASSERT_EQ(symlink("loop", path("loop").c_str()), 0);
  EXPECT_FALSE(out.open(path("loop").c_str()));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(entries(), "loop ");
}

TEST_F(OutputFileTest, AnErrorBeforeCommitLeavesTheEarlierFileAndNoTemporary) {
  put(path("c"), "earlier");
  // Ending the process skips the destructors of local objects, so the temporary file has to
  // disappear by another way than at the end of a scope. Status 2 tells a failed open from the
  // expected stop.
  EXPECT_EXIT(
      {
        OutputFile out;
        if (!out.open(path("c").c_str())) exit(2);
        fputs("half", out.file());
        Error("stopped");
      },
      ExitedWithCode(1), "stopped");
  EXPECT_EQ(read(path("c")), "earlier");
  EXPECT_EQ(entries(), "c ");
}

TEST_F(OutputFileTest, AWriteFailureNamesTheOutput) {
  // Opening /dev/full and filling the buffer both succeed; the device refuses the byte only when
  // it is really written, which commit must notice.
  EXPECT_EXIT(
      {
        OutputFile out;
        if (!out.open("/dev/full")) exit(2);
        fputs("x", out.file());
        out.commit();
      },
      ExitedWithCode(1), "^  Error :\ncan't write file '/dev/full'\n$");
}

}  // namespace
