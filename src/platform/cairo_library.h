// The cairo library, loaded when the first picture is painted with it: the
// programs are not linked against it (it brings a score of libraries the
// loader would resolve at every start). cairo's headers give the types;
// every call goes through a table of the library's functions.
#pragma once

#include <cairo.h>

#include <string>

namespace platform {

// The functions the picture writers call, in the table's order.
#define LAYERPLOT_CAIRO_FUNCTIONS(X)                                                                       \
    X(arc) X(close_path) X(create) X(destroy) X(fill) X(fill_preserve) X(image_surface_create) X(line_to) \
    X(move_to) X(new_sub_path) X(paint) X(rectangle)   \
    X(select_font_face) X(set_dash) X(set_font_size) X(set_line_cap) X(set_line_join) X(set_line_width)  \
    X(set_source_rgb) X(show_text) X(status) X(status_to_string) X(stroke) X(surface_destroy)            \
    X(surface_finish) X(surface_status) X(surface_write_to_png_stream) X(text_extents)

struct CairoLibrary {
#define LAYERPLOT_CAIRO_POINTER(name) decltype(&::cairo_##name) name = nullptr;
    LAYERPLOT_CAIRO_FUNCTIONS(LAYERPLOT_CAIRO_POINTER)
#undef LAYERPLOT_CAIRO_POINTER
};

// The shared object the cairo runtime package installs.
inline constexpr const char* CAIRO_LIBRARY_NAME = "libcairo.so.2";

// cairo, loaded at the first call; nullptr with the loader's reason in error
// when it is missing or lacks a function (remembered, not tried again).
const CairoLibrary* cairo_library(std::string& error);

}  // namespace platform
