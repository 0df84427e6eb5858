// The layer editor driven through the real program from scripts of keys and
// clicks: what the user types ends up in the document, the picture and the
// saved file; the messages it shows; its pictures in two display classes.
#include "commands/layer_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "commands/editor_run.h"
#include "commands/layer_panel.h"
#include "document/graph_document.h"
#include "expr/evaluator.h"
#include "files/graph_file.h"
#include "platform/dos.h"
#include "platform/sound.h"
#include "render/view.h"
#include "shell/menu_bar.h"
#include "ui/line_editor.h"

namespace {

using document::graph;
using editor_test::centred_in_box;
using editor_test::error_box_line;
using editor_test::run;

// n presses of one key, one script line each.
std::string keys(const char* key, int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += std::string("key ") + key + "\n";
    return lines;
}

// From the operator field (where the editor starts) to field n.
std::string to_field(int n) { return keys("Tab", n - 2); }

// Places on the VGA screen: the middle of a button and of a list row.
constexpr int DOT_BUTTON_X = 96, OPERATOR_ROW_Y = 67;
int list_row_y(int n) { return 24 + 12 * n; }
constexpr int LIST_X = 550;

const document::Layer& layer(int n) { return graph.layers[n]; }

TEST(LayerEditor, ATypedSaddleIsDrawnAtItsGridPointsAndSaved) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" / (REAL_IS_48 ? "saddle48" : "saddle87");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string start = platform::current_directory();
    ASSERT_TRUE(platform::change_directory(dir.string()));

    ASSERT_TRUE(run("key y\n" + to_field(11) + "text ~x*y\nkey Esc\nkey d\nkey s\ntext SADDLE\nkey Enter\n"));
    EXPECT_EQ(layer(1).expr[3].text, "x*y");

    // Every grid point of the 10 x 10 grid over [-2, 2], walked as the drawer
    // walks it, lies on a pixel of the layer's colour.
    const Real step = Real(4) / Real(9);
    int points = 0;
    for (Real y = -2; y <= Real(2) + step / Real(2); y = y + step)
        for (Real x = -2; x <= Real(2) + step / Real(2); x = x + step) {
            ScreenPoint p;
            Real depth = 0;
            render::turn_and_project(Vec3{x, y, x * y}, p, depth);
            if (p.x >= shell::menu.left - 2 || p.y > platform::getmaxy() - 10) continue;  // under the bar or title
            ++points;
            EXPECT_EQ(test_support::pixel(p.x, p.y), 1) << "at " << p.x << ", " << p.y;
        }
    EXPECT_GT(points, 80);

    document::GraphDocument saved;
    ASSERT_TRUE(files::read_graph_file("SADDLE.VXF", saved, 639, 479));
    EXPECT_EQ(saved.layers[1].expr[1].text, "x");
    EXPECT_EQ(saved.layers[1].expr[2].text, "y");
    EXPECT_EQ(saved.layers[1].expr[3].text, "x*y");
    platform::change_directory(start);
    fs::remove_all(dir);
}

