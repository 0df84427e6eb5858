// The time status line of an animation: the value of t on the bottom line
// (on the line above it when a title takes the bottom line), with the free
// disk space in front while frames are saved.
#pragma once

#include <string>

namespace render {

// The text of the line for the current t and settings.
std::string time_status_text();

// Shows the status text on the bottom line, cleared first; with a title, on
// the line above, so that the title drawn later does not cover it.
void draw_time_status();

}  // namespace render
