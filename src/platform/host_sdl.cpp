// The SDL2 backend: a resizable window showing the visual page, scaled by a
// whole factor and corrected to a 4:3 picture, with the mouse cursor drawn
// from the driver's masks when the picture is shown; key and mouse events
// go to the keyboard and mouse units; tones through SDL audio. SDL2 is
// loaded when the window first opens (or a tone first sounds); until then
// the clock and the waits are the host's own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/host_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl_library.h"
#include "platform/window_picture.h"

namespace platform {

namespace {

// The picture is shown at most this often while the program keeps drawing.
constexpr Uint64 PRESENT_INTERVAL_MS = 16;
// How long a poll with nothing new sleeps: a little at first, longer the
// longer the program only polls. Input wakes it at once.
constexpr int IDLE_SLEEP_FIRST_MS = 2;
constexpr int IDLE_SLEEP_MAX_MS = 20;
constexpr Uint64 BUSY_QUIET_MS = 50;
constexpr int AUDIO_RATE = 22050;

// Milliseconds on the host's steady clock since its first reading.
std::uint64_t ticks_ms() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Audio {
    SDL_AudioDeviceID device = 0;
    bool tried = false;
    std::atomic<int> hz{0};
    double phase = 0.0;  // touched by the audio thread only
};

void square_wave(void* user, Uint8* stream, int length) {
    auto* audio = static_cast<Audio*>(user);
    auto* samples = reinterpret_cast<Sint16*>(stream);
    int hz = audio->hz.load();
    for (int i = 0; i < length / 2; ++i) {
        if (hz <= 0) {
            samples[i] = 0;
            continue;
        }
        audio->phase += static_cast<double>(hz) / AUDIO_RATE;
        if (audio->phase >= 1.0) audio->phase -= 1.0;
        samples[i] = audio->phase < 0.5 ? 3000 : -3000;
    }
}

struct SdlBackend final : HostBackend {
    const SdlLibrary* api = nullptr;  // loaded with the first window or tone
    bool library_missing_said = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the window's pixels, as SDL last handed them out
    int width = 0, height = 0;  // framebuffer pixels
    WindowRect picture;          // where the picture stands in the window's pixels
    WindowPicture copy;          // what the window shows
    int surface_width = 0, surface_height = 0;  // the window's pixels the copy was drawn into
    std::uint64_t shown_generation = ~0ULL;
    std::uint64_t shown_cursor = ~0ULL;
    std::uint64_t polled_generation = ~0ULL;
    bool expose = true;
    bool shown = false;  // graphics are open and the window is on the screen
    int idle_sleep_ms = IDLE_SLEEP_FIRST_MS;
    std::optional<KeyPress> typed;  // a key waiting for its text event
    Uint64 last_present = 0;   // when the screen last showed the current picture
    Uint64 unshown_since = 0;  // when a poll first found a change not shown yet
    bool unshown = false;
    Uint64 last_drawing = 0;
    std::uint64_t presents = 0;
    Audio audio;

    bool open_display(int width_px, int height_px, std::string& error) override;
    void close_display() override;
    void poll(bool waiting) override;
    void present() override;
    bool shown_picture(int& width, int& height, std::vector<std::uint32_t>& rgb) override;
    bool take_surface();
    bool update_window();
    void destroy();
    std::uint64_t now_ms() override { return ticks_ms(); }
    bool load_library(std::string& error);
    void sleep_ms(int ms) override;
    void tone(int hz) override;
    void warp(int x_px, int y_px) override;
    std::uint64_t pictures_shown() override { return presents; }

