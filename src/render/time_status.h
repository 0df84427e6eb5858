// The time status line of an animation: the value of t on the bottom line,
// with the free disk space in front while frames are saved.
#pragma once

#include <string>

namespace render {

// The text of the line for the current t and settings.
std::string time_status_text();

// Clears the bottom line and shows the status text there.
void draw_time_status();

}  // namespace render
