// The graph title drawn on the bottom line.
#include "render/title.h"

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "ui/screen_helpers.h"

namespace render {

void draw_title() {
    ui::clear_bottom_line();
    ui::bottom_line(document::graph.title, platform::getmaxy());
}

}  // namespace render
