// The windowed front end: an SDL window with a vsynced renderer (software when there is no GPU or no
// accelerated one opens), the platform's events turned into engine input, and frames paced by a
// FramePacer.
#include "engine/platform/sdl/SdlFrontEnd.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/LibraryMessages.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"
#include "engine/harness/Application.h"
#include "engine/harness/FrontEnd.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/InBrowser.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkippingBackend.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr const char* kUserMappingsFile = "gamecontrollerdb.txt";

Key KeyFromScancode(SDL_Scancode code) {
  // Letters, digits, function keys and keypad digits come in runs in both enumerations.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::kA) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::k1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::kF1) + (code - SDL_SCANCODE_F1));
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return static_cast<Key>(static_cast<int>(Key::kKeypad1) + (code - SDL_SCANCODE_KP_1));
  switch (code) {
    case SDL_SCANCODE_LEFT:
      return Key::kLeft;
    case SDL_SCANCODE_RIGHT:
      return Key::kRight;
    case SDL_SCANCODE_UP:
      return Key::kUp;
    case SDL_SCANCODE_DOWN:
      return Key::kDown;
    case SDL_SCANCODE_0:
      return Key::k0;
    case SDL_SCANCODE_KP_0:
      return Key::kKeypad0;
    case SDL_SCANCODE_SPACE:
      return Key::kSpace;
    case SDL_SCANCODE_ESCAPE:
      return Key::kEscape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::kReturn;
    case SDL_SCANCODE_BACKSPACE:
      return Key::kBackspace;
    case SDL_SCANCODE_TAB:
      return Key::kTab;
    case SDL_SCANCODE_LSHIFT:
      return Key::kLeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::kRightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::kLeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return Key::kRightCtrl;
    case SDL_SCANCODE_LALT:
      return Key::kLeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::kRightAlt;
    case SDL_SCANCODE_INSERT:
      return Key::kInsert;
    case SDL_SCANCODE_DELETE:
      return Key::kDelete;
    case SDL_SCANCODE_HOME:
      return Key::kHome;
    case SDL_SCANCODE_END:
      return Key::kEnd;
    case SDL_SCANCODE_PAGEUP:
      return Key::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::kPageDown;
    case SDL_SCANCODE_MINUS:
      return Key::kMinus;
    case SDL_SCANCODE_EQUALS:
      return Key::kEquals;
    case SDL_SCANCODE_LEFTBRACKET:
      return Key::kLeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return Key::kRightBracket;
    case SDL_SCANCODE_BACKSLASH:
      return Key::kBackslash;
    case SDL_SCANCODE_SEMICOLON:
      return Key::kSemicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return Key::kApostrophe;
    case SDL_SCANCODE_GRAVE:
      return Key::kGrave;
    case SDL_SCANCODE_COMMA:
      return Key::kComma;
    case SDL_SCANCODE_PERIOD:
      return Key::kPeriod;
    case SDL_SCANCODE_SLASH:
      return Key::kSlash;
    default:
      return Key::kUnknown;
  }
}

int PadButtonFrom(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return static_cast<int>(PadButton::kSouth);
    case SDL_CONTROLLER_BUTTON_B:
      return static_cast<int>(PadButton::kEast);
    case SDL_CONTROLLER_BUTTON_X:
      return static_cast<int>(PadButton::kWest);
    case SDL_CONTROLLER_BUTTON_Y:
      return static_cast<int>(PadButton::kNorth);
    case SDL_CONTROLLER_BUTTON_START:
      return static_cast<int>(PadButton::kStart);
    case SDL_CONTROLLER_BUTTON_BACK:
      return static_cast<int>(PadButton::kBack);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return static_cast<int>(PadButton::kDpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return static_cast<int>(PadButton::kDpadRight);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return static_cast<int>(PadButton::kDpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return static_cast<int>(PadButton::kDpadDown);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return static_cast<int>(PadButton::kLeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return static_cast<int>(PadButton::kRightShoulder);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return static_cast<int>(PadButton::kLeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return static_cast<int>(PadButton::kRightStick);
    default:
      return -1;
  }
}

// The display's refresh rate in Hz, 0 when it reports none.
int RefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
}

std::string JoystickGuid(int device_index) {
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_index), guid, sizeof guid);
  return guid;
}

