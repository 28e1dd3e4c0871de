// The save loop of the kill test: saves the best times (lvl/best.dat), the
// settings (settings.dat) and a run (runs/01 Eins.run) of the working
// directory with the game's own save functions, over and over, alternating
// between two fixed contents, until the process is killed. Writes "ready"
// to ready_fd once every file has been saved with both contents, so that a
// kill from outside lands inside the loop.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include <fstream>
#include <string>
#include <vector>

#include "app/level_list.h"
#include "app/runs.h"
#include "app/settings.h"
#include "world/level.h"

namespace zk::testing {

// A save never makes a stored time worse (best.dat is merged with the file
// as it is), so the two contents list levels of their own: each save writes
// its own three lines first and keeps the other content's as lines of
// levels it does not list.
struct SaveContent {
  const char16_t* levels[3];
  int times[3];
  const char16_t* key_file;
  int music, fx, red, blue, bonus;
  RunFrame run_keys;  // both frames of the run: the one that starts the attempt, the one that completes it
};

// The kill test knows these as bytes; keep both in step.
inline constexpr SaveContent kSaveContents[2] = {
    {{u"01 Eins", u"02 Zwei", u"03 Drei"}, {0, 150, 7}, u"tasten.txt", 6, 8, 160, 161, 32, {1, 1, 0, 0}},
    {{u"04 Vier", u"05 F\u00fcnf", u"06 Sechs"}, {1234, 99999, 1}, u"keys-b.txt", 10, 0, 65, 66, 13, {1, 0, 1, 1}},
};

// The level of the run: its ball starts on its goal, so any key completes
// it in the first tick. MVQ2, start (100, 300), goal (100, 300).
inline const std::string kRunLevel("MVQ2\x04\x64\x00\x2c\x01\x03\x64\x00\x2c\x01", 14);

[[noreturn]] inline void SaveLoop(int ready_fd) {
  mkdir("lvl", 0755);
  std::ofstream("lvl/01 Eins.mvq", std::ios::binary) << kRunLevel;
  const std::unique_ptr<TL> run_level = TL::LdOs("lvl/01 Eins.mvq");
  if (!run_level) _exit(4);
  for (long round = 0;; ++round) {
    const SaveContent& c = kSaveContents[round % 2];
    Le::Levels.clear();
    for (int i = 0; i < 3; ++i) {
      auto level = std::make_shared<TL>();
      level->n = c.levels[i];
      level->bt = c.times[i];
      Le::Levels.push_back(level);
    }
    Se::KeyFile = c.key_file;
    Se::VolMusic = c.music;
    Se::VolFx = c.fx;
    Se::KeyRed = c.red;
    Se::KeyBlue = c.blue;
    Se::KeyBonus = c.bonus;
    Le::SvB();
    Se::Sv();
    if (!Runs::Save(*run_level, std::vector<RunFrame>(2, c.run_keys), 1)) _exit(5);
    if (round == 1 && write(ready_fd, "ready\n", 6) != 6) _exit(3);
  }
}

}  // namespace zk::testing
