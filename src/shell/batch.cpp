// Batch runs: the program's own start-up and drawing, with every message box
// turned into a line on standard error so that nothing waits for a user.
#include "shell/batch.h"

#include "files/graph_file.h"
#include "platform/graphics.h"
#include "render/frame_loop.h"
#include "shell/startup.h"
#include "shell/units.h"
#include "ui/message_policy.h"

namespace shell {

bool start_batch(int display_class, std::string& error) {
    start_units();
    ui::set_message_policy(ui::MessagePolicy::Batch);
    if (open_graphics(display_class)) return true;
    error = "graphics cannot open: " + platform::grapherrormsg(startup.graphics_result);
    return false;
}

bool draw_graph_file(const std::string& file_name, std::string& error) {
    if (!files::load_graph_file(file_name)) {
        error = file_name + ": cannot load the graph (missing, unreadable or damaged)";
        return false;
    }
    render::draw_frames(false);
    return true;
}

}  // namespace shell
