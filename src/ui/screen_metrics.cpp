// The one set of screen metrics, set by graphics set-up at start.
#include "ui/screen_metrics.h"

namespace ui {

ScreenMetrics screen;

void reset_screen_metrics() { screen = ScreenMetrics{}; }

}  // namespace ui