    bool create_window(std::string& error);
    bool dirty() const;
    Uint64 picture_due_ms() const;
    void feed_position(int window_x, int window_y);
    void fit_picture(int win_w, int win_h);
    WindowPixels window_pixels() const;
    bool handle(const SDL_Event& event);
    bool drain();
    void key_down(SDL_Keycode sym, Uint16 mod);
    void text_typed(const char* utf8);
    void flush_typed();
    void wait_for_event(int timeout_ms);
};

// The biggest whole multiple of the mode's width whose 4:3 picture fits a
// window of win_w x win_h pixels.
void SdlBackend::fit_picture(int win_w, int win_h) {
    int factor = 1;
    while (width * (factor + 1) <= win_w && width * (factor + 1) * 3 / 4 <= win_h) ++factor;
    int pic_w = width * factor;
    int pic_h = pic_w * 3 / 4;
    if (pic_w > win_w || pic_h > win_h) {  // a window smaller than one picture
        pic_w = std::min(win_w, win_h * 4 / 3);
        pic_h = pic_w * 3 / 4;
    }
    picture = WindowRect{(win_w - pic_w) / 2, (win_h - pic_h) / 2, std::max(pic_w, 1), std::max(pic_h, 1)};
}

// SDL falls back to drivers that show nothing when there is no display; a
// window there would leave the user with a program they cannot see. Only
// when SDL_VIDEODRIVER asks for such a driver is it taken.
bool invisible_driver(const SdlLibrary& api) {
    const char* driver = api.GetCurrentVideoDriver();
    if (driver == nullptr) return true;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked == nullptr || name != asked;
}

// The window's first size: the mode's width (doubled for a 320-wide mode) at 4:3.
int window_width(int width_px) { return width_px < 640 ? 2 * width_px : width_px; }

// SDL2 for the window or a tone. A library that cannot be loaded is said
// once on standard error, with what to do about it, before the start-up's
// own graphics error.
bool SdlBackend::load_library(std::string& error) {
    if (api != nullptr) return true;
    api = sdl_library(error);
    if (api == nullptr && !library_missing_said) {
        library_missing_said = true;
        std::fprintf(stderr, "%s: %s; install the SDL2 runtime (libsdl2-2.0-0) for a window, "
                     "or run with LAYERPLOT_BACKEND=headless\n", program_name(), error.c_str());
    }
    return api != nullptr;
}

bool SdlBackend::create_window(std::string& error) {
    if (!load_library(error)) return false;
    // Ctrl-C and kill end the program as usual; only the close button asks.
    api->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (api->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = api->GetError();
        return false;
    }
    if (invisible_driver(*api)) {
        error = "No display to show a window on";
        api->QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // X11's own framebuffer (shared memory with the server) sends only the
    // rows given; SDL would otherwise draw the whole window through OpenGL
    // at each update, which costs milliseconds a picture where OpenGL is a
    // software rasteriser (no graphics card, Xvfb, a remote display). The
    // environment variable of the same name still decides where it is set.
    if (std::string(api->GetCurrentVideoDriver()) == "x11") api->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int w = window_width(width);
    window = api->CreateWindow(program_name(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, w * 3 / 4,
                              SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        error = api->GetError();
        return false;
    }
    api->ShowCursor(SDL_DISABLE);
    api->StartTextInput();
    return true;
}

bool SdlBackend::open_display(int width_px, int height_px, std::string& error) {
    bool same_size = window != nullptr && width_px == width && height_px == height;
    width = width_px;
    height = height_px;
    mouse_set_screen(width, height);
    if (!same_size) {
        if (window == nullptr && !create_window(error)) {
            destroy();
            return false;
        }
        int w = window_width(width);
        api->SetWindowSize(window, w, w * 3 / 4);
    }
    if (!take_surface()) {
        error = api->GetError();
        destroy();
        return false;
    }
    if (!shown) api->ShowWindow(window);
    shown = true;
    expose = true;
    return true;
}

// Closing graphics only hides the window: a mode change (close, then open
// again) keeps its place on the desktop instead of making a new one.
void SdlBackend::close_display() {
    if (window != nullptr) api->HideWindow(window);
    shown = false;
}

void SdlBackend::destroy() {
    shown = false;
    if (api == nullptr) return;
    if (window != nullptr) api->DestroyWindow(window);
    window = nullptr;
    surface = nullptr;
    if (api->WasInit(SDL_INIT_VIDEO) != 0) api->QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::dirty() const {
    return expose || framebuffer().generation != shown_generation || mouse_cursor().generation != shown_cursor;
}

WindowPixels SdlBackend::window_pixels() const {
    const SDL_PixelFormat& f = *surface->format;
    WindowPixels w;
    w.pixels = static_cast<std::uint8_t*>(surface->pixels);
    w.pitch = surface->pitch;
    w.width = surface->w;
    w.height = surface->h;
    w.bytes_per_pixel = f.BytesPerPixel;
    w.red_shift = f.Rshift;
    w.green_shift = f.Gshift;
    w.blue_shift = f.Bshift;
    w.red_loss = f.Rloss;
    w.green_loss = f.Gloss;
    w.blue_loss = f.Bloss;
    w.alpha_mask = f.Amask;
    return w;
}

// The window's pixels as SDL has them now, with the picture fitted to
// them; a new or resized one is drawn whole at the next update.
bool SdlBackend::take_surface() {
    SDL_Surface* now = api->GetWindowSurface(window);
    if (now == nullptr) return false;
    if (now != surface || now->w != surface_width || now->h != surface_height) window_picture_forget(copy);
    surface = now;
    surface_width = now->w;
    surface_height = now->h;
    fit_picture(surface_width, surface_height);
    return true;
}

// Puts what changed since the last picture into the window's pixels and
// sends those rows to the window. SDL makes the window's pixels anew after
// a resize, so they are asked for each time; false when there are none or
// they could not be sent (the next update then sends the whole window).
bool SdlBackend::update_window() {
    if (!take_surface()) return false;
    if (expose) window_picture_forget(copy);
    const std::vector<WindowRect> changed = window_picture_update(copy, window_pixels(), picture);
    if (changed.empty()) return true;
    std::vector<SDL_Rect> rects;
    for (const WindowRect& r : changed) rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    if (api->UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) == 0) return true;
    window_picture_forget(copy);
    return false;
}

bool SdlBackend::shown_picture(int& out_width, int& out_height, std::vector<std::uint32_t>& rgb) {
    if (!shown) return false;
    present();
    if (surface == nullptr) return false;
    const WindowPixels w = window_pixels();
    out_width = w.width;
    out_height = w.height;
    rgb.resize(static_cast<std::size_t>(w.width) * w.height);
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) rgb[static_cast<std::size_t>(y) * w.width + x] = window_pixel_rgb(w, x, y);
    return true;
}

void SdlBackend::present() {
    if (!shown || !dirty()) return;
    if (!update_window()) return;
    ++presents;
    shown_generation = framebuffer().generation;
    shown_cursor = mouse_cursor().generation;
    expose = false;
    unshown = false;
    last_present = ticks_ms();
}

// A change is shown once it has waited a frame's time, and no sooner than
// a frame after the last picture: a drawing shorter than a frame is shown
// once, whole, when the program waits, and a long one at the display's rate.
Uint64 SdlBackend::picture_due_ms() const { return std::max(last_present, unshown_since) + PRESENT_INTERVAL_MS; }

// The window events after which the window's pixels must be sent again;
// focus, the pointer coming and going and a move leave them as they are.
bool window_needs_picture(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: return true;
        default: return false;
    }
}

int button_bit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// A window position (as SDL reports it) to a framebuffer pixel.
void SdlBackend::feed_position(int window_x, int window_y) {
    int lw = surface_width, lh = surface_height, ww = 0, wh = 0;
    api->GetWindowSize(window, &ww, &wh);
    if (ww > 0 && wh > 0 && lw > 0 && lh > 0) {
        window_x = window_x * lw / ww;
        window_y = window_y * lh / wh;
    }
    mouse_feed_position((window_x - picture.x) * width / picture.w, (window_y - picture.y) * height / picture.h);
}

// True when the event was input for the program.
bool SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: key_down(event.key.keysym.sym, event.key.keysym.mod); return true;
        case SDL_TEXTINPUT: text_typed(event.text.text); return true;
        case SDL_MOUSEMOTION: feed_position(event.motion.x, event.motion.y); return true;
        case SDL_MOUSEBUTTONDOWN:
            feed_position(event.button.x, event.button.y);
            mouse_feed_press(button_bit(event.button.button));
            return true;
        case SDL_MOUSEBUTTONUP:
            feed_position(event.button.x, event.button.y);
            mouse_feed_release(button_bit(event.button.button));
            return true;
        case SDL_MOUSEWHEEL:
            mouse_feed_wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                request_close();
                push_key(KeyPress{27, SCAN_ESC});
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) take_surface();
            if (window_needs_picture(event.window.event)) expose = true;
            return false;
        default: return false;
    }
}

