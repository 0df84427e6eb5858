// The form engine driven by keys and clicks on a VGA screen: where the
// marker starts and goes, what Space, hot letters and clicks do to each kind
// of row, and what the screen holds when the form has closed.
#include "ui/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/sound.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "ui/screen_metrics.h"

namespace {

using test_support::pixel;

// The part of a ui::FormField that these tests fill in. The defaults let headings, separators and
// unticked boxes be written with just a kind and a label.
struct Row {
    ui::FormKind kind;
    const char* label;
    bool value = false;
    double number = 0;
};

// Writes the rows into the shared ui::form from index 1 on, so row numbers in the tests are field
// indices. It leaves form_current and the colours alone: a test that does not set the marker goes
// on from where the last run left it, and a colour has to be set after this call.
void set_form(const std::vector<Row>& rows) {
    int i = 0;
    for (const Row& r : rows) {
        ui::FormField& f = ui::form.form_fields[++i];
        f.kind = r.kind;
        f.label = r.label;
        f.value = r.value;
        f.number = r.number;
        // The fields are shared between tests, so text left by an earlier form is emptied here.
        f.text.clear();
    }
    // Slots beyond the count keep whatever an earlier, longer form put there; the count is what
    // makes the form shorter.
    ui::form.form_count = static_cast<std::int16_t>(i);
}

// The row positions and pixel checks below are written for this row height, so a change here means
// working them out again.
void open_vga() {
    test_support::open_screen();
    ui::screen.row_height = 14;
}

// Runs the form from the script; true when the form ended by itself.
bool run(const std::string& script, const std::function<void()>& before = [] {}) {
    // run_headless tells whether the script ran out first, hence the negation. The callback before
    // runs on the open screen just ahead of the form, which lets a test paint a background or
    // limit the heap.
    return !test_support::run_headless(script, [&] {
        open_vga();
        before();
        bool changed = false;
        ui::run_form(changed);
    });
}

// VGA rows: 18 pixels apart, the centre of row i at 18 i + 21; the hit
// area runs from x 49 to 255.
int row_y(int i) { return 18 * i + 21; }
// Clicks well inside the hit area: row 4 has its centre at 18 * 4 + 21 = 93, giving "click 120
// 93".
std::string click_row(int i) { return "click 120 " + std::to_string(row_y(i)) + "\n"; }

const ui::FormField& field(int i) { return ui::form.form_fields[i]; }

// Rows 2, 4 and 6 can hold the marker; 1, 3 and 5 cannot. Row 6 is a number, so arriving there
// also opens the line editor.
const std::vector<Row> MIXED = {
    {ui::FORM_HEADING, "Heading"},        // 1
    {ui::FORM_CHECK, "Alpha"},            // 2
    {ui::FORM_SEPARATOR, "-"},            // 3
    {ui::FORM_CHECK, "Beta"},             // 4
    {ui::FORM_HEADING, "Bottom heading"}, // 5
    {ui::FORM_NUMBER, "Count", false, 12},// 6
};

TEST(FormStart, ShorterFormStartsOnTheSameFieldOrTheFirstThatHoldsTheMarker) {
    struct Case {
        int current_before;
        int expected;
    };
    // A row that can hold the marker keeps it. From separator 3 or heading 5 it goes on to the
    // next row that can, 4 or 6. An index of 9 lies past the six rows, as after a longer form, and
    // starts at row 2.
    const Case cases[] = {{4, 4}, {6, 6}, {9, 2}, {3, 4}, {1, 2}, {5, 6}};
    for (const Case& c : cases) {
        set_form(MIXED);
        ui::form.form_current = static_cast<std::int16_t>(c.current_before);
        // Esc moves nothing, so form_current afterwards is the row the form started on. A single
        // Esc must also be enough on row 6, where the editor receives it first.
        EXPECT_TRUE(run("key Esc\n"));
        EXPECT_EQ(ui::form.form_current, c.expected) << "from " << c.current_before;
    }
}

TEST(FormKeys, UpDownHomeEndSkipHeadingsAndSeparatorsAndWrap) {
    struct Case {
        const char* keys;
        int expected;
    };
    // Starting on row 2, Down passes through 4 and 6 and then wraps to 2, while Up wraps straight
    // to 6. Leaving row 6 also checks that the editor hands the arrow keys back to the form.
    const Case cases[] = {
        {"key Down\n", 4},         {"key Down\nkey Down\n", 6},  {"key Down\nkey Down\nkey Down\n", 2},
        {"key Up\n", 6},           {"key Up\nkey Up\n", 4},      {"key End\n", 4},
        {"key Home\n", 6},         {"key Home\nkey Home\n", 6},  // the second Home moves the editor's cursor
    };
    for (const Case& c : cases) {
        set_form(MIXED);
        ui::form.form_current = 2;
        EXPECT_TRUE(run(std::string(c.keys) + "key Esc\n"));
        EXPECT_EQ(ui::form.form_current, c.expected) << c.keys;
    }
}

TEST(FormKeys, HotLettersPickTheLastMatchAndALetterInANumberTypesIntoIt) {
    const std::vector<Row> rows = {
        {ui::FORM_NUMBER, "Start", false, 0}, {ui::FORM_NUMBER, "Stop", false, 1}, {ui::FORM_CHECK, "Pause"},
        {ui::FORM_HEADING, "Section"},        {ui::FORM_CHECK, "Save to disk"},     {ui::FORM_TEXT, "Save as:"},
    };
    set_form(rows);
    // The marker starts on a check box because a letter typed on a number or text row would go
    // into its editor instead of picking a row.
    ui::form.form_current = 3;
    EXPECT_TRUE(run("key s\nkey Esc\n"));
    EXPECT_EQ(ui::form.form_current, 6) << "the last row starting with S, never the heading";

    // On a number the same letter is input: the marker stays on row 1 although later rows start
    // with S, and text that is no number leaves the old value 0 in place.
    set_form(rows);
    ui::form.form_current = 1;
    EXPECT_TRUE(run("key S\nkey 7\nkey Enter\n"));
    EXPECT_EQ(ui::form.form_current, 1);
    EXPECT_EQ(field(1).number, 0) << "\"S70\" is no number";
    // The marker is not set again for the remaining runs; they rely on the run above having left
    // it on row 1.
    set_form(rows);
    EXPECT_TRUE(run("key 7\nkey Enter\n"));
    EXPECT_EQ(field(1).number, 7) << "the first key replaces the marked 0";
    set_form(rows);
    EXPECT_TRUE(run("key End\nkey 7\nkey Enter\n"));
    EXPECT_EQ(field(1).number, 7) << "End unmarks the 0 and types after it: \"07\"";
    set_form(rows);
    // The two runs before this both give 7, whether the 0 was replaced or kept. Here 70 can come
    // about only if Home took the mark off and left the 0 in the text.
    EXPECT_TRUE(run("key Home\nkey 7\nkey Enter\n"));
    EXPECT_EQ(field(1).number, 70) << "Home unmarks the 0 and types before it";
}

TEST(FormSpace, RadioRunsSplitByASeparatorStayIndependent) {
    const std::vector<Row> rows = {
        {ui::FORM_RADIO, "One", true}, {ui::FORM_RADIO, "Two"},   {ui::FORM_SEPARATOR, "-"},
        {ui::FORM_RADIO, "Red", true}, {ui::FORM_RADIO, "Green"}, {ui::FORM_CLOSING_RADIO, "Blue"},
    };
    // Row 3 splits the buttons into 1 to 2 and 4 to 6. Choosing Two clears One, but Red in the
    // other run stays chosen.
    set_form(rows);
    ui::form.form_current = 2;
    EXPECT_TRUE(run("key Space\nkey Esc\n"));
    EXPECT_EQ((std::vector<bool>{field(1).value, field(2).value, field(4).value, field(5).value, field(6).value}),
              (std::vector<bool>{false, true, true, false, false}));

    set_form(rows);
    ui::form.form_current = 6;
    // The script has no Esc or Enter, so run gives true only if Space on the closing button ended
    // the form. That button still belongs to the run of rows 4 and 5, so Red is cleared.
    EXPECT_TRUE(run("key Space\n")) << "a closing radio button ends the form";
    EXPECT_EQ((std::vector<bool>{field(1).value, field(4).value, field(5).value, field(6).value}),
              (std::vector<bool>{true, false, false, true}));
}

TEST(FormSpace, CheckBoxesTellTheyChangedAndColoursWrap) {
    set_form({{ui::FORM_CHECK, "Box"}, {ui::FORM_COLOUR, "Colour"}});
    // Row has no colour member, so the starting colour goes straight into the field, after
    // set_form.
    ui::form.form_fields[2].colour = 14;
    ui::form.form_current = 1;
    bool changed = false;
    // Called directly instead of through run, which throws the changed flag away.
    test_support::run_headless("key Down\nkey Space\nkey Space\nkey Space\nkey Enter\n", [&] {
        open_vga();
        ui::run_form(changed);
    });
    // Stepping through colours is not reported as a change; ticking a box is, as the second run
    // shows.
    EXPECT_FALSE(changed);
    EXPECT_EQ(field(2).colour, 1);  // 15, then 0, then 1
    ui::form.form_current = 1;
    test_support::run_headless("key Space\nkey Space\nkey Enter\n", [&] {
        open_vga();
        ui::run_form(changed);
    });
    // Two presses bring the box back to unticked, yet the flag is set: it tells that a box was
    // toggled, not that its final value differs.
    EXPECT_TRUE(changed);
    EXPECT_FALSE(field(1).value);
}

TEST(FormEntries, AWholeNumberShowsTruncatedAndKeepsTheFractionTyped) {
    set_form({{ui::FORM_WHOLE, "Frames", false, 7.9}, {ui::FORM_CHECK, "Other"}});
    ui::form.form_current = 2;
    // With no heap the form cannot keep the screen under it, so its rows are still there to be
    // counted after it closes. The pointer is moved to the bottom left corner, away from those
    // pixels.
    EXPECT_TRUE(run("move 0 479\nkey Esc\n", [] { platform::set_heap_budget(0); }));  // the form stays
    EXPECT_EQ(field(1).number, Real(7.9)) << "not visited: untouched";
    // The strip starts at x 160 on the text line of row 1 (y 36..43): one digit.
    const int y1 = 36, y2 = 43;
    // The first character covers x 161 to 168; a decimal point would begin at 169, which the next
    // check expects to be empty.
    EXPECT_GT(test_support::count_colour(161, y1, 168, y2, 15), 0);
    EXPECT_EQ(test_support::count_colour(169, y1, 200, y2, 15), 0) << "no \".9\" shown";

    set_form({{ui::FORM_WHOLE, "Frames", false, 0}, {ui::FORM_CHECK, "Other"}});
    ui::form.form_current = 1;
    EXPECT_TRUE(run("key Del\ntext 7.9\nkey Enter\n"));
    // Compared with a tolerance because Real has a different precision in each of the two builds.
    EXPECT_NEAR(real_to_ld(field(1).number), 7.9, 1e-9);
}

TEST(FormPointer, ClicksActOnTheirRowAndOutsideEndsTheFormKeepingChanges) {
    set_form(MIXED);
    ui::form.form_current = 2;
    // The second click lies outside the form and ends it, so no key is needed and the tick on row
    // 4 must survive.
    EXPECT_TRUE(run(click_row(4) + "click 600 400\n"));
    EXPECT_FALSE(field(2).value);
    EXPECT_TRUE(field(4).value) << "a click toggles the box at once";

    set_form(MIXED);
    EXPECT_TRUE(run(click_row(6) + "key Enter\n"));
    EXPECT_EQ(ui::form.form_current, 6);
    EXPECT_EQ(field(6).number, 12) << "the click itself typed nothing";
    set_form(MIXED);
    // The click opens the editor with 12 marked, so 3 replaces it instead of making 312 or 123.
    // The click on row 2 then has to store the number and toggle the box in one go.
    EXPECT_TRUE(run(click_row(6) + "key 3\n" + click_row(2) + "key Esc\n"));
    EXPECT_EQ(field(6).number, 3) << "the editor opened at once, its text marked";
    EXPECT_TRUE(field(2).value) << "a click in the editor ends it and acts on its row";

    set_form(MIXED);
    ui::form.form_current = 2;
    // The clicks on rows 1 and 3 must neither move the marker nor end the form, or the third would
    // not arrive. That one is at x 250, close to the right edge of the hit area.
    EXPECT_TRUE(run(click_row(1) + click_row(3) + "click 250 " + std::to_string(row_y(4)) + "\nkey Esc\n"));
    EXPECT_EQ(ui::form.form_current, 4) << "headings and separators take no clicks";
    EXPECT_TRUE(field(4).value);
    EXPECT_FALSE(field(2).value);
}

TEST(FormScreen, TheScreenUnderTheFormIsBackOrTheFormStaysWhenMemoryIsShort) {
    for (const bool short_of_memory : {false, true}) {
        SCOPED_TRACE(short_of_memory);
        set_form(MIXED);
        ui::form.form_current = 2;
        std::vector<std::uint8_t> before;
        // The first line is taken while the beep sounds.
        EXPECT_TRUE(run("move 0 479\n" + click_row(2) + "key Down\nkey Down\ntext 45\nkey Esc\n", [&] {
            // Lines in changing colours make the background uneven, so a piece put back in the
            // wrong place or left out shows in the comparison.
            for (int y = 0; y < 480; y += 3) {
                platform::setcolor(y % 16);
                platform::line(0, y, 639, y);
            }
            before = test_support::visual_page();
            // Cleared after the set-up, so a recorded tone can come only from the form.
            platform::clear_tone_record();
            // The extra 1000 bytes are too few to keep the screen under the form, which then beeps
            // and stays visible.
            if (short_of_memory) platform::set_heap_budget(platform::heap_in_use() + 1000);
        }));
        // The typed 45 replaces the marked 12, and Esc keeps it: leaving with Esc does not undo an
        // entry.
        EXPECT_EQ(field(6).number, 45);
        const bool beeped = !platform::tone_record().empty();
        EXPECT_EQ(beeped, short_of_memory);
        EXPECT_EQ(test_support::visual_page() == before, !short_of_memory);
        if (short_of_memory) {
            EXPECT_EQ(pixel(40, 14), 1) << "the box's frame stays";
        }
        // Whether or not the screen could be kept, the form must have given back its heap by the
        // time it closes.
        EXPECT_EQ(platform::heap_in_use(), 0);
    }
}

// A push button's action that cleared the screen gets the rows drawn again.
int actions_run = 0;
// Wipes the form off the screen in the middle of its run and reports that, so the form knows to
// draw its rows again.
void clearing_action() {
    ++actions_run;
    platform::cleardevice();
    ui::report_screen_changed();
}

TEST(FormPushButton, SpaceRunsTheActionAndAClearedScreenGetsTheRowsBack) {
    set_form({{ui::FORM_CHECK, "Box", true}, {ui::FORM_BUTTON, "Get final view"}});
    ui::form.form_current = 2;
    ui::form.push_button_action = clearing_action;
    actions_run = 0;
    EXPECT_TRUE(run("key Space\nkey Up\nkey Esc\n", [&] {
        // Takes any report left from earlier, so the redraw checked below is owed to the action's
        // own report.
        ui::take_screen_changed();
        platform::set_heap_budget(0);  // nothing kept: the form stays to be looked at
    }));
    EXPECT_EQ(actions_run, 1);
    EXPECT_EQ(pixel(40, 14), 1) << "the box's frame";
    // Row 1 has its centre at y 39, so the cross is looked for in rows 34 to 44. The box was
    // ticked before the action cleared the screen, so the cross can be there only if the row was
    // drawn again.
    EXPECT_GT(test_support::count_colour(52, row_y(1) - 5, 60, row_y(1) + 5, 15), 4) << "the cross of row 1";
    EXPECT_TRUE(ui::screen.menu_redraw_needed);
}

}  // namespace
