// The command-line forms that make image files without a window:
// --render GRAPH.VXF OUT.png|OUT.svg|OUT.pdf, --animate GRAPH.VXF OUT.gif and
// --play FILE.ANM OUT.gif, with display words, --scale N, --fps N and, for
// pictures, --size WxH, --paper and --line-width N; and --convert IN OUT
// between a graph's binary file and its text form.
#pragma once

#include <string>
#include <vector>

#include "files/picture_export.h"

namespace shell {

enum class FormKind { None, Render, Animate, Play, Convert };

struct CommandForm {
    FormKind kind = FormKind::None;
    std::string input, output;
    int display_class = 3;  // VGA unless a display word says otherwise
    int scale = 0;          // 0: the screen's own pixels; N: the window's 4:3 picture at N
    int fps = 30;           // frames a second of a GIF
    files::PictureOptions picture;  // size, paper and line width of a --render picture
    bool sized = false;             // --size was given
    bool picture_option = false;    // --size, --paper or --line-width was given
};

// True when the form's picture is drawn by the picture device: SVG, PDF, or
// a PNG with --size, --paper or --line-width. Otherwise it is the screen's.
bool uses_picture_device(const CommandForm& form);

// True when one of the forms' words (--render, --animate, --play, --convert, --scale,
// --fps, --size, --paper, --line-width) is among the words: the run is then a command-line form.
bool is_command_form(const std::vector<std::string>& words);

// Reads the words into form; false with the problem in error. The frame rate
// starts as LAYERPLOT_FPS when it is 1 or more.
bool parse_command_form(const std::vector<std::string>& words, CommandForm& form, std::string& error);

// The exit code of a form whose file was written although a message (such as
// "Too complicated") was reported on standard error while drawing: the
// picture is not the whole graph.
inline constexpr int INCOMPLETE_PICTURE = 3;

// Runs the form with the headless backend already current: the output file
// appears only when complete. 0 when it was written and the picture is
// whole; INCOMPLETE_PICTURE when it was written after a message while
// drawing; else 1 (128 + the signal for Ctrl+C or a kill between frames)
// after one line on standard error naming the file and the problem, with
// nothing written.
int run_command_form(const std::vector<std::string>& words, const std::string& program);

// The whole run from the program's start: the headless backend with no
// script, then run_command_form.
int command_form_main(const std::vector<std::string>& words, const std::string& program);

// The usage lines of the forms, for --help.
std::vector<std::string> command_form_usage(const std::string& program);

}  // namespace shell
