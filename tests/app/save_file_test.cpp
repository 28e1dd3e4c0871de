// Saves where the folder or the file limits what may be done: a folder that
// takes no new file, a file the player made read-only, a file of another
// user, symbolic links, permission bits, writes that fail half way, pipes,
// and the bits and failures that SaveFile hands to its caller. Each
// SaveLines runs in a forked child, as an unprivileged user (nobody) where
// the case needs one and this process is root (root may write anything, so
// the permission cases would prove nothing), and with a file-size limit
// where the case makes a write fail.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/support/temp_dir.h"
#include "base/save_file.h"

namespace zk {
namespace {

using zk::testing::TempDir;

constexpr uid_t kNobody = 65534;

enum class Who {
  kSelf,       // this process's user (root here, usually)
  kOther,      // nobody when this process is root, else this user
  kOtherOnly,  // nobody, saving a file of root's: only when running as root
};

struct SaveOutcome {
  bool saved = false;
  std::string err;  // what the save wrote on standard error
};

// SaveLines(path, {"neu", "zwei"}) in a forked child, whose standard error
// comes back through a pipe.
SaveOutcome SaveInChild(const Str& path, bool drop_root, rlim_t size_limit) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], 2);
    if (drop_root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    if (size_limit > 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      const rlimit limit{size_limit, size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
    }
    _exit(SaveLines(path, {u"neu", u"zwei"}) ? 0 : 1);
  }
  close(pipe_fds[1]);
  SaveOutcome out;
  char buf[512];
  for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) out.err.append(buf, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the saving child failed: " << status;
  out.saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return out;
}

struct SaveCase {
  const char* name;
  mode_t folder_mode;  // of the folder d
  const char* old;     // old content of d/f.txt; nullptr: no such file
  mode_t file_mode;
  const char* save_to;  // the path saved, below the scratch folder
  const char* link;     // when set, save_to is a symbolic link to this
  Who who;
  rlim_t size_limit;  // of the saving process, 0: none
  bool saved;
  const char* message;  // in the one line on standard error of a failed save
  mode_t mode_after;    // of d/f.txt
};

const std::string kNew = "neu\r\nzwei\r\n";  // 11 bytes
const std::string kOld = "alt\r\n";          // 5 bytes

const SaveCase kCases[] = {
    // The folder decides how a writable file is saved.
    {"new file: the usual bits", 0755, nullptr, 0, "d/f.txt", nullptr, Who::kSelf, 0, true, "", 0644},
    {"replaced file keeps its bits (0600)", 0755, "alt\r\n", 0600, "d/f.txt", nullptr, Who::kSelf, 0, true, "", 0600},
    {"replaced file keeps its bits (0666)", 0755, "alt\r\n", 0666, "d/f.txt", nullptr, Who::kSelf, 0, true, "", 0666},
    {"writable file in a read-only folder: rewritten in place", 0555, "alt\r\n", 0666, "d/f.txt", nullptr, Who::kOther,
     0, true, "", 0666},
    {"writable file of another user in a shared sticky folder: in place", 01777, "alt\r\n", 0666, "d/f.txt", nullptr,
     Who::kOtherOnly, 0, true, "", 0666},
    // Files that are not the player's to write stay.
    {"read-only file (0444), root", 0755, "alt\r\n", 0444, "d/f.txt", nullptr, Who::kSelf, 0, false, "not writable",
     0444},
    {"read-only file (0444), a user", 0777, "alt\r\n", 0444, "d/f.txt", nullptr, Who::kOther, 0, false, "not writable",
     0444},
    {"file only its owner may write, in a folder all may write", 0777, "alt\r\n", 0644, "d/f.txt", nullptr,
     Who::kOtherOnly, 0, false, "not writable", 0644},
    {"read-only file in a read-only folder", 0555, "alt\r\n", 0444, "d/f.txt", nullptr, Who::kOther, 0, false,
     "not writable", 0444},
    {"no file, read-only folder", 0555, nullptr, 0, "d/f.txt", nullptr, Who::kOther, 0, false, "temporary file", 0},
    {"no folder", 0755, nullptr, 0, "missing/f.txt", nullptr, Who::kSelf, 0, false, "temporary file", 0},
    // Symbolic links lead to the file that is saved (d/link.txt -> f.txt).
    {"through a link: its file replaced, bits kept", 0755, "alt\r\n", 0640, "d/link.txt", "f.txt", Who::kSelf, 0, true,
     "", 0640},
    {"through a link to no file yet: the file made", 0755, nullptr, 0, "d/link.txt", "f.txt", Who::kSelf, 0, true, "",
     0644},
    {"through a link to a read-only file", 0755, "alt\r\n", 0444, "d/link.txt", "f.txt", Who::kSelf, 0, false,
     "not writable", 0444},
    {"a loop of links", 0755, "alt\r\n", 0644, "d/link.txt", "link.txt", Who::kSelf, 0, false, "link", 0644},
    // Writes that fail half way (a file-size limit of 8 bytes) keep the old file.
    {"write of the temporary file fails", 0755, "alt\r\n", 0644, "d/f.txt", nullptr, Who::kSelf, 8, false, "write",
     0644},
    {"write in place fails: the old bytes put back", 0555, "alt\r\n", 0666, "d/f.txt", nullptr, Who::kOther, 8, false,
     "write", 0666},
};