// Scripts that end with an error box open, and the two lines it shows.
TEST(LayerEditor, RefusedInputShowsItsMessage) {
    struct Case {
        const char* what;
        std::string script;
        const char* line1;
        const char* line2;
    };
    const std::string three_layers = "key y\nkey F9\nkey F9\n";
    const Case cases[] = {
        {"operand digit of the layer itself", three_layers + to_field(7) + "key 3\n", "Error:", "Illegal Value"},
        {"operand digit above the layer", three_layers + to_field(6) + "key 5\n", "Error:", "Illegal Value"},
        {"syntax error in expression 1", "key y\n" + to_field(9) + "text ~2x\nkey Enter\n", "Error:",
         "Syntax error in function"},
        {"syntax error in expression 2", "key y\n" + to_field(10) + "text ~2x\nkey Tab\n", "Error:",
         "   Syntax error in function"},
        {"syntax error in expression 3", "key y\n" + to_field(11) + "text ~x+\nkey Tab\n", "Error:",
         "   Syntax error in function"},
        {"flow increment 0", "key y\n" + to_field(4) + "text ~0\nkey Enter\n", "Error:", "Ilegal value."},
        {"flow increment -1", "key y\n" + to_field(4) + "text ~-1\nkey Enter\n", "Error:", "Ilegal value."},
        {"flow iterations not a number", "key y\n" + to_field(5) + "text ~abc\nkey Tab\n", "Error:", "Ilegal value."},
        {"flow iterations above the largest", "key y\n" + to_field(5) + "text 40000\nkey Tab\n", "Error:",
         "Largest value is 32767"},
        {"a flow increment stored as 0", "key y\n" + to_field(4) + "text 0.0004\nkey Tab\n", "Error:",
         "Smallest step is 0.001"},
        {"a seventh layer", "key y\n" + keys("F9", 6), "Error:", " Cannot Copy"},
        {"deleting the only layer", "key y\nkey F10\n", "Error:", " Cannot Delete "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(run(c.script));
        EXPECT_EQ(error_box_line(1), centred_in_box(c.line1));
        EXPECT_EQ(error_box_line(2), centred_in_box(c.line2));
    }
    EXPECT_EQ(graph.layer_count, 1) << "the only layer is kept";
}

TEST(LayerEditor, ASyntaxErrorReopensTheFieldWithTheCursorOnTheFault) {
    ASSERT_TRUE(run("key y\n" + to_field(9) + "text ~2x\nkey Enter\nkey Space\n"));
    EXPECT_EQ(layer(1).expr[1].text, "2x") << "the text is stored as typed";
    EXPECT_EQ(ui::line_editor.scroll + ui::line_editor.position + 1, 2) << "cursor on column 2";
    // Leaving is refused until the text compiles; then it goes.
    ASSERT_TRUE(run("key y\n" + to_field(9) + "text ~2x\nkey Enter\nkey Space\nkey Esc\nkey Space\nkey Home\n"
                    "text ~3*x\nkey Esc\n"));
    EXPECT_EQ(layer(1).expr[1].text, "3*x");
    EXPECT_TRUE(shell::menu.menu_shown);
}

// A formula of 159 tokens, far over the limit, gives one box: after one key
// the editor shows no box any more.
TEST(LayerEditor, AFormulaOverTheTokenLimitGivesOneBox) {
    std::string formula = "x";
    for (int i = 0; i < 79; ++i) formula += "+x";
    ASSERT_TRUE(run("key y\n" + to_field(9) + "text " + formula + "\nkey Enter\n"));
    EXPECT_EQ(error_box_line(1), centred_in_box("Expression too complicated."));
    ASSERT_TRUE(run("key y\n" + to_field(9) + "text " + formula + "\nkey Enter\nkey Space\n"));
    EXPECT_FALSE(test_support::screen_shows("Expression too complicated.")) << "no second box";
}

TEST(LayerEditor, OperandsAndFlowValues) {
    const std::string three_layers = "key y\nkey F9\nkey F9\n";
    ASSERT_TRUE(run(three_layers + to_field(7) + "key 3\nkey Space\nkey 2\nkey Esc\n"));
    EXPECT_EQ(layer(3).opr1, 2);
    ASSERT_TRUE(run(three_layers + to_field(7) + "key 2\nkey 0\nkey Esc\n"));
    EXPECT_EQ(layer(3).opr1, 0) << "0 is always accepted";
    ASSERT_TRUE(run("key y\n" + to_field(8) + "key 1\nkey Esc\n"));
    EXPECT_EQ(layer(1).opr2, 0) << "layer 1 has no earlier layer";

    ASSERT_TRUE(run("key y\n" + to_field(5) + "text ~2.7\nkey Tab\n" + "text ~0.25\nkey Esc\n"));
    EXPECT_EQ(layer(1).flow_iterations, 2);
    ASSERT_TRUE(run("key y\n" + to_field(4) + "text ~0\nkey Enter\nkey Space\ntext ~0.5\nkey Esc\n"));
    EXPECT_EQ(layer(1).flow_increment, Real(0.5));
}

TEST(LayerEditor, TheOperatorOfLayerOneStaysFunc) {
    ASSERT_TRUE(run("key y\nkey Right\nkey Right\nkey Enter\nkey Left\nkey Esc\n"));
    EXPECT_EQ(layer(1).op, document::Func);
    EXPECT_EQ(layer(1).expr[1].text, "x");
    platform::clear_tone_record();
    ASSERT_TRUE(run("key y\nclick " + std::to_string(DOT_BUTTON_X) + " " + std::to_string(OPERATOR_ROW_Y) + "\n"));
    EXPECT_EQ(platform::tone_record().size(), 1u) << "one beep";
    EXPECT_EQ(commands::layer_editor_state.operator_button, commands::BUTTON_FUNC);
}

// Layer 2 is a copy of layer 1 with operand 1; Dot on it, confirmed with
// Enter, gives x, y and the dot product of layer 1 with itself.
TEST(LayerEditor, DotConfirmedBuildsASurfaceOfTheDotProduct) {
    ASSERT_TRUE(run("key y\nkey F9\n" + to_field(8) + "key 1\n" + keys("Up", 6) + "key Right\nkey Enter\nkey Esc\n"));
    ASSERT_EQ(graph.layer_count, 2);
    const document::Layer& dot = layer(2);
    EXPECT_EQ(dot.op, document::Dot);
    EXPECT_TRUE(dot.is_surface);
    EXPECT_EQ(dot.expr[1].text, "x");
    EXPECT_EQ(dot.expr[2].text, "y");
    bool failed = false;
    Real value = 0;
    expr::evaluate_expression(dot.expr[3].code, Vec3{1.5, -2, 0.5}, 0, failed, value);
    EXPECT_FALSE(failed);
    EXPECT_EQ(value, Real(6.25)) << dot.expr[3].text;  // 1.5^2 + 2^2 + 0^2
}

// Layer 2 is the gradient of layer 1, built while layer 1 was the plane.
// F8 rebuilds it at once; leaving the editor rebuilds it too.
TEST(LayerEditor, ALayerDerivedFromAnEditedTextFollowsIt) {
    const std::string gradient = "key y\nkey F9\nkey Right\nkey Right\nkey Right\nkey Enter\nkey F1\n" + to_field(11) +
                                 "text x*y\nkey Enter\n";
    ASSERT_TRUE(run(gradient));
    EXPECT_EQ(layer(2).expr[1].text, "0") << "built from the plane, not yet rebuilt";
    ASSERT_TRUE(run(gradient + "key F8\n"));
    EXPECT_EQ(layer(2).expr[1].text, "y");
    EXPECT_EQ(layer(2).expr[2].text, "x");
    ASSERT_TRUE(run(gradient + "key Esc\n"));
    EXPECT_EQ(layer(2).expr[1].text, "y");
    EXPECT_EQ(layer(2).expr[2].text, "x");
    bool failed = false;
    Real value = 0;
    expr::evaluate_expression(layer(2).expr[1].code, Vec3{1.5, -2, 0}, 0, failed, value);
    EXPECT_FALSE(failed);
    EXPECT_EQ(value, Real(-2)) << "the code is rebuilt with the text";
}

// An edit in a later session of the editor, then Draw and Save: the saved
// derived texts are those of a graph whose gradient was built from the new
// formula in the first place.
TEST(LayerEditor, TheSavedGradientAfterAnEditIsThatOfTheNewFormula) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" / (REAL_IS_48 ? "follow48" : "follow87");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string start = platform::current_directory();
    ASSERT_TRUE(platform::change_directory(dir.string()));
    const std::string grad = "key F9\nkey Right\nkey Right\nkey Right\nkey Enter\n";
    const std::string formula = to_field(11) + "text sin(x*y)+x^2\nkey Enter\n";
    ASSERT_TRUE(run("key y\n" + grad + "key Esc\nkey y\nkey F1\n" + formula + "key Esc\nkey d\n" +
                    "key s\ntext EDITED\nkey Enter\n"));
    ASSERT_TRUE(run("key y\n" + formula + keys("Tab", 4) + grad + "key Esc\nkey s\ntext FRESH\nkey Enter\n"));
    document::GraphDocument edited, fresh;
    ASSERT_TRUE(files::read_graph_file("EDITED.VXF", edited, 639, 479));
    ASSERT_TRUE(files::read_graph_file("FRESH.VXF", fresh, 639, 479));
    EXPECT_EQ(edited.layers[1].expr[3].text, "sin(x*y)+x^2");
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(edited.layers[2].expr[k].text, fresh.layers[2].expr[k].text);
    }
    EXPECT_NE(edited.layers[2].expr[1].text, "0");
    platform::change_directory(start);
    fs::remove_all(dir);
}

