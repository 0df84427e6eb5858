// The SDL2 library, loaded when the window backend first needs it: the
// programs are not linked against it, so headless and command-line runs
// never load it. SDL's headers give the types; every call goes through a
// table of the library's functions, looked up by name.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// The functions the window backend and the window probe call, in the
// table's order.
#define LAYERPLOT_SDL_FUNCTIONS(X)                                                                      \
    X(CreateWindow) X(DestroyWindow) X(GetCurrentVideoDriver) X(GetError) X(GetWindowSize)              \
    X(GetWindowSurface) X(HideWindow) X(InitSubSystem) X(OpenAudioDevice) X(PauseAudioDevice)           \
    X(PollEvent) X(PushEvent) X(QuitSubSystem) X(SetHint) X(SetWindowSize) X(ShowCursor) X(ShowWindow)  \
    X(StartTextInput) X(UpdateWindowSurfaceRects) X(WaitEventTimeout) X(WarpMouseInWindow) X(WasInit)

struct SdlLibrary {
#define LAYERPLOT_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    LAYERPLOT_SDL_FUNCTIONS(LAYERPLOT_SDL_POINTER)
#undef LAYERPLOT_SDL_POINTER
};

// The shared object's name: the one the SDL2 runtime package installs.
inline constexpr const char* SDL_LIBRARY_NAME = "libSDL2-2.0.so.0";

// Loads the shared object of that name and looks up every function of the
// table; nullptr, with the loader's reason in error, when it is missing or
// lacks a function. The library stays loaded for the rest of the process.
const SdlLibrary* load_sdl_library(const char* name, std::string& error);

// SDL2 itself, loaded at the first call (a failure is remembered, with its
// reason, and not tried again).
const SdlLibrary* sdl_library(std::string& error);

}  // namespace platform
