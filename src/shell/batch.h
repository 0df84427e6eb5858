// Runs with nobody at the screen: the units started with batch messages and
// graphics open, a graph loaded and drawn, with no menu, script or pacing.
#pragma once

#include <string>

#include "files/picture_export.h"

namespace shell {

struct BatchState {
    // A box was reported while the last picture or animation was drawn (it
    // stopped early or left something out), so what was drawn is incomplete.
    bool drawing_told = false;
};
extern BatchState batch;

void reset_batch_state();

// Starts every unit for a batch run and opens graphics in display_class.
// False with the reason in error when graphics cannot open.
bool start_batch(int display_class, std::string& error);

// Loads the graph file into the document as Load.. does. False with one
// line naming the file and the problem in error, the document untouched.
bool load_named_graph(const std::string& file_name, std::string& error);

// Loads the graph file and draws its picture as "Draw" does (draw_frames with
// animating false). False with the reason in error when the file cannot be
// read or is refused; nothing is drawn then. batch.drawing_told says whether
// a box was reported while drawing.
bool draw_graph_file(const std::string& file_name, std::string& error);

// Loads the graph file and draws its picture as draw_graph_file does, into
// the picture device at the options' size; the device is left open with the
// picture for files::end_picture (or cancel_picture). False as
// draw_graph_file, with the device closed.
bool draw_graph_picture(const std::string& file_name, const files::PictureOptions& options, std::string& error);

// Loads the graph file and draws every frame of its animation as "Animate"
// does, without pauses between frames (nobody is there to answer them) and
// without recording to disk. False, with nothing drawn, as draw_graph_file.
bool animate_graph_file(const std::string& file_name, std::string& error);

}  // namespace shell