// A text field reached by Tab shows its text marked; the first typed key
// replaces it, an arrow edits it as it is.
TEST(LayerEditor, TypingOverAFieldReplacesItsText) {
    ASSERT_TRUE(run("key y\n" + to_field(11)));
    int x = 0, y = 0, width = 0;
    commands::text_strip(commands::FIELD_EXPR3, x, y, width);
    EXPECT_EQ(editor_test::cell_character(x + 1, y + ui::screen.line_height, 0), '0') << "the 0 in reverse";
    ASSERT_TRUE(run("key y\n" + to_field(11) + "text x^2-y^2\nkey Esc\n"));
    EXPECT_EQ(layer(1).expr[3].text, "x^2-y^2");
    ASSERT_TRUE(run("key y\n" + to_field(11) + "key End\ntext +x\nkey Esc\n"));
    EXPECT_EQ(layer(1).expr[3].text, "0+x");
    ASSERT_TRUE(run("key y\n" + to_field(9) + "text 2x\nkey Enter\nkey Space\ntext *\nkey Esc\n"));
    EXPECT_EQ(layer(1).expr[1].text, "2*x") << "a refused text is edited from its fault, not replaced";
}

TEST(LayerEditor, HideAndShowAreStoredWhenTheFocusLeaves) {
    ASSERT_TRUE(run("key y\n" + to_field(12) + "key Left\n"));
    EXPECT_TRUE(layer(1).shown) << "a choice waits until the focus leaves";
    ASSERT_TRUE(run("key y\n" + to_field(12) + "key Left\nkey Tab\n"));
    EXPECT_FALSE(layer(1).shown);
}

