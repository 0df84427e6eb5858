// The settings dialogs: the rows of each form as a table, the values taken
// from the graph document into the fields, and the rules by which the fields
// are written back when the form closes.
#include "commands/settings_dialogs.h"

#include "commands/value_limits.h"
#include "commands/view_control.h"
#include "document/graph_document.h"
#include "files/animation_file.h"
#include "files/graph_file.h"
#include "platform/number_text.h"
#include "platform/printer.h"
#include "render/view.h"
#include "ui/form.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"

namespace commands {

namespace {

struct FormRow {
    ui::FormKind kind;
    const char* label;
    char hot = 0;  // the hot letter, when it is not the label's first
};

// Row numbers in the write-back code below follow these tables. The Options
// form's fourteen rows are as many as a 200-line screen holds.
constexpr FormRow OPTIONS_FORM[] = {
    {ui::FORM_RADIO, "No Axes"},         {ui::FORM_RADIO, "Axes Only"},
    {ui::FORM_RADIO, "Planes and Axes"}, {ui::FORM_RADIO, "Box"},
    {ui::FORM_SEPARATOR, "-"},           {ui::FORM_CHECK, "Stagger layers"},
    {ui::FORM_CHECK, "Solid"},           {ui::FORM_CHECK, "Colour by value"},
    {ui::FORM_SEPARATOR, "-"},           {ui::FORM_RADIO, "Euler"},
    {ui::FORM_RADIO, "Runge-Kutta"},     {ui::FORM_HEADING, "Assume singularity if"},
    {ui::FORM_NUMBER, " f >"},           {ui::FORM_WHOLE, " Pixels >"},
};

constexpr FormRow TIME_FORM[] = {
    {ui::FORM_NUMBER, "Start"},
    {ui::FORM_NUMBER, "Stop"},
    {ui::FORM_WHOLE, "Frames"},
    {ui::FORM_SEPARATOR, "-"},
    {ui::FORM_CHECK, "Pause between frames"},
    {ui::FORM_CHECK, "Display time status"},
    {ui::FORM_SEPARATOR, "-"},
    {ui::FORM_BUTTON, "Get final view"},
    {ui::FORM_SEPARATOR, "-"},
    {ui::FORM_CHECK, "Save to disk"},
    {ui::FORM_TEXT, "Save as:"},
};

constexpr FormRow VECTORS_FORM[] = {
    {ui::FORM_HEADING, "    Vector Display"},
    {ui::FORM_CHECK, "Normalize"},
    {ui::FORM_SEPARATOR, "-"},
    {ui::FORM_NUMBER, "Scale "},
    {ui::FORM_SEPARATOR, "-"},
    {ui::FORM_RADIO, "thin body, thin head"},
    {ui::FORM_RADIO, "thin body, thick head"},
    {ui::FORM_RADIO, "thick body,thin head"},
    {ui::FORM_RADIO, "thick body,thick head"},
};

constexpr FormRow PRINT_FORM[] = {
    {ui::FORM_RADIO, "Redraw and Print"},
    {ui::FORM_RADIO, "Cancel"},
    {ui::FORM_SEPARATOR, "-"},
    {ui::FORM_RADIO, "Dot Matrix"},
    {ui::FORM_RADIO, "Laser Jet"},
    {ui::FORM_RADIO, "PDF file", 'F'},
};

// The printer kinds of the print menu's rows 4, 5 and 6, in their order.
constexpr std::uint8_t PRINTER_ROWS[] = {platform::DOT_MATRIX, platform::LASER_JET, platform::PDF_FILE};

// Sets kind and label of every row of the table, clears their values and
// makes the table the whole form.
template <std::size_t N>
void load_form(const FormRow (&rows)[N]) {
    for (std::size_t n = 0; n < N; ++n) {
        ui::FormField& f = ui::form.form_fields[n + 1];
        f.kind = rows[n].kind;
        f.label = rows[n].label;
        f.hot = rows[n].hot;
        f.value = false;
        f.text.clear();
        f.number = 0;
        f.colour = 0;
    }
    ui::form.form_count = static_cast<std::int16_t>(N);
}

ui::FormField& row(int i) { return ui::form.form_fields[i]; }

void run() {
    bool changed = false;
    ui::run_form(changed);
}

// A frame count from the typed number: truncated, at least 1 and within
// what the document's count holds.
std::int16_t frames_from(Real number) {
    if (number < Real(1)) return 1;
    if (number >= Real(32767)) return 32767;
    return static_cast<std::int16_t>(real_trunc(number));
}

// "Save as:": the typed name up to its first ".", so an extension is
// dropped; a name that leaves nothing keeps the old one.
void store_animation_name(const std::string& typed) {
    const std::string name = typed.substr(0, typed.find('.'));
    if (!name.empty()) files::animation_file.animation_name = name;
}

// "Get final view": the view control on the final view, with the view in
// force when it started as the view to go back to; the view itself is
// put back afterwards.
void get_final_view() {
    document::GraphDocument& g = document::graph;
    render::save_views();
    render::view.revert_view = g.view_matrix;
    render::view.revert_zoom = g.view_zoom;
    g.view_matrix = g.final_view;
    g.view_zoom = g.final_zoom;
    render::refresh_view_working();
    final_view_control();
    g.final_view = g.view_matrix;
    g.final_zoom = g.view_zoom;
    render::restore_views();
}

}  // namespace

void options_dialog() {
    document::GraphDocument& g = document::graph;
    load_form(OPTIONS_FORM);
    row(1).value = g.axes_mode == 0;
    row(2).value = g.axes_mode == 2;
    row(3).value = g.axes_mode == 1;
    row(4).value = g.axes_mode == 3;
    row(6).value = g.stagger_layers;
    row(7).value = g.solid;
    row(8).value = g.colour_by_value;
    row(10).value = g.flow_integrator == document::Euler;
    row(11).value = g.flow_integrator == document::RungeKutta;
    row(13).number = g.singularity_f_limit;
    row(14).number = g.singularity_pixel_limit;
    run();
    g.axes_mode = 0;
    if (row(2).value) g.axes_mode = 2;
    if (row(3).value) g.axes_mode = 1;
    if (row(4).value) g.axes_mode = 3;
    g.stagger_layers = row(6).value;
    g.solid = row(7).value;
    g.colour_by_value = row(8).value;
    // With neither integrator chosen the graph keeps the one it had.
    if (row(10).value) g.flow_integrator = document::Euler;
    if (row(11).value) g.flow_integrator = document::RungeKutta;
    g.singularity_f_limit = real_abs(row(13).number);
    g.singularity_pixel_limit = real_abs(row(14).number);
}

void time_dialog() {
    document::GraphDocument& g = document::graph;
    load_form(TIME_FORM);
    row(1).number = g.t_start;
    row(2).number = g.t_stop;
    row(3).number = g.frame_count > 1 ? Real(g.frame_count) : Real(1);
    row(5).value = g.pause_between_frames;
    row(6).value = g.show_time_status;
    row(10).value = g.save_frames_to_disk;
    row(11).text = files::animation_file.animation_name;
    ui::form.push_button_action = get_final_view;
    run();
    ui::form.push_button_action = nullptr;
    Real start = row(1).number, stop = row(2).number;
    if (start > stop) platform::real_swap(start, stop);
    if (files::time_range_walks(start, stop)) {
        g.t_start = start;
        g.t_stop = stop;
    } else {
        ui::error_box("Error: Time range too long", "No change made.");
    }
    if (!refuse_above_largest(row(3).number)) g.frame_count = frames_from(row(3).number);
    g.pause_between_frames = row(5).value;
    g.show_time_status = row(6).value;
    g.save_frames_to_disk = row(10).value;
    store_animation_name(row(11).text);
}

void vectors_dialog() {
    document::GraphDocument& g = document::graph;
    load_form(VECTORS_FORM);
    row(2).value = g.normalize_vectors;
    row(4).number = g.vector_scale;
    for (int style = 0; style <= 3; ++style) row(6 + style).value = g.arrow_style == style;
    run();
    g.normalize_vectors = row(2).value;
    g.vector_scale = row(4).number;
    for (int style = 0; style <= 3; ++style)
        if (row(6 + style).value) g.arrow_style = static_cast<std::uint8_t>(style);
}

bool print_menu() {
    std::uint8_t& kind = platform::printer_settings.printer_kind;
    ui::form.form_current = 1;
    load_form(PRINT_FORM);
    row(1).value = true;
    for (int i = 0; i < 3; ++i) row(4 + i).value = kind == PRINTER_ROWS[i];
    run();
    if (!row(1).value) return false;
    for (int i = 0; i < 3; ++i)
        if (row(4 + i).value) kind = PRINTER_ROWS[i];
    return true;
}

}  // namespace commands
