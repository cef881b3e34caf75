// Host keys to PC keys: the codes of the PC BIOS keyboard service (INT 16h, function 0), as
// listed in device/keys.h. See sdl_keymap.h for which keys come this way.
#include "device/sdl_keymap.h"

#include <SDL.h>

#include "device/keys.h"

namespace device {

namespace {

// The cursor keys: plain, and with Ctrl where the PC has a code of its own.
std::string cursorKey(SDL_Keycode key, bool ctrl) {
  switch (key) {
    case SDLK_UP: return ctrl ? keys::kCtrlUp : keys::kUp;
    case SDLK_DOWN: return ctrl ? keys::kCtrlDown : keys::kDown;
    case SDLK_LEFT: return ctrl ? keys::kCtrlLeft : keys::kLeft;
    case SDLK_RIGHT: return ctrl ? keys::kCtrlRight : keys::kRight;
    case SDLK_PAGEUP: return ctrl ? keys::kCtrlPgUp : keys::kPgUp;
    case SDLK_PAGEDOWN: return ctrl ? keys::kCtrlPgDn : keys::kPgDn;
    case SDLK_HOME: return keys::kHome;
    case SDLK_END: return keys::kEnd;
    case SDLK_INSERT: return keys::kIns;
    case SDLK_DELETE: return keys::kDel;
    default: return {};
  }
}

// With Num Lock off the keypad is a second cursor block, as on the PC.
SDL_Keycode keypadCursorKey(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_8: return SDLK_UP;
    case SDL_SCANCODE_KP_2: return SDLK_DOWN;
    case SDL_SCANCODE_KP_4: return SDLK_LEFT;
    case SDL_SCANCODE_KP_6: return SDLK_RIGHT;
    case SDL_SCANCODE_KP_9: return SDLK_PAGEUP;
    case SDL_SCANCODE_KP_3: return SDLK_PAGEDOWN;
    case SDL_SCANCODE_KP_7: return SDLK_HOME;
    case SDL_SCANCODE_KP_1: return SDLK_END;
    case SDL_SCANCODE_KP_0: return SDLK_INSERT;
    case SDL_SCANCODE_KP_PERIOD: return SDLK_DELETE;
    default: return SDLK_UNKNOWN;
  }
}

}  // namespace

std::string pcKeyForSdlKey(std::int32_t keycode, int scancode, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool numLock = (modifiers & KMOD_NUM) != 0;

  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keys::kEnter;
    case SDLK_ESCAPE: return keys::kEsc;
    case SDLK_TAB: return keys::kTab;
    case SDLK_BACKSPACE: return keys::kBackspace;
    default: break;
  }
  if (keycode >= SDLK_F1 && keycode <= SDLK_F10) return keys::function(keycode - SDLK_F1 + 1);

  if (std::string key = cursorKey(keycode, ctrl); !key.empty()) return key;
  if (!numLock) {
    if (SDL_Keycode cursor = keypadCursorKey(scancode); cursor != SDLK_UNKNOWN)
      return cursorKey(cursor, ctrl);
  }

  // Ctrl+A .. Ctrl+Z give the control codes 1-26 (the text input sends nothing for them).
  // Ctrl together with Alt is AltGr on some systems and types a character instead.
  if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z)
    return std::string(1, static_cast<char>(keycode - SDLK_a + 1));
  return {};
}

}  // namespace device
