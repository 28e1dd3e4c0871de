// KeyboardEvent -> Windows virtual-key code. Letters and digits go by what
// the key types, so a German keyboard's Z is Z, as on the desktop; every
// other key goes by its place (KeyboardEvent.code), with the punctuation
// keys on the codes Windows gives the keys at those places on a German
// keyboard (Ü 186, + 187, , 188, - 189, . 190, # 191, Ö 192, ß 219, ^ 220,
// ´ 221, Ä 222, < 226). The same codes as the desktop's, so bindings and the
// key-name file work unchanged.
#include "platform/web/keymap.h"

#include <cstring>

namespace zk {
namespace {

struct Named {
  const char* code;
  int vk;
};

constexpr Named kByCode[] = {
    {"Backspace", 8}, {"Tab", 9}, {"Enter", 13}, {"NumpadEnter", 13}, {"Pause", 19},
    {"CapsLock", 20}, {"Escape", 27}, {"Space", 32}, {"PageUp", 33}, {"PageDown", 34},
    {"End", 35}, {"Home", 36}, {"ArrowLeft", 37}, {"ArrowUp", 38}, {"ArrowRight", 39},
    {"ArrowDown", 40}, {"PrintScreen", 44}, {"Insert", 45}, {"Delete", 46},
    {"MetaLeft", 91}, {"MetaRight", 92}, {"ContextMenu", 93},
    {"NumpadMultiply", 106}, {"NumpadAdd", 107}, {"NumpadSubtract", 109},
    {"NumpadDecimal", 110}, {"NumpadComma", 110}, {"NumpadDivide", 111},
    {"NumLock", 144}, {"ScrollLock", 145},
    {"ShiftLeft", 160}, {"ShiftRight", 161}, {"ControlLeft", 162}, {"ControlRight", 163},
    {"AltLeft", 164}, {"AltRight", 165},
    // Punctuation, by its place on a German keyboard.
    {"BracketLeft", 186}, {"BracketRight", 187}, {"Comma", 188}, {"Slash", 189},
    {"Period", 190}, {"Backslash", 191}, {"Semicolon", 192}, {"Minus", 219},
    {"Backquote", 220}, {"Equal", 221}, {"Quote", 222}, {"IntlBackslash", 226},
};

// Letters, digits and German letters by the character the key types.
int ByCharacter(const char* key) {
  if (std::strlen(key) == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= '0' && c <= '9') return c;
    return 0;
  }
  constexpr Named kGerman[] = {{"ü", 186}, {"Ü", 186}, {"ö", 192}, {"Ö", 192},
                               {"ä", 222}, {"Ä", 222}, {"ß", 219}};
  for (const Named& n : kGerman) {
    if (std::strcmp(key, n.code) == 0) return n.vk;
  }
  return 0;
}

}  // namespace

int VirtualKeyOfWeb(const char* key, const char* code) {
  if (const int vk = ByCharacter(key)) return vk;
  // Keys by place: letters of non-Latin layouts, digits, the keypad, F-keys.
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0) return code[3];
  if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0) return code[5];
  if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' && code[7] == 0) {
    return 96 + (code[6] - '0');
  }
  if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    int n = 0;
    for (const char* p = code + 1; *p; ++p) {
      if (*p < '0' || *p > '9') return 0;
      n = n * 10 + (*p - '0');
    }
    return n >= 1 && n <= 24 ? 111 + n : 0;
  }
  for (const Named& n : kByCode) {
    if (std::strcmp(code, n.code) == 0) return n.vk;
  }
  return 0;
}

}  // namespace zk
