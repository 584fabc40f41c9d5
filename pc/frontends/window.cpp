// The window front end: the renderer's picture in an SDL2 window, scaled by
// a whole factor and stretched to the PC monitor's 4:3 (so 200 and 350
// lines fill the height as they did), redrawn when it changes; keys from the
// key and text events (held Shift, Ctrl and Alt in the BIOS shift flags);
// the mouse driver fed from the mouse events over the picture, the pointer
// being the window's own (put where the program puts the driver's).
// Closing the window ends the program as Ctrl-C in a terminal would.
#include "window.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <deque>
#include <string>

#include "../mouse_driver.h"

namespace pc {

namespace {

constexpr int kDrawIntervalMs = 30;
constexpr int kClockPollsToIdle = 3;  // idle polls in a row before a poll waits for the next drawing
constexpr Uint32 kLongestHoldMs = 250;  // a click's press held at most this long for the program to see
constexpr std::uint8_t kShiftRight = 0x01, kShiftLeft = 0x02, kCtrl = 0x04, kAlt = 0x08, kScrollLock = 0x10,
                       kNumLock = 0x20, kCapsLock = 0x40;

// The name of a key of the key script for an SDL key with its modifiers;
// empty for keys that arrive as text.
std::string KeyName(SDL_Keycode key, Uint16 mods) {
  bool shift = mods & KMOD_SHIFT, ctrl = mods & KMOD_CTRL, alt = mods & KMOD_ALT;
  std::string base;
  if (key >= SDLK_F1 && key <= SDLK_F10) base = "F" + std::to_string(key - SDLK_F1 + 1);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      base = "Enter";
      break;
    case SDLK_ESCAPE:
      base = "Esc";
      break;
    case SDLK_TAB:
      base = "Tab";
      break;
    case SDLK_BACKSPACE:
      base = "Backspace";
      break;
    case SDLK_UP:
      base = "Up";
      break;
    case SDLK_DOWN:
      base = "Down";
      break;
    case SDLK_LEFT:
      base = "Left";
      break;
    case SDLK_RIGHT:
      base = "Right";
      break;
    case SDLK_HOME:
      base = "Home";
      break;
    case SDLK_END:
      base = "End";
      break;
    case SDLK_PAGEUP:
      base = "PgUp";
      break;
    case SDLK_PAGEDOWN:
      base = "PgDn";
      break;
    case SDLK_INSERT:
      base = "Ins";
      break;
    case SDLK_DELETE:
      base = "Del";
      break;
    default:
      break;
  }
  if (base.empty() && (ctrl || alt)) {
    // Ctrl and Alt with a letter or digit of the key's Latin label.
    if (key >= SDLK_a && key <= SDLK_z)
      base = std::string(1, char('A' + (key - SDLK_a)));
    else if (alt && key >= SDLK_0 && key <= SDLK_9)
      base = std::string(1, char('0' + (key - SDLK_0)));
    else
      return "";
    return (ctrl ? "Ctrl-" : "Alt-") + base;
  }
  if (base.empty()) return "";
  if (ctrl) return "Ctrl-" + base;
  if (alt) return "Alt-" + base;
  if (shift && (base == "Tab" || base[0] == 'F')) return "Shift-" + base;
  return base;
}

std::uint8_t ShiftFlags(Uint16 mods) {
  std::uint8_t f = 0;
  if (mods & KMOD_RSHIFT) f |= kShiftRight;
  if (mods & KMOD_LSHIFT) f |= kShiftLeft;
  if (mods & KMOD_CTRL) f |= kCtrl;
  if (mods & KMOD_ALT) f |= kAlt;
  if (mods & KMOD_SCROLL) f |= kScrollLock;
  if (mods & KMOD_NUM) f |= kNumLock;
  if (mods & KMOD_CAPS) f |= kCapsLock;
  return f;
}

class WindowFrontend : public Frontend {
 public:
  explicit WindowFrontend(const WindowHost& host) : host_(host) {}
  ~WindowFrontend() override { CloseWindow(); }

