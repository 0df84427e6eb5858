// Batch runs: the program's own start-up and drawing, with every message box
// turned into a line on standard error so that nothing waits for a user.
#include "shell/batch.h"

#include "commands/fault_messages.h"
#include "commands/graph_commands.h"
#include "document/graph_document.h"
#include "files/graph_text.h"
#include "platform/graphics.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "shell/units.h"
#include "ui/message_policy.h"

namespace shell {

BatchState batch;

void reset_batch_state() { batch = BatchState{}; }

bool start_batch(int display_class, std::string& error) {
    start_units();
    ui::set_message_policy(ui::MessagePolicy::Batch);
    if (open_graphics(display_class)) return true;
    error = "graphics cannot open: " + platform::grapherrormsg(startup.graphics_result);
    return false;
}

bool load_named_graph(const std::string& file_name, std::string& error) {
    std::string cause;
    const bool loaded = commands::load_graph_file(file_name, &cause);
    commands::tell_expr_faults();
    if (loaded) return true;
    // A refused text's cause names the file and the place; a graph file's does not.
    const bool placed = files::is_graph_text_name(file_name) && !cause.empty();
    error = placed ? cause : file_name + ": cannot load the graph (missing, unreadable or damaged)";
    return false;
}

namespace {

void draw_telling(bool animating) {
    const int before = ui::boxes_reported();
    run_frame_loop(animating);
    batch.drawing_told = ui::boxes_reported() != before;
}

}  // namespace

bool draw_graph_file(const std::string& file_name, std::string& error) {
    batch.drawing_told = false;
    if (!load_named_graph(file_name, error)) return false;
    draw_telling(false);
    return true;
}

bool draw_graph_picture(const std::string& file_name, const files::PictureOptions& options, std::string& error) {
    batch.drawing_told = false;
    if (!load_named_graph(file_name, error)) return false;
    files::begin_picture(options);
    render::projection_setup();
    draw_telling(false);
    return true;
}

bool animate_graph_file(const std::string& file_name, std::string& error) {
    batch.drawing_told = false;
    if (!load_named_graph(file_name, error)) return false;
    document::graph.pause_between_frames = false;
    document::graph.save_frames_to_disk = false;
    draw_telling(true);
    return true;
}

}  // namespace shell
