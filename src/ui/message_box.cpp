// Message boxes and prompts. A box keeps what it covers in a heap block when
// memory allows and puts it back when it closes; otherwise its drawing stays.
#include "ui/message_box.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/picture_device.h"
#include "ui/line_editor.h"
#include "ui/message_policy.h"
#include "ui/pointer.h"
#include "ui/saved_area.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace ui {

namespace {

constexpr int BOX_COLUMNS = 30;

// What the open boxes keep; held here rather than on the stack so that a
// reset can always give the blocks back.
struct BoxState {
    SavedArea error_area;
    SavedArea question_area;
};
BoxState boxes;

int text_columns(const std::string& text) { return static_cast<int>(text.size()); }

// Waits for a key or a button; true for a key. Each pass asks once for
// each, so a key that has arrived is taken without asking again.
bool wait_key_or_button() {
    for (;;) {
        await_input();
        if (key_pressed()) return true;
        if (pointer_button_down()) return false;
    }
}

// Column of a caption inside a box whose left column is left.
int caption_column(const std::string& caption, int left, bool centred) {
    return centred ? left + (BOX_COLUMNS - text_columns(caption)) / 2 : left + 2;
}

void draw_error_texts(const std::string& line1, const std::string& line2, const std::string& cause) {
    const int cw = screen.char_width, lh = screen.line_height;
    platform::setcolor(0);
    platform::outtextxy((BOX_COLUMNS - text_columns(line1)) / 2 * cw, 2 * lh, line1);
    platform::outtextxy((BOX_COLUMNS - text_columns(line2)) / 2 * cw, 4 * lh, line2);
    if (!cause.empty()) platform::outtextxy((BOX_COLUMNS - text_columns(cause)) / 2 * cw, 5 * lh, cause);
    platform::outtextxy(cw, 6 * lh, "Press Space Bar to continue");
}

struct YesNoSquares {
    int yes_x1, yes_x2, no_x1, no_x2, y1, y2;
};

YesNoSquares yes_no_squares() {
    const int cw = screen.char_width, lh = screen.line_height;
    const int middle = platform::getmaxx() / 2;
    const int y2 = 17 * lh - 5;
    return {middle - 8 * cw, middle - 6 * cw, middle + cw, middle + 3 * cw, y2 - lh, y2};
}

bool pointer_in_yes(const YesNoSquares& s) {
    return pointer.pointer_x > s.yes_x1 && pointer.pointer_x < s.yes_x2 && pointer.pointer_y > s.y1 &&
           pointer.pointer_y < s.y2;
}

void draw_yes_no(const YesNoSquares& s) {
    const int cw = screen.char_width;
    platform::rectangle(s.yes_x1, s.y1, s.yes_x2, s.y2);
    platform::rectangle(s.no_x1, s.y1, s.no_x2, s.y2);
    platform::outtextxy(s.yes_x2 + cw, s.y1, "Yes");
    platform::outtextxy(s.no_x2 + cw, s.y1, "No");
}

// The frame, the captions, the squares and the entry field of a question box.
void draw_ask_box(int left, int right, bool mode, const std::string& answer, const std::string& caption1,
                  const std::string& caption2, bool centred) {
    const int cw = screen.char_width, lh = screen.line_height;
    frame_box(left * cw, 9 * lh, right * cw, 17 * lh, 1, true);
    platform::setviewport(left * cw + 1, 9 * lh + 1, right * cw - 1, 17 * lh - 1, platform::CLIP_ON);
    platform::clearviewport();
    full_viewport();
    frame_box((left + 6) * cw, 12 * lh, (right - 6) * cw, 15 * lh - lh / 2, 1, true);
    platform::setcolor(1);
    platform::outtextxy(caption_column(caption1, left, centred) * cw, 10 * lh, caption1);
    platform::outtextxy(caption_column(caption2, left, centred) * cw, 11 * lh, caption2);
    if (!mode && pointer.pointer_present) draw_yes_no(yes_no_squares());
    platform::setcolor(15);
    screen.edit_colour = 15;
    const int field_x = (left + 8) * cw + 1;
    show_field(field_x, 12 * lh, platform::getmaxx() - 2 * field_x, answer, 1, mode);
}

}  // namespace