TEST(LayerEditor, PanelButtonsAndListRowsByThePointer) {
    // The colour button acts like Space; a text box clicked is edited by the next key.
    ASSERT_TRUE(run("key y\nclick 393 295\nclick 200 202\ntext ~y*y\nkey Esc\n"));
    EXPECT_EQ(layer(1).color, 2);
    EXPECT_EQ(layer(1).expr[1].text, "y*y");
    // The pointer over a list row marks it instead of the current layer's row
    // (a marked row has its frame one pixel inside the list's left edge).
    ASSERT_TRUE(run("key y\nkey F9\nmove " + std::to_string(LIST_X) + " " + std::to_string(list_row_y(4)) + "\n"));
    EXPECT_EQ(test_support::pixel(489, list_row_y(4)), 1);
    EXPECT_NE(test_support::pixel(489, list_row_y(2)), 1);
}

TEST(LayerEditor, AClickOutsideLeavesAndRebuildsTheCurrentLayer) {
    // Grad chosen on layer 2 but not confirmed: the click outside builds it.
    ASSERT_TRUE(run("key y\nkey F9\nkey Right\nkey Right\nkey Right\nclick 300 420\n"));
    EXPECT_EQ(layer(2).op, document::Grad);
    EXPECT_FALSE(layer(2).is_surface);
    EXPECT_EQ(layer(2).expr[1].text, "0") << "the gradient of the plane z = 0";
    EXPECT_TRUE(shell::menu.menu_shown);
    EXPECT_EQ(test_support::pixel(300, 420), 0) << "the screen before the editor is back";
}

TEST(LayerEditor, ListRowsActLikeTheirKeys) {
    // Add Layer twice, show layer 1, rename it, then Delete it.
    // With n layers, "F9]  Add Layer" is row n + 3.
    const std::string add = "click " + std::to_string(LIST_X) + " " + std::to_string(list_row_y(4)) + "\n";
    ASSERT_TRUE(run("key y\n" + add + "click " + std::to_string(LIST_X) + " " + std::to_string(list_row_y(5)) + "\n" +
                    "click " + std::to_string(LIST_X) + " " + std::to_string(list_row_y(1)) + "\n"));
    EXPECT_EQ(graph.layer_count, 3);
    EXPECT_EQ(document::layer_selection.current_layer, 1);
    ASSERT_TRUE(run("key y\nkey F9\nkey F10\nkey y\nkey F1\n" + to_field(13) + "key Space\nkey Space\nkey Esc\n"));
    EXPECT_EQ(graph.layer_count, 1);
    EXPECT_EQ(layer(1).color, 3);
}

