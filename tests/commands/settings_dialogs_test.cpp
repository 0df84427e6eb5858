// The settings dialogs driven from scripts through the real start-up and
// main loop: what each form writes back (read from the graph file the
// program then saves), what the pictures drawn after them show, and the
// forms as they look.
#include "commands/settings_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "commands/ui_fixture.h"
#include "document/graph_document.h"
#include "files/animation_file.h"
#include "files/graph_file.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/real.h"
#include "render/view.h"
#include "shell/program.h"
#include "support/golden.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "support/scoped_env.h"

namespace fs = std::filesystem;

namespace {

using test_support::pixel;

// VGA form rows: 18 pixels apart, the centre of row i at 18 i + 21.
std::string click_row(int i) { return "click 120 " + std::to_string(18 * i + 21) + "\n"; }

const char* const SAVE = "key s\ntext OUT\nkey Enter\n";
// The bar put away, so the whole picture shows.
const char* const HIDE_BAR = "key Space\n";

class SettingsDialogs : public ::testing::Test {
protected:
    fs::path dir;
    std::string start_dir;

    void SetUp() override {
        dir = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" /
              ("dialogs_" + std::string(REAL_IS_48 ? "48_" : "87_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        start_dir = platform::current_directory();
        ASSERT_TRUE(platform::change_directory(dir.string()));
    }
    void TearDown() override {
        platform::change_directory(start_dir);
        fs::remove_all(dir);
    }

    // The whole program under the script, as a user runs it. The OUT of an
    // earlier run is gone first, so that its SAVE asks no "Replace" question.
    void run(const std::string& script, const std::vector<std::string>& words = {}) {
        fs::remove(dir / "OUT.VXF");
        platform::change_directory(dir.string());
        test_support::run_headless(script, [&] { shell::run_program(words); });
        platform::change_directory(dir.string());
    }

    // The graph the program saved as OUT.
    document::GraphDocument saved() {
        document::GraphDocument doc;
        EXPECT_TRUE(files::read_graph_file((dir / "OUT.VXF").string(), doc, 639, 479));
        return doc;
    }

    // A graph file in the folder, loaded (and drawn) by the script's first lines.
    std::string load(const std::function<void(document::GraphDocument&)>& make) {
        document::GraphDocument doc;
        document::graph = document::GraphDocument{};
        document::reset_graph();
        doc = document::graph;
        make(doc);
        EXPECT_TRUE(files::write_graph_file((dir / "PICTURE.VXF").string(), doc));
        return "key l\nkey Down\nkey Enter\nkey z\n";
    }
};

TEST_F(SettingsDialogs, TimeFormStoresTheRangeInOrderAndWholeFrames) {
    run("key i\ntext ~5\nkey Down\ntext ~2\nkey Enter\n" + std::string(SAVE));
    EXPECT_EQ(saved().t_start, 2);
    EXPECT_EQ(saved().t_stop, 5);
    struct Case {
        const char* typed;
        int frames;
    };
    for (const Case c : {Case{"0", 1}, Case{"-3", 1}, Case{"7.9", 7}, Case{"x", 1}, Case{"25", 25}, Case{"32767", 32767}}) {
        run("key i\nkey Down\nkey Down\ntext ~" + std::string(c.typed) + "\nkey Enter\n" + SAVE);
        EXPECT_EQ(saved().frame_count, c.frames) << c.typed;
    }
}

// A time range whose pictures Draw could not walk to their end is refused,
// and the range stays as it was.
TEST_F(SettingsDialogs, ATimeRangeDrawCouldNotWalkIsRefused) {
    run("key i\nkey Down\ntext 1e20\nkey Enter\n");
    EXPECT_TRUE(test_support::screen_shows("Error: Time range too long"));
    run("key i\nkey Down\ntext 1e20\nkey Enter\nkey Space\n" + std::string(SAVE));
    EXPECT_EQ(saved().t_start, 0);
    EXPECT_EQ(saved().t_stop, 1);
    run("key i\nkey Down\ntext 2000000\nkey Enter\n" + std::string(SAVE));
    EXPECT_EQ(saved().t_stop, 2000000) << "201 pictures are drawn";
}

// A frame count above the largest is refused with a box that says the
// limit; the count stays as it was.
TEST_F(SettingsDialogs, FramesAboveTheLargestAreRefusedWithTheLimit) {
    run("key i\nkey Down\nkey Down\ntext 100000\nkey Enter\n");
    EXPECT_TRUE(test_support::screen_shows("Largest value is 32767"));
    run("key i\nkey Down\nkey Down\ntext 100000\nkey Enter\nkey Space\n" + std::string(SAVE));
    EXPECT_EQ(saved().frame_count, 10);
}

TEST_F(SettingsDialogs, TimeFormHotLetterSGoesToSaveAsWhichDropsTheExtension) {
    // From the check box "Pause between frames", S goes to the last row starting with S.
    run("key i\nkey Down\nkey Down\nkey Down\nkey s\ntext ~MYANIM.ANM\nkey Up\nkey Space\nkey Enter\n" +
        std::string(SAVE));
    EXPECT_EQ(files::animation_file.animation_name, "MYANIM");
    EXPECT_TRUE(saved().save_frames_to_disk);
    EXPECT_FALSE(saved().pause_between_frames);
    EXPECT_TRUE(saved().show_time_status);
    // Animate then records under that name (the frame area kept whole).
    run("key i\nkey Down\nkey Down\nkey Down\nkey s\ntext ~MYANIM.ANM\nkey Up\nkey Space\nkey Enter\n"
        "key a\nkey Enter\nkey Enter\n");
    EXPECT_GT(fs::file_size(dir / "MYANIM.ANM"), 0u);
    run("key i\nkey Down\nkey Down\nkey Down\nkey s\ntext ~.ANM\nkey Enter\n");
    EXPECT_EQ(files::animation_file.animation_name, "ANIMATE1") << "a name that leaves nothing keeps the old one";
}

TEST_F(SettingsDialogs, GetFinalViewTurnsTheFinalViewAndLeavesTheView) {
    run("key i\nkey Down\nkey Down\nkey Down\nkey g\nkey Space\nkey PgUp\nkey Left\nkey Enter\nkey Esc\n" +
        std::string(SAVE));
    const document::GraphDocument g = saved();
    const double c = std::cos(M_PI / 16), s = std::sin(M_PI / 16);
    const double turned[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    for (int r = 1; r <= 3; ++r)
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(real_to_ld(g.final_view.at(r, k)), turned[r - 1][k - 1], 0.001) << r << k;
            EXPECT_EQ(g.view_matrix.at(r, k), Real(r == k ? 1 : 0)) << r << k;
        }
    EXPECT_NEAR(real_to_ld(g.final_zoom), 0.8, 0.001);
    EXPECT_EQ(g.view_zoom, 1);
}

// The view turned by a drag and the wheel is the graph's: Save.. writes it
// (as the final view too, as View.. leaves it).
TEST_F(SettingsDialogs, SaveWritesTheViewTurnedByADragAndTheWheel) {
    run("move 100 400\ndown\nmove 180 400\nup\nwheel 1\n" + std::string(SAVE));
    const document::GraphDocument g = saved();
    const double a = 80 * M_PI / 360, c = std::cos(a), s = std::sin(a);
    const double turned[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
    for (int r = 1; r <= 3; ++r)
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(real_to_ld(g.view_matrix.at(r, k)), turned[r - 1][k - 1], 0.001) << r << k;
            EXPECT_NEAR(real_to_ld(g.final_view.at(r, k)), turned[r - 1][k - 1], 0.001) << r << k;
        }
    EXPECT_NEAR(real_to_ld(g.view_zoom), 1.25, 0.001);
    EXPECT_NEAR(real_to_ld(g.final_zoom), 1.25, 0.001);
}

// The final view is drawn while it turns, over the dialog; closing the
// panel puts the dialog back as it was.
TEST_F(SettingsDialogs, GetFinalViewDrawsTheFinalViewAndPutsTheDialogBack) {
    const std::string open = "key i\nkey Down\nkey Down\nkey Down\nkey g\n";
    run(open);
    const auto dialog = test_support::visual_page();
    run(open + "key Space\nkey Left\n");
    const auto turning = test_support::visual_page();
    run(open + "key Space\nkey Left\nkey Left\nkey Enter\n");
    const auto after = test_support::visual_page();
    // the picture of the final view shows outside the panel (the menu bar's left)
    EXPECT_FALSE(render_test::same_outside_menu(dialog, turning, 0, 0, 0, 0, 170, 479));
    EXPECT_EQ(after, dialog);
}

TEST_F(SettingsDialogs, TheBarComesBackWhenTheViewControlClearedTheScreen) {
    // Room for the bar's and the form's images, not for the view control's.
    test_support::ScopedEnv heap("LAYERPLOT_HEAP", "60000");
    run("key i\nkey Down\nkey Down\nkey Down\nkey g\nkey Space\nkey Enter\nkey Esc\n");
    EXPECT_EQ(pixel(518, 10 + 12 * 5), 1) << "the bar's frame";
    EXPECT_EQ(pixel(520, 10 + 12 * 9), 1) << "tIme.. marked";
}

TEST_F(SettingsDialogs, OptionsFormStoresAxesSolidAndLimitsWithoutSign) {
    // From "Solid" four rows down, past "Colour by value" and the two integrators, to " f >".
    run("key o\nkey b\nkey Space\nkey s\nkey Space\nkey Down\nkey Down\nkey Down\nkey Down\ntext ~-50\nkey Down\n"
        "text ~-7.5\nkey Enter\n" +
        std::string(SAVE));
    document::GraphDocument g = saved();
    EXPECT_EQ(g.axes_mode, 3);
    EXPECT_TRUE(g.solid);
    EXPECT_FALSE(g.stagger_layers);
    EXPECT_EQ(g.singularity_f_limit, 50);
    EXPECT_EQ(g.singularity_pixel_limit, Real(7.5)) << "the fraction stays although the field shows 7";
    struct Case {
        const char* keys;
        int axes_mode;
    };
    for (const Case c : {Case{"key n", 0}, Case{"key a", 2}, Case{"key p", 1}}) {
        run("key o\n" + std::string(c.keys) + "\nkey Space\nkey Enter\n" + SAVE);
        EXPECT_EQ(saved().axes_mode, c.axes_mode) << c.keys;
    }
}

// A new graph traces by Runge-Kutta in one colour per layer; the hot letters
// C, E and R reach the new rows, and Reset.. brings a new graph's values back.
TEST_F(SettingsDialogs, OptionsFormStoresColourByValueAndTheIntegrator) {
    struct Case {
        const char* keys;
        document::FlowIntegrator integrator;
        bool colour;
    };
    const Case cases[] = {
        {"", document::RungeKutta, false},
        {"key c\nkey Space\n", document::RungeKutta, true},
        {"key e\nkey Space\n", document::Euler, false},
        {"key e\nkey Space\nkey r\nkey Space\nkey c\nkey Space\n", document::RungeKutta, true},
        {"key r\nkey Space\n", document::RungeKutta, false},  // Space on the chosen one leaves none: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        run("key o\n" + std::string(c.keys) + "key Enter\n" + SAVE);
        EXPECT_EQ(saved().flow_integrator, c.integrator);
        EXPECT_EQ(saved().colour_by_value, c.colour);
    }
    // A loaded graph's settings are what the form shows and, untouched, writes back.
    fs::remove(dir / "OUT.VXF");  // the chooser's only graph is the one loaded
    const std::string loaded = load([](document::GraphDocument& doc) {
        doc.flow_integrator = document::Euler;
        doc.colour_by_value = true;
    });
    // The name prompt holds the loaded graph's name: ~ empties it first.
    run(loaded + "key o\nkey Enter\nkey s\ntext ~OUT\nkey Enter\n");
    EXPECT_EQ(saved().flow_integrator, document::Euler);
    EXPECT_TRUE(saved().colour_by_value);
    // The changed options make Reset.. ask "Save changes to the graph?" first: n drops them.
    run("key o\nkey e\nkey Space\nkey c\nkey Space\nkey Enter\nkey r\nkey n\nkey y\n" + std::string(SAVE));
    EXPECT_EQ(saved().flow_integrator, document::RungeKutta) << "Reset.. gives a new graph's integrator";
    EXPECT_FALSE(saved().colour_by_value);
}

// The Pixels row shows a whole number; a fraction typed there survives the
// next Options.. that passes over the row without typing in it. The form
// opens again on the row it was left on.
TEST_F(SettingsDialogs, AFractionInPixelsIsKeptUnlessTheRowIsEdited) {
    // From "Solid" five rows down, past " f >", to " Pixels >".
    const std::string to_pixels = "key o\nkey s\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n";
    struct Case {
        const char* what;
        std::string then;
        double limit;
    };
    const Case cases[] = {
        {"Enter on the row", "key o\nkey Enter\n", 7.5},
        {"passing over the row", "key o\nkey Up\nkey Down\nkey Enter\n", 7.5},
        {"End and Enter", "key o\nkey End\nkey Enter\n", 7.5},
        {"typed over", "key o\ntext 9\nkey Enter\n", 9},
        {"the shown 7 typed again", "key o\ntext 7\nkey Enter\n", 7},
        {"emptied", "key o\nkey Backspace\nkey Enter\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(to_pixels + "text 7.5\nkey Enter\n" + c.then + SAVE);
        EXPECT_EQ(saved().singularity_pixel_limit, Real(c.limit));
    }
}

TEST_F(SettingsDialogs, VectorsFormStoresNormalizeScaleAndStyle) {
    run("key c\nkey Space\nkey Down\ntext ~-2\nkey Enter\n" + std::string(SAVE));
    EXPECT_FALSE(saved().normalize_vectors);
    EXPECT_EQ(saved().vector_scale, -2) << "a negative scale is kept";
    // Options left on its field 7 ("Solid"): the vectors form starts on its field 7.
    run("key o\nkey s\nkey Enter\nkey c\nkey Space\nkey Enter\n" + std::string(SAVE));
    EXPECT_EQ(saved().arrow_style, 1);
    EXPECT_FALSE(saved().solid);
    for (int style = 0; style <= 3; ++style) {
        run("key c\n" + click_row(6 + style) + "key Enter\n" + SAVE);
        EXPECT_EQ(saved().arrow_style, style);
    }
}

TEST_F(SettingsDialogs, PrintMenuKeepsThePrinterUnlessRedrawAndPrintIsChosen) {
    const fs::path printout = dir / "LPT1.PRN";
    test_support::ScopedEnv printer("LAYERPLOT_PRINTER", printout.c_str());
    const std::string LASER_RESET = "\x1b" "E", DOT_MATRIX_RESET = "\x1b" "@";
    struct Case {
        std::vector<std::string> words;
        const char* script;
        int kind;
        std::string printed;  // how the printout starts; empty: nothing printed
    };
    const Case cases[] = {
        {{}, "key n\nkey l\nkey Space\nkey c\nkey Space\nkey Enter\n", platform::DOT_MATRIX, ""},
        {{}, "key n\nkey Enter\n", platform::DOT_MATRIX, DOT_MATRIX_RESET},
        // Laser chosen and printed; the next menu offers it again, and Cancel keeps it.
        {{}, "key n\nkey l\nkey Space\nkey Enter\nkey n\nkey Esc\nkey n\nkey d\nkey Space\nkey c\nkey Space\nkey Enter\n",
         platform::LASER_JET, LASER_RESET},
        {{"CGAHIGH"}, "key n\nkey l\nkey Space\nkey Enter\n", platform::LASER_JET, LASER_RESET},
        {{"LASER"}, "key n\nkey c\nkey Space\nkey Esc\n", platform::LASER_JET, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        fs::remove(printout);
        run(c.script, c.words);
        EXPECT_EQ(platform::printer_settings.printer_kind, c.kind);
        platform::printer_unit_reset();
        std::ifstream in(printout, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.substr(0, 2), c.printed);
    }
}

// ---- Pictures ------------------------------------------------------------------

ScreenPoint at(const Vec3& v) {
    ScreenPoint p;
    Real depth = 0;
    render::turn_and_project(v, p, depth);
    return p;
}

bool colour_near(ScreenPoint p, int colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (pixel(p.x + dx, p.y + dy) == colour) return true;
    return false;
}

Vec3 vec(double x, double y, double z) { return Vec3{Real(x), Real(y), Real(z)}; }

TEST_F(SettingsDialogs, BoxDrawsTheTwelveEdgesOfTheDomain) {
    const std::string turn = "key v\nkey Left\nkey Left\nkey Up\nkey Up\nkey Enter\n";
    // Midpoints of the twelve edges of the cube -2..2: one coordinate 0, the others +-2.
    std::vector<Vec3> edges;
    for (int a : {-2, 2})
        for (int b : {-2, 2}) {
            edges.push_back(vec(0, a, b));
            edges.push_back(vec(a, 0, b));
            edges.push_back(vec(a, b, 0));
        }
    run(turn + "key o\nkey b\nkey Space\nkey Enter\nkey d\n" + HIDE_BAR);
    for (const Vec3& e : edges) EXPECT_TRUE(colour_near(at(e), 15)) << at(e).x << "," << at(e).y;
    run(turn + "key d\n" + HIDE_BAR);
    int vertical_edges_seen = 0;
    for (const Vec3& e : edges)
        if (e.z == 0 && colour_near(at(e), 15)) ++vertical_edges_seen;
    EXPECT_EQ(vertical_edges_seen, 0) << "planes and axes draw no box";
}

TEST_F(SettingsDialogs, SolidHidesTheFarOfTwoOverlappingSurfaces) {
    const std::string loading = load([](document::GraphDocument& g) {
        g.layer_count = 2;
        g.layers[2] = g.layers[1];
        g.layers[1].color = 2;
        g.layers[1].expr[3].text = "-1";
        g.layers[2].color = 4;
        g.layers[2].expr[3].text = "1";
        render::mat_rotation(g.view_matrix, Real(0.5), 2, 3, 1);
        g.axes_mode = 0;
    });
    // The near surface is the one whose turned z is larger.
    render::view_unit_reset();
    render::mat_rotation(document::graph.view_matrix, Real(0.5), 2, 3, 1);
    document::graph.view_zoom = 1;
    render::refresh_view_working();
    Vec3 top = vec(0, 0, 1);
    render::view_apply(top);
    const bool top_near = top.z > 0;
    const double near_z = top_near ? 1 : -1;
    const int far_colour = top_near ? 2 : 4;
    auto far_inside_near = [&] {
        int count = 0;
        for (double x = -1.5; x <= 1.5; x += 0.1)
            for (double y = -1.5; y <= 1.5; y += 0.1) {
                const ScreenPoint p = at(vec(x, y, near_z));
                if (pixel(p.x, p.y) == far_colour) ++count;
            }
        return count;
    };
    run(loading + "key d\n" + HIDE_BAR);
    EXPECT_GT(far_inside_near(), 0) << "without Solid the far mesh shows through";
    run(loading + "key o\nkey s\nkey Space\nkey Enter\nkey d\n" + HIDE_BAR);
    EXPECT_EQ(far_inside_near(), 0);
}

// Arrows of the field (0, 1 + x/4, 0) along the x axis, seen from the front:
// each is a vertical line up from its tail.
class VectorPictures : public SettingsDialogs {
protected:
    std::string loading;
    void SetUp() override {
        SettingsDialogs::SetUp();
        loading = load([](document::GraphDocument& g) {
            document::Layer& l = g.layers[1];
            l.is_surface = false;
            l.color = 2;
            l.expr[1].text = "0";
            l.expr[2].text = "1+x/4";
            l.expr[3].text = "0";
            g.domain_subdivisions[0][2] = 1;
            g.axes_mode = 0;
            g.normalize_vectors = true;
            g.vector_scale = 1;
        });
    }
    static double tail_x(int i) { return -2 + 4.0 * i / 9; }
    // Pixels of the layer's colour straight up from the tail, in the column
    // of the body (the tails' x is summed step by step, so it may lie one
    // pixel beside the one computed here).
    static int run_up(int i) {
        const ScreenPoint t = at(vec(tail_x(i), 0, 0));
        int longest = 0;
        for (int x = t.x - 1; x <= t.x + 1; ++x) {
            int n = 0;
            while (pixel(x, t.y - n) == 2) ++n;
            if (n > longest) longest = n;
        }
        return longest;
    }
    // Pixels of the layer's colour in the row half-way up arrow i, near its body.
    static int body_width(int i, double length) {
        const ScreenPoint m = at(vec(tail_x(i), length / 2, 0));
        return test_support::count_colour(m.x - 3, m.y, m.x + 3, m.y, 2);
    }
};

TEST_F(VectorPictures, NormalizeGivesArrowsOfOneLength) {
    run(loading + "key d\n" + HIDE_BAR);
    const double length = 4.0 / 9 / 2;  // scale times the smallest step, halved
    const int expected = at(vec(0, 0, 0)).y - at(vec(0, length, 0)).y + 1;
    for (int i = 1; i < 10; ++i) EXPECT_NEAR(run_up(i), expected, 1) << "arrow " << i;
    run(loading + "key c\nkey Space\nkey Enter\nkey d\n" + HIDE_BAR);
    for (int i = 1; i < 10; ++i) {
        const double v = 1 + tail_x(i) / 4;
        EXPECT_NEAR(run_up(i), at(vec(0, 0, 0)).y - at(vec(0, v, 0)).y + 1, 1) << "arrow " << i;
    }
}

TEST_F(VectorPictures, EachArrowStyleThickensTheBodyOrTheHead) {
    struct Case {
        int style;
        int body_width;
        bool thick_head;
    };
    int thin_head_pixels = -1;
    for (const Case c : {Case{0, 1, false}, Case{1, 1, true}, Case{2, 3, false}, Case{3, 3, true}}) {
        SCOPED_TRACE(c.style);
        // Arrows as the field gives them, one unit long at the middle tail.
        run(loading + "key c\nkey Space\n" + click_row(6 + c.style) + "key Enter\nkey d\n" + HIDE_BAR);
        const int i = 4;
        const double v = 1 + tail_x(i) / 4;
        EXPECT_EQ(body_width(i, v), c.body_width);
        // The head: the barbs' pixels beside the body below the arrow's end.
        const ScreenPoint t = at(vec(tail_x(i), 0, 0)), h = at(vec(tail_x(i), v, 0));
        const int head = test_support::count_colour(t.x + 2, h.y, t.x + 20, h.y + (t.y - h.y) / 3, 2);
        if (!c.thick_head && c.style == 0) thin_head_pixels = head;
        if (c.thick_head) EXPECT_GT(head, 2 * thin_head_pixels);
        else EXPECT_GT(head, 3);
    }
}

// ---- The forms as they look -------------------------------------------------

TEST_F(SettingsDialogs, TheFourFormsInVgaAndTheTwoColourClass) {
    struct Mode {
        std::vector<std::string> words;
        const char* name;
    };
    for (const Mode& m : {Mode{{}, "vga"}, Mode{{"CGAHIGH"}, "cga_high"}}) {
        SCOPED_TRACE(m.name);
        const std::string base = (dir / m.name).string();
        run("key o\nsnap " + base + "_options.png\nkey Esc\nkey i\nsnap " + base + "_time.png\nkey Esc\nkey c\nsnap " +
                base + "_vectors.png\nkey Esc\nkey n\nsnap " + base + "_print.png\nkey c\nkey Space\nkey Esc\n",
            m.words);
        for (const char* form : {"options", "time", "vectors", "print"}) {
            const std::string name = std::string("form_") + m.name + "_" + form;
            test_support::expect_golden(base + "_" + form + ".png", "commands", name);
        }
    }
}

}  // namespace
