// Start-up order and the main loop. Every screen acts inside one of the five
// frame functions; the loop owns State, Ticks and the key variables.
#include "app/app.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/background.h"
#include "app/ball_arrow.h"
#include "app/editor/editor.h"
#include "app/fixed_keys.h"
#include "app/game_screen.h"
#include "app/ghost.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/menu.h"
#include "app/player_files.h"
#include "app/runs.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/watch.h"
#include "platform/audio.h"
#include "platform/audio/driver.h"
#include "platform/platform.h"
#include "text/font.h"
#include "text/key_names.h"
#include "base/save_file.h"
#include "base/stream.h"
#include "text/text_state.h"
#include "world/ball.h"
#include "world/corner.h"
#include "world/goal.h"
#include "world/mass.h"
#include "world/wall.h"
#include "world/world_state.h"

namespace zk {

const std::array<A::FrameFn, 6> A::kDefaultScreens = {Bg::Do, Mn::Do, Le::Do, Se::Do, Ga::Do, Ed::Do};
std::array<A::FrameFn, 6> A::Screens = A::kDefaultScreens;
A::KeepOpenFn A::KeepOpen = Ed::KeepOpen;
A::EndFn A::AtEnd = Ed::KeepDraft;

void ResetGlobals() {
  State = 0;
  Timer.reset();
  Ticks = 0;
  HitEsc = HitLeft = HitRight = HitUp = HitDown = HitEnter = HitGhost = HitWatch = 0;
  HitBackspace = HitR = HitView = 0;
  DownRed = DownBlue = DownBonus = 0;
  KeyCapture = 0;
}

void ResetProgramState() {
  // The screens first: they let go of the sounds and pictures they hold
  // before the layers below are reset.
  ResetGlobals();
  Se::Reset();
  Sd::Reset();
  Le::Reset();
  Ga::Reset();
  Ed::Reset();
  FixedKeys::Reset();
  Watch::Reset();
  Ghost::Reset();
  Runs::Reset();
  Mn::Reset();
  Bg::Reset();
  InstalledData = false;
  A::Screens = A::kDefaultScreens;
  A::KeepOpen = Ed::KeepOpen;
  A::AtEnd = Ed::KeepDraft;
  SaveStepHook = nullptr;
  ResetWorldState();
  ResetTextState();
  ResetAudio();
  ResetPlatformState();
}

int LoadDisplayMode() {
  std::unique_ptr<Stream> file = OpenPlayerFile(DisplayFile());
  if (!file) return 0;
  const Str line = file->ReadLine();
  return line == u"1" ? 1 : 0;
}

void SaveDisplayMode() { SavePlayerFile(DisplayFile(), {IsFullscreen() ? u"1" : u"0"}); }

namespace {

// The pictures the loaders in A::Start read, in their order.
const std::vector<std::u16string> kStartPictures = {
    u"gfx/btn.png", u"gfx/bg_tex.png", u"gfx/bg_grad.png", u"gfx/mass.png", u"gfx/wall.png",
    u"gfx/corner.png", u"gfx/goal.png", u"gfx/ball.png", u"gfx/arrow.png", u"gfx/font.png"};

}  // namespace

void A::Start() {
  // Opening the window takes longer than decoding every picture: they decode
  // meanwhile on a thread of their own, and the loaders, still in their
  // order here, take them when they get there. A failure (the stream-read
  // error of a missing menu text) still comes after the window opened.
  PreloadImages(kStartPictures);
  struct EndAtReturn {
    ~EndAtReturn() { EndPreload(); }
  } end_preload;
  OpenGraphics(kFieldW, kFieldH);
  SetFullscreen(LoadDisplayMode());
  Timer = TTimer::Create(kTickRate);
  // Settings before sound: the audio set-up applies the volumes they hold.
  Mn::Ld();
  Se::Ld();
  Ghost::Ld();
  Bg::Ld();
  // The music decodes once the first frame is on screen (A::Frame), not
  // while the processor still has that frame to draw.
  HoldBackgroundDecodes();
  Sd::Ld();
  // The game's attempt plays its effects through the game's sound player.
  Ga::Run.step.effects = Sd::P;
  TM::Ld();
  TW::Ld();
  TC::Ld();
  TG::Ld();
  TB::Ld();
  Ar::Ld();
  Font = TF::Ld(u"gfx/font.png");
}

int A::Main() {
  struct Ending {
    ~Ending() { A::End(); }
  } ending;
  Start();
  return Loop();
}

int A::Loop() {
  for (;;) {
    // The player's close may wait for a screen's question; the system's not.
    const int close = CloseRequested();
    if (close == kCloseForced || (close == kCloseAsked && !(KeepOpen && KeepOpen()))) return 0;
    Frame();
  }
}

void A::End() {
  if (AtEnd) AtEnd();
}

void A::Frame() {
  // After a stall the game does not make up the lost time.
  if (Ticks > kMaxFrameTicks) Ticks = 0;
  if (!KeyCapture) {
    HitEsc = KeyHitCount(kKeyEscape);
    DownRed = KeyIsDown(Se::KeyRed);
    DownBlue = KeyIsDown(Se::KeyBlue);
    DownBonus = KeyIsDown(Se::KeyBonus);
    HitLeft = KeyHitCount(kKeyLeft);
    HitRight = KeyHitCount(kKeyRight);
    HitUp = KeyHitCount(kKeyUp);
    HitDown = KeyHitCount(kKeyDown);
    HitEnter = KeyHitCount(kKeyEnter);
    // The fixed keys first: in the screens that read them they take the
    // presses of their keys (the editor's R, G and Backspace) before anything
    // else.
    FixedKeys::Sample(std::abs(State));
    HitGhost = KeyHitCount(kKeyG);
    HitBackspace = KeyHitCount(kKeyBackspace);
    // R restarts in the game screen and watches the best run in the level
    // list: one count, read once.
    HitR = KeyHitCount(kKeyR);
    HitView = KeyHitCount(kPadView);
    HitWatch = HitR + KeyHitCount(kPadY);
  }
  SetBlend(kBlendAlpha);
  // A switch stored as -n last frame takes effect now.
  State = std::abs(State);
  for (FrameFn screen : Screens) screen();
  // The window's shortcuts leave the game keys (and, while the settings wait
  // for a key, every key) to the game; the wait handles the next events.
  SetGameKeys(Se::KeyRed, Se::KeyBlue, Se::KeyBonus, KeyCapture);
  Ticks = Timer ? Timer->Wait() : 0;
  // The player switched the window mode with F11 or Alt+Enter.
  if (FullscreenToggled()) SaveDisplayMode();
  Flip(0);
  ReleaseBackgroundDecodes();
}

void A::Quit(int code) { throw ProgramExit{code}; }

int ProgramInit() {
  static bool started = false;
  if (started) return 0;
  started = true;
  // The key-name table starts with 256 empty entries.
  ResetKeyNames();
  A::Main();
  return 0;
}

}  // namespace zk