  bool Open(const std::string& title, std::string& error) {
    // SIGINT and SIGTERM keep their usual meaning; SDL would turn them into a close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = std::string("PC_FRONTEND=window: no window can be shown: ") + SDL_GetError();
      return false;
    }
    // Drivers that draw where nobody sees it do not count as a window.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver.empty()) {
      error = "PC_FRONTEND=window: no display to show a window on (DISPLAY or WAYLAND_DISPLAY is not set)";
      SDL_Quit();
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                               SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!window_ || !renderer_) {
      error = std::string("PC_FRONTEND=window: no window can be shown: ") + SDL_GetError();
      CloseWindow();
      return false;
    }
    SDL_StartTextInput();
    return true;
  }

  // A program that does nothing but poll would keep a core busy: a poll
  // that follows an empty one within a millisecond waits that millisecond
  // for the window's events. When between such polls the program again and
  // again only read the time of day and the mouse, and the mouse had not
  // changed for it (a field waiting for a key, a choice frame that reads
  // the mouse between its key polls), a poll waits for the window's events
  // until the next drawing is due. An event ends either wait at once.
  void Poll(Machine& m) override {
    const Uint32 now = SDL_GetTicks();
    if (now - last_draw_ >= Uint32(kDrawIntervalMs)) Draw(m);
    std::uint64_t timeReads = 0, otherCalls = 0;
    host_.service_counts(m, timeReads, otherCalls);
    const std::uint32_t mouseReads = host_.mouse_button_reads(m);
    const bool spinning = polled_empty_ && now - last_empty_poll_ < 1;
    // Reads of the mouse are service calls too; any other call (a placed
    // pointer, a drawing) is work.
    const bool onlyReads = otherCalls - calls_at_poll_ == std::uint64_t(mouseReads - mouse_reads_at_poll_);
    const bool mouseUnchanged = mouse_feeds_ == mouse_feeds_at_poll_ && !release_pending_;
    const bool readSome = timeReads != time_reads_at_poll_ || otherCalls != calls_at_poll_;
    const bool idle = onlyReads && mouseUnchanged && readSome;
    clock_polls_ = spinning && idle ? clock_polls_ + 1 : 0;
    int wait = spinning ? 1 : 0;
    if (clock_polls_ >= kClockPollsToIdle) {
      const Uint32 since = SDL_GetTicks() - last_draw_;
      wait = since < Uint32(kDrawIntervalMs) ? int(Uint32(kDrawIntervalMs) - since) : 1;
    }
    Pump(m, wait);
    host_.service_counts(m, time_reads_at_poll_, calls_at_poll_);
    mouse_reads_at_poll_ = host_.mouse_button_reads(m);
    mouse_feeds_at_poll_ = mouse_feeds_;
    polled_empty_ = !host_.key_waiting(m);
    if (polled_empty_) last_empty_poll_ = SDL_GetTicks();
  }

  void WaitKey(Machine& m) override {
    Draw(m);
    Pump(m, 0);
    while (!host_.key_waiting(m)) {
      Pump(m, kDrawIntervalMs);
      Draw(m);
    }
  }

  void Sleep(Machine& m, std::uint32_t ms) override {
    Draw(m);
    Uint32 until = SDL_GetTicks() + ms;
    while (SDL_GetTicks() < until) {
      Pump(m, int(std::min<Uint32>(until - SDL_GetTicks(), kDrawIntervalMs)));
      Draw(m);
    }
  }

  void Close(Machine& m, int) override {
    Draw(m);
    CloseWindow();
  }

 private:
  void CloseWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr, renderer_ = nullptr, window_ = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
  }

  // The picture into the window: the largest whole factor that fits, the
  // height stretched to three quarters of the width, centred.
  void Draw(Machine& m) {
    if (!renderer_) return;
    last_draw_ = SDL_GetTicks();
    Picture p = host_.render_screen(m);
    if (p.width == 0 || p.height == 0) return;
    if (!texture_ || p.width != texture_width_ || p.height != texture_height_) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
      texture_width_ = p.width, texture_height_ = p.height;
      changed_ = true;
      int scale = p.width < 400 ? 2 : 1;
      SDL_SetWindowSize(window_, p.width * scale, p.width * scale * 3 / 4);
    }
    if (!texture_) return;
    if (!changed_ && p.pixels == shown_.pixels && p.palette == shown_.palette) return;
    changed_ = false;
    std::vector<std::uint8_t> rgb(std::size_t(p.width) * std::size_t(p.height) * 3);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
      const Rgb& c = p.palette[p.pixels[i]];
      rgb[i * 3] = c.r, rgb[i * 3 + 1] = c.g, rgb[i * 3 + 2] = c.b;
    }
    SDL_UpdateTexture(texture_, nullptr, rgb.data(), p.width * 3);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Rect to = ShownArea(p.width, w, h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
    shown_ = std::move(p);
  }

  static SDL_Rect ShownArea(int pictureWidth, int windowWidth, int windowHeight) {
    int scale = 1;
    while (pictureWidth * (scale + 1) <= windowWidth && pictureWidth * (scale + 1) * 3 / 4 <= windowHeight)
      ++scale;
    int w = pictureWidth * scale, h = w * 3 / 4;
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
  }

  // Where the picture stands: the window's size in its points and in drawn
  // pixels, and the picture's place in drawn pixels; false before a picture.
  struct Placement {
    int width, height, outWidth, outHeight;
    SDL_Rect to;
  };
  bool Place(Placement& p) {
    if (!renderer_ || shown_.width == 0 || shown_.height == 0) return false;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    SDL_GetRendererOutputSize(renderer_, &p.outWidth, &p.outHeight);
    p.to = ShownArea(shown_.width, p.outWidth, p.outHeight);
    return p.width > 0 && p.height > 0 && p.outWidth > 0 && p.outHeight > 0 && p.to.w > 0 && p.to.h > 0;
  }

  // The window's point (x, y) as a pixel of the shown picture; points
  // outside it (the black margins, beyond the window) count as its edge.
  void MoveMouse(Machine& m, int x, int y) {
    Placement p;
    if (!Place(p)) return;
    x = std::clamp(x * p.outWidth / p.width - p.to.x, 0, p.to.w - 1);
    y = std::clamp(y * p.outHeight / p.height - p.to.y, 0, p.to.h - 1);
    host_.move_mouse(m, x * shown_.width / p.to.w, y * shown_.height / p.to.h, shown_.width, shown_.height);
    ++mouse_feeds_;
  }

  // The program put the driver's pointer somewhere (on a menu's item, back
  // to the point it measures moves from): the window's pointer goes there
  // too, while it is over the window, so that the next move starts from it.
  // Moves still queued from before are stale and dropped.
  void FollowProgramsPointer(Machine& m) {
    std::uint32_t placements = 0;
    int x = 0, y = 0;
    if (!host_.mouse_placed(m, placements, x, y) || placements == placements_seen_) return;
    placements_seen_ = placements;
    Placement p;
    if (SDL_GetMouseFocus() != window_ || !Place(p)) return;
    int px = 0, py = 0;
    host_.pixel_of_mouse_point(m, x, y, shown_.width, shown_.height, px, py);
    int outX = p.to.x + (2 * px + 1) * p.to.w / (2 * shown_.width);
    int outY = p.to.y + (2 * py + 1) * p.to.h / (2 * shown_.height);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    SDL_WarpMouseInWindow(window_, outX * p.width / p.outWidth, outY * p.height / p.outHeight);
  }

  // A press is held for the program to see: a click quicker than its look
  // at the buttons (a tap on a touchpad) lets go only once it has looked,
  // or after a while when it does not look.
  void SetButton(Machine& m, Uint8 sdlButton, bool down) {
    std::uint16_t bit = sdlButton == SDL_BUTTON_LEFT     ? kMouseLeft
                        : sdlButton == SDL_BUTTON_RIGHT  ? kMouseRight
                        : sdlButton == SDL_BUTTON_MIDDLE ? kMouseMiddle
                                                         : 0;
    if (!bit) return;
    if (down) {
      buttons_ |= bit;
      release_pending_ &= std::uint16_t(~bit);
      reads_at_press_ = host_.mouse_button_reads(m);
      pressed_at_ = SDL_GetTicks();
    } else {
      release_pending_ |= bit;
      if (!ReleaseSeenPresses(m)) return;
    }
    host_.set_mouse_buttons(m, buttons_);
    ++mouse_feeds_;
  }

  // Lets go of the buttons released once the program has seen them held;
  // true when it did.
  bool ReleaseSeenPresses(Machine& m) {
    if (!release_pending_) return false;
    if (host_.mouse_button_reads(m) == reads_at_press_ && SDL_GetTicks() - pressed_at_ < kLongestHoldMs)
      return false;
    buttons_ &= std::uint16_t(~release_pending_);
    release_pending_ = 0;
    return true;
  }

  void Push(Machine& m, std::uint16_t key) {
    typed_.push_back(key);
    while (!typed_.empty() && host_.push_key(m, typed_.front())) typed_.pop_front();
  }

  // Takes the window's events within `timeoutMs`; keys reach the buffer.
  void Pump(Machine& m, int timeoutMs) {
    FollowProgramsPointer(m);
    if (ReleaseSeenPresses(m)) host_.set_mouse_buttons(m, buttons_), ++mouse_feeds_;
    SDL_Event e;
    bool any = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
    while (any) {
      Handle(m, e);
      any = SDL_PollEvent(&e) != 0;
    }
    while (!typed_.empty() && host_.push_key(m, typed_.front())) typed_.pop_front();
  }

  void Handle(Machine& m, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        CloseWindow();
        std::raise(SIGINT);
        break;
      case SDL_KEYUP:
        host_.set_shift_flags(m, ShiftFlags(e.key.keysym.mod));
        break;
      case SDL_KEYDOWN: {
        // The shift state as it was at this key, for the key that follows as text.
        host_.set_shift_flags(m, ShiftFlags(e.key.keysym.mod));
        std::string name = KeyName(e.key.keysym.sym, e.key.keysym.mod);
        if (name.empty()) break;
        if (auto word = host_.key_word_of_name(name)) Push(m, *word);
        // Ctrl and Alt combinations may come as text too: that text is not a key.
        skip_text_ = (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
        break;
      }
      case SDL_TEXTINPUT: {
        if (skip_text_) {
          skip_text_ = false;
          break;
        }
        for (char c : host_.from_utf8(e.text.text)) Push(m, host_.key_word_of_char(std::uint8_t(c)));
        break;
      }
      case SDL_MOUSEMOTION:
        MoveMouse(m, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        MoveMouse(m, e.button.x, e.button.y);
        SetButton(m, e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_WINDOWEVENT:
        changed_ = true;  // shown again, resized: drawn anew
        Draw(m);
        break;
      default:
        break;
    }
  }

  const WindowHost& host_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  Uint32 last_draw_ = 0;
  bool polled_empty_ = false;  // the last poll found no key
  Uint32 last_empty_poll_ = 0;
  int clock_polls_ = 0;
  std::uint64_t time_reads_at_poll_ = 0, calls_at_poll_ = 0;
  std::uint32_t mouse_reads_at_poll_ = 0;
  std::uint64_t mouse_feeds_ = 0, mouse_feeds_at_poll_ = 0;  // changes of the driver's position or buttons
  bool skip_text_ = false;
  std::uint16_t buttons_ = 0;
  std::uint32_t placements_seen_ = 0;
  std::uint16_t release_pending_ = 0;
  std::uint32_t reads_at_press_ = 0;
  Uint32 pressed_at_ = 0;
  bool changed_ = true;
  Picture shown_;
  std::deque<std::uint16_t> typed_;
};

}  // namespace

}  // namespace pc

extern "C" pc::Frontend* pc_OpenWindowFrontend(const pc::WindowHost& host, const std::string& title,
                                               std::string& error) {
  auto window = std::make_unique<pc::WindowFrontend>(host);
  if (!window->Open(title, error)) return nullptr;
  return window.release();
}
