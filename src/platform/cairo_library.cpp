// The lazy binding of cairo: dlopen of the runtime library and dlsym of each
// function of the table.
#include "platform/cairo_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

struct CairoLibraryState {
    bool tried = false;
    const CairoLibrary* library = nullptr;
    std::string error;
};
CairoLibraryState loaded;

template <typename Function>
bool look_up(void* handle, const char* name, Function& slot, std::string& error) {
    slot = reinterpret_cast<Function>(dlsym(handle, name));
    if (slot == nullptr) error = std::string("The cairo library has no ") + name;
    return slot != nullptr;
}

const CairoLibrary* load(std::string& error) {
#if defined(__EMSCRIPTEN__)
    // A browser has no shared libraries to load; its dlopen ends the program.
    error = std::string("Cannot load ") + CAIRO_LIBRARY_NAME + ": no shared libraries in a browser";
    return nullptr;
#else
    void* handle = dlopen(CAIRO_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = std::string("Cannot load ") + CAIRO_LIBRARY_NAME + ": " + (reason != nullptr ? reason : "not found");
        return nullptr;
    }
    static CairoLibrary table;
    CairoLibrary found;
    bool complete = true;
#define LAYERPLOT_CAIRO_LOOK_UP(fn) complete = complete && look_up(handle, "cairo_" #fn, found.fn, error);
    LAYERPLOT_CAIRO_FUNCTIONS(LAYERPLOT_CAIRO_LOOK_UP)
#undef LAYERPLOT_CAIRO_LOOK_UP
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    table = found;
    return &table;
#endif
}

}  // namespace

const CairoLibrary* cairo_library(std::string& error) {
    if (!loaded.tried) {
        loaded.tried = true;
        loaded.library = load(loaded.error);
    }
    if (loaded.library == nullptr) error = loaded.error;
    return loaded.library;
}

}  // namespace platform
