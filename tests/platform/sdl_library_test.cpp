// The lazy binding of SDL2: every function of the table found in the
// runtime library, and the reasons given for a missing library or one that
// lacks a function.
#include "platform/sdl_library.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlLibrary, TheRuntimeLibraryGivesEveryFunctionOfTheTable) {
    std::string error;
    const platform::SdlLibrary* sdl = platform::load_sdl_library(platform::SDL_LIBRARY_NAME, error);
    ASSERT_NE(sdl, nullptr) << error;
#define LAYERPLOT_SDL_CHECK(name) EXPECT_NE(sdl->name, nullptr) << #name;
    LAYERPLOT_SDL_FUNCTIONS(LAYERPLOT_SDL_CHECK)
#undef LAYERPLOT_SDL_CHECK
}

TEST(SdlLibrary, AMissingLibraryIsNamedWithTheLoadersReason) {
    std::string error;
    EXPECT_EQ(platform::load_sdl_library("libSDL2-absent.so.0", error), nullptr);
    EXPECT_EQ(error.rfind("Cannot load libSDL2-absent.so.0: ", 0), 0u) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(SdlLibrary, ALibraryWithoutTheFunctionsIsRefused) {
    std::string error;
    EXPECT_EQ(platform::load_sdl_library("libz.so.1", error), nullptr);
    EXPECT_EQ(error, "The SDL2 library has no SDL_CreateWindow");
}

}  // namespace
