// The one set of screen metrics, set by graphics set-up at start.
#include "ui/screen_metrics.h"

namespace ui {

ScreenMetrics screen;

void reset_screen_metrics() { screen = ScreenMetrics{}; }

void report_screen_changed() { screen.menu_redraw_needed = true; }

bool take_screen_changed() {
    const bool changed = screen.menu_redraw_needed;
    screen.menu_redraw_needed = false;
    return changed;
}

}  // namespace ui