void reset_message_boxes() {
    release_area(boxes.error_area);
    release_area(boxes.question_area);
}

namespace {

void show_error_box(const std::string& line1, const std::string& line2, const std::string& cause) {
    if (batch_messages()) {
        report_box(line1, cause.empty() ? line2 : line2 + " (" + cause + ")");
        return;
    }
    const int colour = platform::getcolor(), background = platform::getbkcolor();
    platform::ViewPortType viewport;
    platform::getviewsettings(viewport);
    full_viewport();
    hide_pointer();

    const int cw = screen.char_width, lh = screen.line_height;
    const int left = static_cast<int>(platform::getmaxx() / 16.0 - BOX_COLUMNS / 2.0);
    const int x1 = left * cw, y1 = 4 * lh, x2 = (left + BOX_COLUMNS) * cw, y2 = 12 * lh;
    SavedArea& saved = boxes.error_area;
    release_area(saved);
    saved = save_area(x1, y1, x2, y2);
    if (saved.image == nullptr) {
        platform::text_write_line("ERROR: T3");
        beep();
    }
    frame_box(x1, y1, x2, y2, 1, false);
    platform::setviewport(x1 + 1, y1 + 1, x2 - 1, y2 - 1, platform::CLIP_ON);
    draw_error_texts(line1, line2, cause.substr(0, BOX_COLUMNS - 2));

    if (wait_key_or_button()) {
        std::uint8_t character = 0;
        std::uint16_t scan = 0;
        read_key(character, scan);
    }
    full_viewport();
    restore_area(saved);
    show_pointer();
    platform::setviewport(viewport.left, viewport.top, viewport.right, viewport.bottom, viewport.clip);
    platform::setcolor(colour);
    platform::setbkcolor(background);
}

void show_ask_box(bool mode, std::string& answer, const std::string& caption1, const std::string& caption2,
                  bool centred) {
    if (batch_messages()) {
        report_box(caption1, caption2);
        if (!mode) answer = "n";
        return;
    }
    hide_pointer();
    const int cw = screen.char_width, lh = screen.line_height;
    const int left = static_cast<int>(platform::getmaxx() / (2.0 * cw) - 15.0);
    const int right = left + BOX_COLUMNS;
    SavedArea& saved = boxes.question_area;
    release_area(saved);
    saved = save_area(left * cw, 9 * lh, right * cw, 17 * lh);
    if (saved.image == nullptr) {
        platform::text_write_line("Memory low");
        platform::text_write_line("Code: " + std::to_string(platform::largest_free_block()));
    }
    draw_ask_box(left, right, mode, answer, caption1, caption2, centred);
    show_pointer();

    std::uint8_t character = 0;
    std::uint16_t scan = 0;
    if (wait_key_or_button())
        read_key(character, scan);
    else if (!mode)
        character = pointer_in_yes(yes_no_squares()) ? 'y' : 'n';

    if (!mode) {
        answer = std::string(1, static_cast<char>(character));
    } else {
        bool clicked = false;
        edit_line(answer, scan, character, clicked, 1, true);
        if (character == CHAR_ESC) answer.clear();
    }
    hide_pointer();
    full_viewport();
    restore_area(saved);
    show_pointer();
}

}  // namespace

// A box is always on the screen, also while a picture of another size or
// format is being drawn: the picture device is held for it.
void error_box(const std::string& line1, const std::string& line2, const std::string& cause) {
    const bool held = platform::picture_device_hold(true);
    show_error_box(line1, line2, cause);
    platform::picture_device_hold(held);
}

void ask_box(bool mode, std::string& answer, const std::string& caption1, const std::string& caption2, bool centred) {
    const bool held = platform::picture_device_hold(true);
    show_ask_box(mode, answer, caption1, caption2, centred);
    platform::picture_device_hold(held);
}

}  // namespace ui