TEST(SaveFile, FoldersFilesLinksAndFailedWrites) {
  const bool root = geteuid() == 0;
  for (const SaveCase& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.who == Who::kOtherOnly && !root) {
      std::cout << "skipped (needs root to make another user's file): " << c.name << "\n";
      continue;
    }
    TempDir dir;
    chmod(dir.dir().c_str(), 0755);  // nobody must reach d
    dir.MakeDir("d");
    if (c.old) {
      dir.Write("d/f.txt", c.old);
      chmod(dir.OsPath("d/f.txt").c_str(), c.file_mode);
    }
    if (c.link) std::filesystem::create_symlink(c.link, dir.OsPath(c.save_to));
    chmod(dir.OsPath("d").c_str(), c.folder_mode);

    const SaveOutcome out = SaveInChild(dir.Path(c.save_to), root && c.who != Who::kSelf, c.size_limit);

    chmod(dir.OsPath("d").c_str(), 0755);
    EXPECT_EQ(out.saved, c.saved);
    const bool exists = std::filesystem::exists(dir.OsPath("d/f.txt"));
    if (c.saved) {
      EXPECT_EQ(dir.Read("d/f.txt"), kNew);
      EXPECT_EQ(out.err, "");
    } else {
      EXPECT_EQ(exists, c.old != nullptr);
      if (c.old) {
        EXPECT_EQ(dir.Read("d/f.txt"), kOld);
      }
      const std::string line = "Zugkraft: cannot save " + dir.OsPath(c.save_to) + " (" + c.message + ": ";
      EXPECT_EQ(out.err.rfind(line, 0), 0u) << out.err;
      EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
    }
    if (exists) {
      struct stat st {};
      ASSERT_EQ(stat(dir.OsPath("d/f.txt").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.mode_after) << std::oct << (st.st_mode & 07777);
    }
    if (c.link) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir.OsPath(c.save_to))) << "the link was replaced";
    }
    // Nothing but the file and the link is left in the folder.
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.OsPath("d"))) {
      const std::string name = entry.path().filename().string();
      if (name != "f.txt" && name != "link.txt") ++others;
    }
    EXPECT_EQ(others, 0);
  }
}

// A file written in place is the same file (the same inode): its owner, its
// hard links and anything else the player set up stay; a file replaced
// where the folder allows keeps its owner when the saver may set it (root).
TEST(SaveFile, InPlaceKeepsTheFileAndRootKeepsTheOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to save as another user";
  TempDir dir;
  chmod(dir.dir().c_str(), 0755);
  dir.MakeDir("d");
  dir.Write("d/f.txt", kOld);
  chmod(dir.OsPath("d/f.txt").c_str(), 0666);
  chmod(dir.OsPath("d").c_str(), 0555);
  struct stat before {};
  struct stat after {};
  stat(dir.OsPath("d/f.txt").c_str(), &before);
  EXPECT_TRUE(SaveInChild(dir.Path("d/f.txt"), true, 0).saved);
  stat(dir.OsPath("d/f.txt").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);

  // Root saving a file of nobody's: the new file is nobody's again.
  chmod(dir.OsPath("d").c_str(), 0755);
  ASSERT_EQ(chown(dir.OsPath("d/f.txt").c_str(), kNobody, kNobody), 0);
  EXPECT_TRUE(SaveInChild(dir.Path("d/f.txt"), false, 0).saved);
  stat(dir.OsPath("d/f.txt").c_str(), &after);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_gid, kNobody);
  EXPECT_EQ(dir.Read("d/f.txt"), kNew);
}

// A path that holds a zero byte is refused with the one line on standard
// error; it is not cut short to the file before the zero byte.
TEST(SaveFile, PathWithAZeroByteIsRefused) {
  TempDir dir;
  dir.MakeDir("d");
  const SaveOutcome out = SaveInChild(dir.Path("d/f.txt") + Str(1, u'\0') + u"x", false, 0);
  EXPECT_FALSE(out.saved);
  EXPECT_EQ(out.err.rfind("Zugkraft: cannot save " + dir.OsPath("d/f.txt") + " (path: ", 0), 0u) << out.err;
  EXPECT_FALSE(std::filesystem::exists(dir.OsPath("d/f.txt")));
}

// SaveFile, as the level tool uses it: a new file gets the caller's bits,
// and a failure is told to the caller, never printed.
TEST(SaveFile, NewFileGetsTheCallersBitsAndFailuresGoToTheCaller) {
  TempDir dir;
  SaveFailure why;
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(SaveFile(dir.OsPath("new.mvq"), kNew, 0640, &why));
  EXPECT_FALSE(SaveFile(dir.OsPath("missing/new.mvq"), kNew, 0640, &why));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_STREQ(why.step, "temporary file");
  EXPECT_EQ(why.error, ENOENT);
  struct stat st {};
  ASSERT_EQ(stat(dir.OsPath("new.mvq").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << std::oct << (st.st_mode & 07777);
  EXPECT_EQ(dir.Read("new.mvq"), kNew);
}

// A pipe (or a device such as /dev/null) is no file to replace: the bytes
// are written into it, also through a link, and it stays what it was.
TEST(SaveFile, PipeGetsTheBytesAndStaysAPipe) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.OsPath("pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("pipe", dir.OsPath("link"));
  SaveFailure why;
  EXPECT_FALSE(SaveFile(dir.OsPath("pipe"), kNew, 0644, &why)) << "a pipe without a reader took the bytes";
  EXPECT_STREQ(why.step, "open");
  for (const char* name : {"pipe", "link"}) {
    const int reader = open(dir.OsPath("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(SaveFile(dir.OsPath(name), kNew, 0644)) << name;
    char buf[64];
    const ssize_t n = read(reader, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), kNew) << name;
    close(reader);
  }
  struct stat st {};
  ASSERT_EQ(lstat(dir.OsPath("pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
  EXPECT_TRUE(std::filesystem::is_symlink(dir.OsPath("link")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.dir()), {}), 2) << "a temporary file was left";
}

}  // namespace
}  // namespace zk
