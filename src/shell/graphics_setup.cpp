// Graphics set-up: takes the display class the command line forced or the
// one detection answers, opens its mode and sets the screen metrics.
#include "platform/console.h"
#include "platform/graphics.h"
#include "shell/menu_bar.h"
#include "shell/startup.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace shell {
namespace {

// Turns a display class into a driver, mode and background colour, opens graphics with them and
// measures the text cell. Unless the class is forced, classify_detected fills the class and
// startup.detected_driver first, because choose_mode reads both to settle the pair. The pair
// travels by reference in DriverMode, while colours and metrics go to ui::screen and the outcome
// to startup. Background colour and metrics are set only once the mode has opened, so a failed
// start returns before touching the metrics.
struct DriverMode {
    int driver;
    int mode;
};

// Maps the detected driver to a display class; the two odd adapters ask
// the user to acknowledge first.
void classify_detected(DriverMode& chosen) {
    platform::detectgraph(chosen.driver, chosen.mode);
    startup.detected_driver = static_cast<std::int16_t>(chosen.driver);
    // The class is the answer that counts here: choose_mode assigns driver and mode afresh for
    // each class named in this switch.
    switch (chosen.driver) {
        case platform::CGA: chosen.mode = platform::CGAC1; ui::screen.display_class = ui::CLASS_CGA_LOW; break;
        case platform::MCGA: chosen.mode = platform::MCGAC1; ui::screen.display_class = ui::CLASS_CGA_LOW; break;
        case platform::EGA: ui::screen.display_class = ui::CLASS_EGA; break;
        case platform::VGA: ui::screen.display_class = ui::CLASS_VGA; break;
        case platform::HercMono: ui::screen.display_class = ui::CLASS_HERCULES; break;
        case platform::ATT400:
            chosen.mode = 0;
            platform::text_write_line("GraphMode " + std::to_string(chosen.mode) + "Press RETURN");
            platform::text_read_line();
            ui::screen.display_class = ui::CLASS_CGA_LOW;
            break;
        // The class stays CLASS_DETECT, so choose_mode also takes its default branch, and
        // initgraph gets the pair exactly as detectgraph left it.
        default:
            platform::text_write_line("Don't recognize hardware. Contact Corvane Graphics.");
            platform::text_read_line();
            break;
    }
}

// Driver, mode and background colour of each class; class 5 keeps what
// detection gave and takes a black background.
void choose_mode(DriverMode& chosen) {
    switch (ui::screen.display_class) {
        case ui::CLASS_CGA_LOW:
            // Three adapters share this class, so the stored driver tells them apart. With a
            // forced class no detection runs, and the test reads whatever startup already holds.
            if (startup.detected_driver == platform::MCGA) {
                chosen = {platform::MCGA, platform::MCGAC1};
            } else if (startup.detected_driver == platform::ATT400) {
                platform::text_write_line("At stage 2. Press RETURN");
                platform::text_read_line();
                chosen = {platform::ATT400, platform::ATT400C0};
            } else {
                chosen = {platform::CGA, platform::CGAC1};
            }
            ui::screen.background_colour = 1;
            break;
        case ui::CLASS_CGA_HIGH: chosen = {platform::CGA, platform::CGAHi}; ui::screen.background_colour = 0; break;
        case ui::CLASS_EGA: chosen = {platform::EGA, platform::EGAHi}; ui::screen.background_colour = 3; break;
        case ui::CLASS_VGA: chosen = {platform::VGA, platform::VGAHi}; ui::screen.background_colour = 3; break;
        case ui::CLASS_HERCULES:
            chosen = {platform::HercMono, platform::HercMonoHi};
            ui::screen.background_colour = 1;
            break;
        default: ui::screen.background_colour = 0; break;
    }
}

void set_metrics() {
    platform::TextSettingsType text;
    platform::gettextsettings(text);
    ui::screen.line_height = static_cast<std::int16_t>(text.charsize * 8);
    ui::screen.char_width = static_cast<std::int16_t>(text.charsize * 8);
    const bool fine_rows = ui::screen.display_class == ui::CLASS_EGA || ui::screen.display_class == ui::CLASS_VGA;
    // At charsize 1 a line is 8 pixels high; EGA and VGA rows are 14 whatever the charsize, other
    // classes use the line height itself.
    ui::screen.row_height = fine_rows ? 14 : ui::screen.line_height;
}

}  // namespace

bool graphics_setup() {
    // Stays false on the failure return; only a successful opening copies swap_given into it.
    startup.page_flipping = false;
    if (!startup.display_forced) {
        ui::screen.display_class = ui::CLASS_DETECT;
        startup.detected_driver = 0;
    }
    DriverMode chosen{platform::DETECT, 0};
    if (ui::screen.display_class == ui::CLASS_DETECT) classify_detected(chosen);
    choose_mode(chosen);

    platform::initgraph(chosen.driver, chosen.mode, "");
    startup.graphics_driver = static_cast<std::int16_t>(chosen.driver);
    startup.graphics_mode = static_cast<std::int16_t>(chosen.mode);
    // Kept in startup because explain_display_failure looks at it again after the run has ended.
    startup.graphics_result = static_cast<std::int16_t>(platform::graphresult());
    if (startup.graphics_result != platform::grOk) {
        ui::beep();
        platform::text_write_line("Graphics error: " + platform::grapherrormsg(startup.graphics_result));
        platform::text_write_line("Contact Corvane Graphics");
        return false;
    }
    platform::setbkcolor(ui::screen.background_colour);
    set_metrics();
    // One below the highest colour number: with 16 colours getmaxcolor gives 15, so console text
    // takes 14.
    platform::set_console_text_colour(platform::getmaxcolor() - 1);
    // The answer is dropped: the call forgets changes made so far, so the set-up itself does not
    // count as one.
    ui::take_screen_changed();
    startup.page_flipping = startup.swap_given;
    return true;
}

}  // namespace shell