// F10 asks before it deletes: y or Y deletes the current layer, any other
// answer keeps the table.
TEST(LayerEditor, DeletingALayerAsksFirst) {
    struct Case {
        const char* answer;
        int layers_after;
    };
    for (const Case& c : {Case{"y", 1}, Case{"Y", 1}, Case{"n", 2}, Case{"Space", 2}}) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(run("key y\nkey F9\nkey F10\n"));
        EXPECT_TRUE(test_support::screen_shows("Delete this layer?"));
        ASSERT_TRUE(run("key y\nkey F9\nkey F10\nkey " + std::string(c.answer) + "\n"));
        EXPECT_EQ(graph.layer_count, c.layers_after);
    }
}

TEST(LayerEditor, TheNarrowClassRunsInTheTwoColourClassWithColourNames) {
    ASSERT_TRUE(run("key y\n", {"CGALOW"}));
    EXPECT_EQ(ui::screen.display_class, ui::CLASS_CGA_HIGH);
    EXPECT_EQ(platform::getmaxx(), 639);
    // The colour field's label, centred on the bottom row of its button.
    EXPECT_EQ(editor_test::screen_text(378, 161, 4, 1), "cyan");
    // The colours cycle through those of the 320-pixel class: 2, 3, then 1 again.
    ASSERT_TRUE(run("key y\n" + to_field(13) + "key Enter\nkey Enter\nkey Esc\n", {"CGALOW"}));
    EXPECT_EQ(layer(1).color, 3);
    ASSERT_TRUE(run("key y\n" + to_field(13) + "key Enter\nkey Enter\nkey Enter\nkey Esc\n", {"CGALOW"}));
    EXPECT_EQ(layer(1).color, 1);
    EXPECT_EQ(ui::screen.display_class, ui::CLASS_CGA_LOW);
    EXPECT_EQ(platform::getmaxx(), 319);
    EXPECT_EQ(platform::getbkcolor(), 1);
}

TEST(LayerEditor, PicturesInVgaAndHercules) {
    // A second layer with the cross operator, so that dim and bright labels show.
    const std::string script = "key y\nkey F9\nkey Right\nkey Right\nkey Enter\nkey Space\n";
    ASSERT_TRUE(run(script));
    editor_test::expect_golden("layer_editor_vga");
    ASSERT_TRUE(run(script, {"HERCULES"}));
    editor_test::expect_golden("layer_editor_hercules");
}

// Keys the editors do not know, long texts and clicks anywhere, from a fixed
// seed: the program neither crashes nor hangs, and the table stays sound.
TEST(LayerEditor, RandomKeysAndClicksNeverBreakTheProgram) {
    std::mt19937 random(20261224);
    const char* const named[] = {"Tab", "Up", "Down", "Left", "Right", "Enter", "Space", "Esc", "Home", "End",
                                 "PgUp", "PgDn", "Ins", "Del", "Backspace", "F1", "F2", "F3", "F4", "F5",
                                 "F6", "F7", "F8", "F9", "F10", "Pad5"};
    // Letters that would quit, print or touch files are left out.
    const std::string typed = "abcdefghijkmortuvwxzABCDEFGHIJKMORTUVWXZ0123456789+-*/^().,~!{ ";
    std::string script = "key y\n";
    for (int event = 0; event < 3000; ++event) {
        const int kind = static_cast<int>(random() % 20);
        if (kind < 8) {
            script += std::string("key ") + named[random() % std::size(named)] + "\n";
        } else if (kind < 14) {
            const char c = typed[random() % typed.size()];
            script += c == ' ' ? "key Space\n" : std::string("key ") + c + "\n";
        } else if (kind < 19) {
            script += "click " + std::to_string(random() % 640) + " " + std::to_string(random() % 480) + "\n";
        } else {
            script += "text " + std::string(254, "xy1*+"[random() % 5]) + "\n";
        }
        if (event % 500 == 499) script += event % 1000 == 999 ? "key Esc\nkey m\n" : "key Esc\nkey Y\n";
    }
    EXPECT_TRUE(run(script));
    EXPECT_GE(graph.layer_count, 1);
    EXPECT_LE(graph.layer_count, document::MAX_LAYERS);
    EXPECT_GE(document::layer_selection.current_layer, 1);
    EXPECT_LE(document::layer_selection.current_layer, graph.layer_count);
}

}  // namespace
