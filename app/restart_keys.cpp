// Which presses of the restart keys count: those of keys the settings bind
// to no game key.
#include "app/restart_keys.h"

#include "app/globals.h"
#include "app/settings.h"

namespace zk {
namespace {

bool IsGameKey(int code) { return code == Se::KeyRed || code == Se::KeyBlue || code == Se::KeyBonus; }

}  // namespace

int RestartHit() {
  const struct { int hits, code; } keys[] = {{HitBackspace, kKeyBackspace}, {HitR, kKeyR}, {HitView, kPadView}};
  for (const auto& k : keys) {
    if (k.hits > 0 && !IsGameKey(k.code)) return 1;
  }
  return 0;
}

}  // namespace zk