class SdlFrontEnd final : public FrontEnd {
 public:
  SdlFrontEnd(Runtime& runtime, SDL_Window* window, SkippingBackend& backend, bool vsync, bool with_pads)
      : runtime_(runtime),
        window_(window),
        backend_(backend),
        pacer_(vsync, RefreshRate(window)),
        with_pads_(with_pads) {
    UpdateScreenSize();
    // Devices present at start: their added events may have gone before the mappings were loaded.
    if (with_pads_)
      for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i))
          OpenPad(i);
        else
          ReportUnknownJoystick(i);
      }
  }

  ~SdlFrontEnd() override {
    for (auto& pad : pads_) SDL_GameControllerClose(pad.controller);
    SDL_DestroyWindow(window_);
    if (with_pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  float BeginFrame() override {
    // A minimised window may present without waiting for the display.
    const bool hidden = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    const float dt = pacer_.BeginFrame(hidden || backend_.SkippedLastPresent());
    if (!first_frame_ && after_first_frame_) {
      after_first_frame_();
      after_first_frame_ = nullptr;
    }
    first_frame_ = false;
    PumpEvents();
    UpdateTextInput();
    return dt;
  }

  void SetFullscreen(bool fullscreen) override {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Warning(std::string("cannot switch the window ") +
                   (fullscreen ? "to full screen: " : "to a window: ") + SDL_GetError());
      return;
    }
    UpdateScreenSize();
    backend_.ForceRedraw();
  }

  bool IsFullscreen() const override {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
  }

  void SetFrameRate(int per_second) override { pacer_.SetFrameRate(per_second); }

  /// Work that the first frame shown should not wait for, done as the second frame begins.
  void AfterFirstFrame(std::function<void()> work) { after_first_frame_ = std::move(work); }

  /// The pacer the presenter asks, just before each present, to wait for the frame's turn.
  FramePacer& Pacer() { return pacer_; }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::array<bool, static_cast<size_t>(PadButton::kCount)> buttons{};
    float stick_x = 0;
  };

  void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    Screen::Set(w, h);
    int points_w = 0, points_h = 0;
    SDL_GetWindowSize(window_, &points_w, &points_h);
    // Mouse coordinates come in window points; the engine's pointers are in drawable pixels.
    point_scale_ = {points_w > 0 ? static_cast<float>(w) / points_w : 1.0f,
                    points_h > 0 ? static_cast<float>(h) / points_h : 1.0f};
  }

  void PumpEvents() {
    Input& input = runtime_.GetInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          runtime_.RequestQuit();
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (e.type == SDL_KEYDOWN && (e.key.keysym.mod & KMOD_CTRL) && EditShortcut(e.key.keysym.sym))
            break;
          if (e.key.repeat) break;
          if (Key key = KeyFromScancode(e.key.keysym.scancode); key != Key::kUnknown)
            input.SetKey(key, e.type == SDL_KEYDOWN);
          break;
        case SDL_CONTROLLERDEVICEADDED:
          OpenPad(e.cdevice.which);
          break;
        case SDL_JOYDEVICEADDED:
          if (with_pads_ && !SDL_IsGameController(e.jdevice.which)) ReportUnknownJoystick(e.jdevice.which);
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          ClosePad(e.cdevice.which);
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          if (Pad* pad = FindPad(e.cbutton.which))
            if (const int b = PadButtonFrom(e.cbutton.button); b >= 0) {
              pad->buttons[b] = e.type == SDL_CONTROLLERBUTTONDOWN;
              ApplyPads();
            }
          break;
        case SDL_CONTROLLERAXISMOTION:
          if (Pad* pad = FindPad(e.caxis.which); pad && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            pad->stick_x = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
            ApplyPads();
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Touches also arrive as synthetic mouse events; the finger events below carry them.
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          if (e.button.button == SDL_BUTTON_RIGHT) {
            input.SetKey(Key::kMouseRight, e.type == SDL_MOUSEBUTTONDOWN);
            break;
          }
          if (e.button.button != SDL_BUTTON_LEFT) break;
          mouse_down_ = e.type == SDL_MOUSEBUTTONDOWN;
          input.QueuePointer({0, mouse_down_ ? PointerPhase::kDown : PointerPhase::kUp,
                              MousePixels(e.button.x, e.button.y)});
          break;
        case SDL_MOUSEWHEEL: {
          int x = 0, y = 0;
          SDL_GetMouseState(&x, &y);
          input.QueueWheel({MousePixels(x, y), e.wheel.preciseY});
          break;
        }
        case SDL_TEXTINPUT:
          input.QueueText(e.text.text);
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
          input.QueuePointer({0, PointerPhase::kMove, MousePixels(e.motion.x, e.motion.y)});
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
          Finger(e.tfinger);
          break;
        case SDL_WINDOWEVENT:
          // The page reports its visibility as focus itself (web::InstallPage); SDL's own window focus
          // events would report it twice, and on every tap outside the canvas.
          if (!kInBrowser && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                              e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
            const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (focused != focused_) {
              focused_ = focused;
              runtime_.SetFocus(focused);
            }
          } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdateScreenSize();
            backend_.ForceRedraw();
          } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED) {
            backend_.ForceRedraw();  // the picture on the screen may be gone
          }
          break;
        default:
          break;
      }
    }
  }

  // Ctrl+A and Ctrl+C in text fields (the developer screen's log is meant to be copied out).
  bool EditShortcut(SDL_Keycode key) {
    UiSystem* ui = runtime_.GetSystem<UiSystem>();
    if (!ui || !ui->FocusedField()) return false;
    if (key == SDLK_a)
      ui->SelectAll();
    else if (key == SDLK_c)
      ui->Copy();
    else
      return false;
    return true;
  }

  void UpdateTextInput() {
    UiSystem* ui = runtime_.GetSystem<UiSystem>();
    if (!ui) return;
    if (!clipboard_set_) {
      ui->SetClipboardSink([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
      clipboard_set_ = true;
    }
    const bool wants = ui->WantsTextInput();
    if (wants == text_input_) return;
    text_input_ = wants;
    if (wants)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

  Vec2 MousePixels(int x, int y) const { return {x * point_scale_.x, y * point_scale_.y}; }

  void Finger(const SDL_TouchFingerEvent& f) {
    // Fingers get pointer ids from 1 up (0 is the mouse), the lowest free one while a finger is down.
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&f](const auto& p) { return p.first == f.fingerId; });
    int id = 0;
    if (it != fingers_.end()) {
      id = it->second;
    } else {
      if (f.type != SDL_FINGERDOWN) return;
      for (id = 1;
           std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& p) { return p.second == id; });
           ++id) {
      }
      fingers_.emplace_back(f.fingerId, id);
    }
    const PointerPhase phase = f.type == SDL_FINGERDOWN ? PointerPhase::kDown
                               : f.type == SDL_FINGERUP ? PointerPhase::kUp
                                                        : PointerPhase::kMove;
    // Touch positions are fractions of the window.
    runtime_.GetInput().QueuePointer({id, phase, {f.x * Screen::Width(), f.y * Screen::Height()}});
    if (phase == PointerPhase::kUp) std::erase_if(fingers_, [id](const auto& p) { return p.second == id; });
  }

  void OpenPad(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (FindPad(id)) {
      SDL_GameControllerClose(controller);
      return;
    }
    pads_.push_back(Pad{controller, id, {}, 0});
    Log::Info(std::string("gamepad connected: ") +
              (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed"));
  }

  // A joystick SDL has no game-controller mapping for cannot be read as a pad; the player is told how
  // to add one (a line in gamecontrollerdb.txt), once per kind of device.
  void ReportUnknownJoystick(int device_index) {
    const std::string guid = JoystickGuid(device_index);
    if (std::find(unknown_guids_.begin(), unknown_guids_.end(), guid) != unknown_guids_.end()) return;
    unknown_guids_.push_back(guid);
    const char* name = SDL_JoystickNameForIndex(device_index);
    UnknownPad pad{name ? name : "unnamed", guid};
    Log::Warning("joystick '" + pad.name + "' (GUID " + guid +
                 ") is not a known game controller; add a mapping line for it to gamecontrollerdb.txt in the "
                 "data directory");
    runtime_.GetInput().ReportUnknownPad(std::move(pad));
  }

  void ClosePad(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    ApplyPads();
    Log::Info("gamepad disconnected");
  }

  Pad* FindPad(SDL_JoystickID id) {
    for (auto& pad : pads_)
      if (pad.id == id) return &pad;
    return nullptr;
  }

  // Every connected pad drives the same input: buttons held on any pad, the stick pushed furthest.
  void ApplyPads() {
    Input& input = runtime_.GetInput();
    for (size_t b = 0; b < static_cast<size_t>(PadButton::kCount); ++b)
      input.SetPadButton(static_cast<PadButton>(b),
                         std::any_of(pads_.begin(), pads_.end(), [b](const Pad& p) { return p.buttons[b]; }));
    float x = 0;
    for (const auto& pad : pads_)
      if (std::abs(pad.stick_x) > std::abs(x)) x = pad.stick_x;
    input.SetPadStickX(x);
  }

  Runtime& runtime_;
  SDL_Window* window_;
  SkippingBackend& backend_;  // owned by the renderer, which the runtime holds as long as the window is open
  FramePacer pacer_;
  bool with_pads_;
  bool first_frame_ = true;
  std::function<void()> after_first_frame_;
  bool focused_ = true;
  bool mouse_down_ = false;
  bool text_input_ = true;  // SDL starts with text input on; the first frame turns it off
  bool clipboard_set_ = false;
  Vec2 point_scale_{1, 1};
  std::vector<Pad> pads_;
  std::vector<std::string> unknown_guids_;  // joysticks already reported
  std::vector<std::pair<SDL_FingerID, int>> fingers_;
};

void SetWindowIcon(SDL_Window* window, Runtime& runtime, const std::string& path) {
  const std::string icon = runtime.GetResources().Locate(path, {".svg", ".png"});
  if (icon.empty()) return;
  SDL_Surface* surface = nullptr;
  if (SDL_RWops* rw = SDL_RWFromFile(icon.c_str(), "rb")) {
    surface = IMG_LoadSizedSVG_RW(rw, 64, 64);
    SDL_RWclose(rw);
  }
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// Without a GPU, OpenGL is Mesa's software rasteriser (llvmpipe): a quarter of a second to start, shaders
// compiled by LLVM, and every frame spread over all cores. SDL's own software renderer draws the same
// frame on one core and starts at once. A GPU shows up as a DRM render node or the NVIDIA driver's
// device; SDL_RENDER_DRIVER, when set, still decides.
bool PreferSoftwareRenderer() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (const char* asked = std::getenv("SDL_RENDER_DRIVER"); asked && *asked) return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
  return !std::filesystem::exists("/dev/nvidia0", ec);
#else
  return false;
#endif
}

// A software renderer draws into the window's own surface (X11 shared memory, Wayland shm), not into
// a texture of an OpenGL context that SDL would otherwise make for it.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The player's own mappings, beside SDL's built-in database. SDL has read SDL_GAMECONTROLLERCONFIG
// (and SDL_GAMECONTROLLERCONFIG_FILE) at initialisation already, and its mappings keep priority over
// these, as SDL orders them.
// Read through the files module, so that a pipe or link in its place is refused, never waited on.
void LoadUserMappings(const std::string& path) {
  constexpr size_t kMaxMappingBytes = 4 << 20;  // SDL's whole database is a tenth of this
  if (!Files().Exists(path)) return;
  const Result<std::vector<uint8_t>> bytes = ReadFile(path, kMaxMappingBytes);
  if (!bytes) {
    Log::Warning("cannot read the gamepad mappings: " + bytes.error());
    return;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  const int added = rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
  if (added < 0)
    Log::Warning("cannot read the gamepad mappings '" + path + "': " + SDL_GetError());
  else
    Log::Info("gamepad mappings: " + std::to_string(added) + " from " + path);
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Unless SDL_VIDEODRIVER picks a driver, only the displays the environment names are tried: SDL
// would otherwise probe Wayland whenever X11 fails, and libwayland complains about XDG_RUNTIME_DIR on
// the console where no compositor can be reached anyway. False, with the reason, when none is named.
bool PickVideoDriver(std::string& error) {
  if (kInBrowser || IsSet("SDL_VIDEODRIVER")) return true;  // the page's one driver draws on its canvas
  const bool wayland = IsSet("WAYLAND_DISPLAY") || IsSet("WAYLAND_SOCKET");
  if (!wayland && !IsSet("DISPLAY")) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return true;
}

}  // namespace

std::unique_ptr<FrontEnd> OpenWindowFrontEnd(Application& app, std::string& error) {
  RouteLibraryMessages();
  if (!PickVideoDriver(error)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; a window nobody can see is an
  // error unless SDL_VIDEODRIVER asked for it (tests run windowed on the dummy driver).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "no display found (SDL could only start its '" + driver + "' video driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  const AppOptions& options = app.Options();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const auto open_window = [&options](Uint32 window_flags) {
    return SDL_CreateWindow(options.game.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.width, options.height, window_flags);
  };
  SDL_Window* window = open_window(flags);
  if (!window) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Renderer* renderer = nullptr;
  if (PreferSoftwareRenderer()) {
    renderer = CreateSoftwareRenderer(window);
    if (renderer) Log::Info("no GPU device: drawing in software");
  }
  if (!renderer)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "): drawing in software");
    // In the page SDL's software frame has the window's size in CSS pixels, and would fill only a
    // corner of a canvas sized in device pixels: without high density the canvas is CSS-sized too, and
    // the browser scales it up.
    if (kInBrowser) {
      SDL_DestroyWindow(window);
      window = open_window(flags & ~SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
      }
    }
    renderer = CreateSoftwareRenderer(window);
  }
  if (!renderer) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  // SDL reports the vsync asked for even where its software renderer cannot wait for the display.
  const bool vsync =
      (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  Log::Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + " video, " +
            (info.name ? info.name : "?") + " renderer" + (vsync ? " with vsync" : ", no vsync"));

  const bool with_pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!with_pads) Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
  if (with_pads) LoadUserMappings(options.data_dir + "/" + kUserMappingsFile);
  auto drawing = std::make_unique<SdlRenderBackend>(renderer);
  // The page's cache folder is in memory and gone with the page: there the cache would only hold heap.
  if (!kInBrowser) drawing->KeepRasters(RasterCache::DefaultDirectory(options.game.name));
  SdlRenderBackend& presenter = *drawing;
  auto backend = std::make_unique<SkippingBackend>(std::move(drawing));
  auto front_end = std::make_unique<SdlFrontEnd>(app.GetRuntime(), window, *backend, vsync, with_pads);
  presenter.WaitBeforePresent([&pacer = front_end->Pacer()] { pacer.BeforePresent(); });
  // Rasterising the icon's SVG is a few milliseconds the first frame need not wait for.
  front_end->AfterFirstFrame([window, &runtime = app.GetRuntime(), icon = options.game.icon] {
    SetWindowIcon(window, runtime, icon);
  });
  Runtime& runtime = app.GetRuntime();
  runtime.AddSystem(std::make_unique<Renderer>(runtime, std::move(backend), true));
  return front_end;
}

}  // namespace engine