// A key that types a character waits for SDL's text event, which follows it
// at once and says which character the user's layout gives; the scan code
// comes from the key. Other keys go to the keyboard straight away.
void SdlBackend::key_down(SDL_Keycode sym, Uint16 mod) {
    flush_typed();
    std::optional<KeyPress> key = key_from_sdl(sym, mod);
    if (!key) return;
    bool printable = key->ch >= 32 && key->ch < 127 && (mod & (KMOD_CTRL | KMOD_ALT)) == 0;
    if (printable) typed = key;
    else push_key(*key);
}

void SdlBackend::text_typed(const char* utf8) {
    auto first = static_cast<unsigned char>(utf8[0]);
    bool ascii = first >= 32 && first < 127 && utf8[1] == '\0';
    if (!ascii) {  // a character outside ASCII: keep what the key gives
        flush_typed();
        return;
    }
    KeyPress key = typed ? *typed : key_for_char(static_cast<char>(first));
    key.ch = first;
    typed.reset();
    push_key(key);
}

void SdlBackend::flush_typed() {
    if (typed) push_key(*typed);
    typed.reset();
}

bool SdlBackend::drain() {
    bool input = false;
    SDL_Event event;
    while (api->PollEvent(&event) != 0) input = handle(event) || input;
    flush_typed();  // no text event came for it
    return input;
}

