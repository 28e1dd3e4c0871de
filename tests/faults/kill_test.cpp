// Kills from outside while the game saves: a child process saves the best
// times, the settings and a run in a loop (save_loop.h), alternating between two
// contents, and is killed with SIGKILL at a random moment, a few hundred
// times. After every
// kill each file must be exactly one of the two contents, whole, with the
// usual permissions. Temporary files of interrupted saves may stay behind,
// at most one per kill. The folder is in memory (/dev/shm) where there is
// one: the files' fate on a process kill does not depend on the disk, and
// without waiting for fsync the few hundred kills take a few seconds and
// fall at every step of a save.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

#include "base/crc32.h"
#include "tests/faults/save_loop.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder, in memory where possible, removed with its contents.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = std::string(fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + "/zk_kill_test_XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }
  std::string OsPath(const std::string& name) const { return dir_ + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(OsPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string dir_;
};

// The two contents of save_loop.h, as the files must hold them.
const std::string kBestLines[2] = {"01 Eins > 0\r\n02 Zwei > 150\r\n03 Drei > 7\r\n",
                                   "04 Vier > 1234\r\n05 F\xfcnf > 99999\r\n06 Sechs > 1\r\n"};
const std::string kBest[2] = {kBestLines[0] + kBestLines[1], kBestLines[1] + kBestLines[0]};
const std::string kSettings[2] = {"tasten.txt\r\n6\r\n8\r\n160\r\n161\r\n32\r\n",
                                  "keys-b.txt\r\n10\r\n0\r\n65\r\n66\r\n13\r\n"};
// The run file names its level by the CRC-32 of kRunLevel's 14 bytes.
std::string RunText(const char* frame) {
  char level[64];
  std::snprintf(level, sizeof level, "# level file: crc32 %08x, 14 bytes\n",
                static_cast<unsigned>(zk::Crc32(zk::testing::kRunLevel)));
  return std::string("# 01 Eins: completed in 1 ticks, time 0.01\n") + level + "# ticks red blue bonus\n" + frame + frame;
}
const std::string kRun[2] = {RunText("1 1 0 0\n"), RunText("1 0 1 1\n")};

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Which of the two contents the file holds: 0 or 1, or -1 for neither.
int Which(const ScratchDir& dir, const std::string& name, const std::string (&contents)[2]) {
  const std::string now = dir.Read(name);
  for (int i = 0; i < 2; ++i) {
    if (now == contents[i]) return i;
  }
  ADD_FAILURE() << name << " is neither old nor new: \"" << now << "\"";
  return -1;
}

// Files in folder whose names start with prefix.
int CountStartingWith(const std::string& folder, const std::string& prefix) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

// Forks a child that runs the save loop in dir and waits (at most 20 s) for
// its "ready". A fork, not a new program: no start-up to wait for, so the
// kills take a few seconds in all, even in the sanitizer build.
pid_t StartSaveLoop(const std::string& dir) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    if (chdir(dir.c_str()) != 0) _exit(2);
    zk::testing::SaveLoop(out[1]);
  }
  close(out[1]);
  pollfd p{out[0], POLLIN, 0};
  char ready[6] = {};
  const bool ok = pid > 0 && poll(&p, 1, 20000) == 1 && read(out[0], ready, sizeof ready) == 6;
  close(out[0]);
  if (!ok) {
    ADD_FAILURE() << "the save loop did not get ready";
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    return -1;
  }
  return pid;
}

TEST(KillWhileSaving, FilesAreAlwaysTheOldOrTheNewOneWhole) {
  const int kills = EnvInt("ZK_KILLS", 300);
  const unsigned seed = static_cast<unsigned>(EnvInt("ZK_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(0, 5000);
  ScratchDir dir;

  int survived = 0, checked = 0;
  int seen_best[2] = {0, 0}, seen_settings[2] = {0, 0}, seen_run[2] = {0, 0};
  for (int i = 0; i < kills; ++i) {
    const pid_t pid = StartSaveLoop(dir.dir());
    ASSERT_GT(pid, 0) << "kill " << i;
    usleep(static_cast<useconds_t>(delay_us(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save loop ended by itself: " << status;

    const int best = Which(dir, "lvl/best.dat", kBest);
    const int settings = Which(dir, "settings.dat", kSettings);
    const int run = Which(dir, "runs/01 Eins.run", kRun);
    ASSERT_FALSE(HasFailure()) << "after kill " << i << " (seed " << seed << ")";
    ++seen_best[best];
    ++seen_settings[settings];
    ++seen_run[run];
    for (const char* name : {"lvl/best.dat", "settings.dat", "runs/01 Eins.run"}) {
      struct stat st {};
      ASSERT_EQ(stat(dir.OsPath(name).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0644u) << name;
      ++checked;
    }
    ++survived;
  }
  const int leftovers = CountStartingWith(dir.OsPath("lvl"), "best.dat.") + CountStartingWith(dir.dir(), "settings.dat.") +
                        CountStartingWith(dir.OsPath("runs"), "01 Eins.run.");
  std::cout << "kills survived " << survived << ", files checked " << checked << "; best.dat old/new " << seen_best[0]
            << "/" << seen_best[1] << ", settings.dat " << seen_settings[0] << "/" << seen_settings[1] << ", run "
            << seen_run[0] << "/" << seen_run[1] << "; temporary files left by killed saves " << leftovers << " (seed "
            << seed << ")\n";
  ::testing::Test::RecordProperty("kills", survived);
  ::testing::Test::RecordProperty("files_checked", checked);
  ::testing::Test::RecordProperty("leftover_temp_files", leftovers);
  // Saves that finish leave no temporary file; only a killed one can.
  EXPECT_LE(leftovers, kills);
  // The kills fell at different moments of the loop.
  if (kills >= 50) {
    EXPECT_GT(seen_best[0], 0);
    EXPECT_GT(seen_best[1], 0);
    EXPECT_GT(seen_settings[0], 0);
    EXPECT_GT(seen_settings[1], 0);
    EXPECT_GT(seen_run[0], 0);
    EXPECT_GT(seen_run[1], 0);
  }
}

}  // namespace
