// "Title..": the title in a text box, and the title on the bottom line.
#include "shell/title.h"

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "ui/message_box.h"

namespace shell {

void edit_title() { ui::ask_box(true, document::graph.title, "Enter Title", "", true); }

void draw_title() {
    ui::clear_bottom_line();
    ui::bottom_line(document::graph.title, platform::getmaxy());
}

}  // namespace shell
