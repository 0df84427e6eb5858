// Message boxes and prompts, and the drawing helpers the other interface
// units share. A box keeps what it covers in a heap block when memory
// allows and puts it back when it closes; otherwise its drawing stays.
#include "ui/message_box.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "ui/line_editor.h"
#include "ui/message_policy.h"
#include "ui/pointer.h"
#include "ui/saved_area.h"
#include "ui/screen_metrics.h"

namespace ui {

ListBox list_box;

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
        if (key_pressed()) return true;
        if (pointer_button_down()) return false;
    }
}

// Column of a caption inside a box whose left column is left.
int caption_column(const std::string& caption, int left, bool centred) {
    return centred ? left + (BOX_COLUMNS - text_columns(caption)) / 2 : left + 2;
}

void draw_error_texts(const std::string& line1, const std::string& line2) {
    const int cw = screen.char_width, lh = screen.line_height;
    platform::setcolor(0);
    platform::outtextxy((BOX_COLUMNS - text_columns(line1)) / 2 * cw, 2 * lh, line1);
    platform::outtextxy((BOX_COLUMNS - text_columns(line2)) / 2 * cw, 4 * lh, line2);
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
    show_field(field_x, 12 * lh, platform::getmaxx() - 2 * field_x, answer, 1);
}

}  // namespace

void reset_message_boxes() {
    release_area(boxes.error_area);
    release_area(boxes.question_area);
}

void error_box(const std::string& line1, const std::string& line2) {
    if (batch_messages()) {
        report_box(line1, line2);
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
    draw_error_texts(line1, line2);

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

void ask_box(bool mode, std::string& answer, const std::string& caption1, const std::string& caption2, bool centred) {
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
        edit_line(answer, scan, character, clicked, 1);
        if (character == CHAR_ESC) answer.clear();
    }
    hide_pointer();
    full_viewport();
    restore_area(saved);
    show_pointer();
}

void bottom_line(const std::string& text, int baseline) {
    const int x = (platform::getmaxx() - platform::textwidth(text)) / 2;
    const int y = baseline - screen.line_height;
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::bar(x - screen.char_width, y - 2, platform::getmaxx() + screen.char_width - x, y + screen.line_height);
    platform::setcolor(1);
    platform::outtextxy(x, y, text);
}

void clear_bottom_line() {
    hide_pointer();
    clear_inside(-1, platform::getmaxy() - screen.line_height - 2, platform::getmaxx() + 1, platform::getmaxy() + 1);
    show_pointer();
}

void clear_inside(int x1, int y1, int x2, int y2) {
    platform::FillSettingsType fill;
    platform::getfillsettings(fill);
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    platform::setfillstyle(fill.pattern, fill.color);
}

void invert_area(int x1, int y1, int x2, int y2) {
    constexpr std::size_t LIMIT = 500;
    unsigned char image[LIMIT];
    const std::size_t size = platform::imagesize(x1, y1, x2, y2);
    if (size == 0 || size > LIMIT) return;
    platform::getimage(x1, y1, x2, y2, image);
    platform::putimage(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, image, platform::NOT_PUT);
}

void clear_screen() {
    hide_pointer();
    platform::cleardevice();
    show_pointer();
}

void full_viewport() { platform::setviewport(0, 0, platform::getmaxx(), platform::getmaxy(), platform::CLIP_OFF); }

void frame_box(int x1, int y1, int x2, int y2, int colour, bool frame_only) {
    if (frame_only) {
        platform::setcolor(colour);
        platform::rectangle(x1, y1, x2, y2);
        return;
    }
    if (colour == 255) {
        platform::setcolor(1);
        platform::setfillstyle(platform::CLOSE_DOT_FILL, 1);
    } else {
        platform::setcolor(colour);
        platform::setfillstyle(platform::SOLID_FILL, colour);
    }
    platform::bar3d(x1, y1, x2, y2, 0, true);
    platform::setcolor(1);
    platform::rectangle(x1, y1, x2, y2);
}

int row_baseline(int n) { return list_box.top + n * (screen.line_height + 4) + 8; }

void list_row_text(const std::string& text, int n, int colour) {
    const int previous = platform::getcolor();
    platform::moveto(list_box.left + 7, list_box.top + n * (screen.line_height + 4) - 1);
    platform::setcolor(colour);
    platform::outtext(text);
    platform::setcolor(previous);
}

void mark_row(int n, bool on) {
    hide_pointer();
    const int previous = platform::getcolor();
    const int y = row_baseline(n);
    platform::setcolor(on ? 1 : 0);
    platform::rectangle(list_box.left + 1, y, list_box.left + list_box.width, y - screen.line_height - 4);
    platform::setcolor(previous);
    show_pointer();
}

void fill_row(int n) {
    hide_pointer();
    const int y = row_baseline(n);
    frame_box(list_box.left + 1, y - screen.line_height - 4, list_box.left + list_box.width, y, 0, false);
    show_pointer();
}

bool pointer_on_row(int n) {
    const int x = pointer.pointer_x, y = pointer.pointer_y;
    const int baseline = row_baseline(n);
    return list_box.left + 1 < x && x < list_box.left + 1 + list_box.width &&
           baseline - screen.line_height - 4 < y && y < baseline;
}

}  // namespace ui
