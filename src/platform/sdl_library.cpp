// The lazy binding of SDL2: dlopen of the runtime library and dlsym of each
// function of the table.
#include "platform/sdl_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

struct SdlLibraryState {
    bool tried = false;
    const SdlLibrary* library = nullptr;
    std::string error;
};
SdlLibraryState loaded;

// Fills slot with the library's function of that name; false when it has none.
template <typename Function>
bool look_up(void* handle, const char* name, Function& slot, std::string& error) {
    slot = reinterpret_cast<Function>(dlsym(handle, name));
    if (slot == nullptr) error = std::string("The SDL2 library has no ") + name;
    return slot != nullptr;
}

}  // namespace

const SdlLibrary* load_sdl_library(const char* name, std::string& error) {
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = std::string("Cannot load ") + name + ": " + (reason != nullptr ? reason : "not found");
        return nullptr;
    }
    static SdlLibrary table;
    SdlLibrary found;
    bool complete = true;
#define LAYERPLOT_SDL_LOOK_UP(fn) complete = complete && look_up(handle, "SDL_" #fn, found.fn, error);
    LAYERPLOT_SDL_FUNCTIONS(LAYERPLOT_SDL_LOOK_UP)
#undef LAYERPLOT_SDL_LOOK_UP
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    table = found;
    return &table;
}

const SdlLibrary* sdl_library(std::string& error) {
    if (!loaded.tried) {
        loaded.tried = true;
        loaded.library = load_sdl_library(SDL_LIBRARY_NAME, loaded.error);
    }
    if (loaded.library == nullptr) error = loaded.error;
    return loaded.library;
}

}  // namespace platform