void SdlBackend::wait_for_event(int timeout_ms) {
    SDL_Event event;
    if (api->WaitEventTimeout(&event, timeout_ms) != 0) {
        handle(event);
        drain();
    }
}

// Shows the picture when it changed (paced while the program draws, not at
// all while an animation holds its frames, at once when it waits) and sleeps
// briefly when the program only polls.
void SdlBackend::poll(bool waiting) {
    const Framebuffer& fb = framebuffer();
    if (!shown && fb.open) {
        // Graphics opened without asking the host first: open the window now.
        std::string ignored;
        open_display(fb.width, fb.height, ignored);
    }
    if (!shown) {
        if (waiting) pause_ms(20);  // nothing can arrive without a window; do not spin
        return;
    }
    bool input = drain();
    std::uint64_t generation = framebuffer().generation;
    bool drawing = generation != polled_generation;
    polled_generation = generation;
    const bool held = host_holds_pictures();
    if (!unshown && dirty()) {
        unshown = true;
        unshown_since = ticks_ms();
    }
    if (waiting || (!held && unshown && ticks_ms() >= picture_due_ms())) present();
    if (input || drawing) {
        idle_sleep_ms = IDLE_SLEEP_FIRST_MS;
        last_drawing = ticks_ms();
        return;
    }
    // Long work polls between points: sleep only once it has drawn nothing
    // for a while, which means it waits for the user.
    if (host_is_busy() && !waiting && ticks_ms() - last_drawing < BUSY_QUIET_MS) return;
    int timeout = waiting ? IDLE_SLEEP_MAX_MS : idle_sleep_ms;
    if (unshown && !held) {  // a picture is due: wake in time to show it
        const Uint64 now = ticks_ms(), due = picture_due_ms();
        timeout = now >= due ? 1 : std::min<int>(timeout, static_cast<int>(due - now));
    }
    wait_for_event(timeout);
    idle_sleep_ms = std::min(idle_sleep_ms + 1, IDLE_SLEEP_MAX_MS);
}

void SdlBackend::sleep_ms(int ms) {
    Uint64 due = ticks_ms() + static_cast<Uint64>(ms);
    if (!shown) {
        pause_ms(ms);
        return;
    }
    for (Uint64 now = ticks_ms(); now < due; now = ticks_ms()) {
        present();
        wait_for_event(static_cast<int>(std::min<Uint64>(due - now, 20)));
    }
    present();
    last_present = ticks_ms();  // the screen shows the current picture as of now
}

void SdlBackend::tone(int hz) {
    if (!audio.tried) {
        audio.tried = true;
        std::string ignored;  // no library: silence, the delays still pass
        if (load_library(ignored) && api->InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = AUDIO_RATE;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            want.callback = square_wave;
            want.userdata = &audio;
            audio.device = api->OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        }
    }
    audio.hz.store(hz);
    if (audio.device != 0) api->PauseAudioDevice(audio.device, hz > 0 ? 0 : 1);
}

void SdlBackend::warp(int x_px, int y_px) {
    if (!shown || width == 0 || height == 0) return;
    int lw = surface_width, lh = surface_height, ww = 0, wh = 0;
    api->GetWindowSize(window, &ww, &wh);
    int x = picture.x + x_px * picture.w / width + picture.w / width / 2;
    int y = picture.y + y_px * picture.h / height + picture.h / height / 2;
    if (lw > 0 && lh > 0) {
        x = x * ww / lw;
        y = y * wh / lh;
    }
    api->WarpMouseInWindow(window, x, y);
}

SdlBackend sdl;

}  // namespace

HostBackend& sdl_backend() { return sdl; }

}  // namespace platform
