// The graph title on the bottom line of the picture.
#pragma once

namespace render {

// Blanks the bottom line and shows the title on it.
void draw_title();

}  // namespace render
