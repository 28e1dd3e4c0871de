// The save loop of the kill test: saves the best times (lvl/best.dat) and
// the settings (settings.dat) of the working directory with the game's own
// save functions, over and over, alternating between two fixed contents,
// until the process is killed. Writes "ready" to ready_fd once both files
// have been saved with both contents, so that a kill from outside lands
// inside the loop.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "app/level_list.h"
#include "app/settings.h"
#include "world/level.h"

namespace zk::testing {

struct SaveContent {
  int times[3];
  const char16_t* key_file;
  int music, fx, red, blue, bonus;
};

// The kill test knows these as bytes; keep both in step.
inline constexpr SaveContent kSaveContents[2] = {
    {{0, 150, 7}, u"tasten.txt", 6, 8, 160, 161, 32},
    {{1234, 99999, 1}, u"keys-b.txt", 10, 0, 65, 66, 13},
};

[[noreturn]] inline void SaveLoop(int ready_fd) {
  mkdir("lvl", 0755);
  Le::Levels.clear();
  for (const char16_t* name : {u"01 Eins", u"02 Zwei", u"03 Drei"}) {
    auto level = std::make_shared<TL>();
    level->n = name;
    Le::Levels.push_back(level);
  }
  for (long round = 0;; ++round) {
    const SaveContent& c = kSaveContents[round % 2];
    for (int i = 0; i < 3; ++i) Le::Levels[static_cast<std::size_t>(i)]->bt = c.times[i];
    Se::KeyFile = c.key_file;
    Se::VolMusic = c.music;
    Se::VolFx = c.fx;
    Se::KeyRed = c.red;
    Se::KeyBlue = c.blue;
    Se::KeyBonus = c.bonus;
    Le::SvB();
    Se::Sv();
    if (round == 1 && write(ready_fd, "ready\n", 6) != 6) _exit(3);
  }
}

}  // namespace zk::testing
