// The frame loop: sets up t, zoom and view steps, then draws each frame —
// axes, every shown layer through its drawer, the display list, title and
// labels — and restores the view at the end.
#include "render/frame_loop.h"

#include <string>

#include "document/graph_document.h"
#include "layers/layer_chain.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "render/axes.h"
#include "render/colour_ramp.h"
#include "render/display_list.h"
#include "render/flow_drawer.h"
#include "render/legend.h"
#include "render/surface_drawer.h"
#include "render/time_status.h"
#include "render/title.h"
#include "render/vector_drawer.h"
#include "render/view.h"
#include "render/view_step.h"
#include "render/walk.h"
#include "ui/message_policy.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace render {

FrameLoopState frame_loop;

namespace {

FrameHook frame_hook;

// t of the frames when they are not counted: far enough apart that one
// picture is drawn unless the time range is huge.
constexpr double UNCOUNTED_DT = PICTURE_TIME_STEP;

struct FramePlan {
    bool counted = false;  // an animation of frame_count >= 2 frames
    int frames = 1;
    Real dt = UNCOUNTED_DT;
};

FramePlan plan_frames(bool animating) {
    const auto& g = document::graph;
    FramePlan plan;
    if (animating && g.frame_count >= 2) {
        plan.counted = true;
        plan.frames = g.frame_count;
        plan.dt = (g.t_stop - g.t_start) / Real(g.frame_count - 1);
    }
    return plan;
}

void compute_stagger_step() {
    const auto& g = document::graph;
    Real span = g.domain_max[0][document::AXIS_Z] - g.domain_min[0][document::AXIS_Z];
    Real between = g.layer_count - 1 > 1 ? Real(g.layer_count - 1) : Real(1);
    frame_loop.stagger_step = span / between;
}

// Every z level of surface layer L through level (drawing or measuring).
void walk_levels(int L, void (*level)(Real z, int L, bool& stop), bool& stop) {
    const auto& g = document::graph;
    const int d = frame_loop.current_domain;
    const Real zmin = g.domain_min[d][document::AXIS_Z], zmax = g.domain_max[d][document::AXIS_Z];
    const bool single = g.domain_subdivisions[d][document::AXIS_Z] == 1;
    Real z = single ? (zmin + zmax) / 2 : zmin;
    bool ended = false;
    while (z <= zmax && !stop && !ended) {
        level(z, L, stop);
        if (single) break;
        z = walk_next(z, g.domain_step[d][document::AXIS_Z], ended);
    }
}

// Colouring by height needs the layer's whole range of z before its first cell.
void draw_surface_layer(int L, bool& stop) {
    if (colours_by_value()) walk_levels(L, measure_surface_level, stop);
    walk_levels(L, draw_surface_level, stop);
}

void draw_layer(int L, bool& stop) {
    const auto& layer = document::graph.layers[L];
    platform::setcolor(layer.color);
    frame_loop.current_domain = static_cast<std::int16_t>(layer.own_domain ? L : 0);
    if (layer.op == document::Flow) draw_flow_layer(L, stop);
    else if (layer.is_surface) draw_surface_layer(L, stop);
    else draw_vector_layer(L, stop);
}

// A beep, then a key (read and dropped) or a click (waited out).
void pause_for_user() {
    ui::beep();
    for (;;) {
        if (ui::pointer_button_down()) {
            ui::wait_buttons_up();
            return;
        }
        ui::await_input();
        if (ui::key_pressed()) {
            std::uint8_t ch = 0;
            std::uint16_t scan = 0;
            ui::read_key(ch, scan);
            return;
        }
    }
}

void draw_one_frame(bool animating, bool& stop) {
    const auto& g = document::graph;
    // Each frame's ranges of values are its own.
    colour_ramp_reset();
    ui::clear_screen();
    ui::hide_pointer();
    draw_axes();
    if (animating && g.show_time_status) draw_time_status();
    for (int L = 1; L <= g.layer_count && !stop; ++L)
        if (g.layers[L].shown) draw_layer(L, stop);
    if (g.solid) {
        if (!stop) paint_display_list(stop);
        free_display_list();
    }
    if (!g.title.empty()) draw_title();
    if (g.show_legend) draw_labels();
}

// The layer whose values make layer L's picture: a flow line's points are
// values of the vector layer it traces.
int valued_layer(int L) {
    const auto& layer = document::graph.layers[L];
    return layer.op == document::Flow ? layer.opr1 : L;
}

// Each shown layer that gave no value at any point of any frame is told on
// a line of its own above the bottom lines the frames use (the title, the
// time status), so that an empty picture does not pass for a drawn one.
void tell_empty_layers(bool animating) {
    const auto& g = document::graph;
    int line = (g.title.empty() ? 0 : 1) + (animating && g.show_time_status ? 1 : 0);
    for (int L = 1; L <= g.layer_count; ++L) {
        const int valued = valued_layer(L);
        if (!g.layers[L].shown || (valued > 0 && layers::layer_chain.gave_value[valued])) continue;
        const std::string text = "Layer " + std::to_string(L) + " has no point with a value";
        ui::bottom_line(text, platform::getmaxy() - line * (ui::screen.line_height + 3));
        if (ui::batch_messages()) ui::report_box(text, "");
        ++line;
    }
}

}  // namespace

void set_frame_hook(const FrameHook& hook) { frame_hook = hook; }

void frame_loop_reset() {
    free_display_list();
    frame_loop = FrameLoopState{};
    frame_hook = FrameHook{};
}

void draw_frames(bool animating) {
    const auto& g = document::graph;
    Real& t = frame_loop.t_current;
    frame_loop.animating = animating;
    compute_stagger_step();
    const FramePlan plan = plan_frames(animating);
    if (animating) view_step_setup(g.frame_count);
    t = g.t_start;
    save_views();
    refresh_view_working();
    bool stop = false;
    frame_loop.frames_drawn = 0;
    frame_loop.row_too_long = false;
    layers::layer_chain.gave_value.fill(false);
    if (frame_hook.begin && !frame_hook.begin(animating)) {
        stop = true;
        ui::clear_screen();
    }
    platform::host_hold_pictures(animating);
    // Counted frames take t from the frame number, so the last one is
    // exactly t_stop and no frame is lost to rounding. A key or click between
    // frames stops too, so that frames with nothing that listens (every layer
    // hidden) never run on unstoppably over a long time range.
    bool t_ended = false;
    for (int k = 0; !stop && !t_ended && t <= g.t_stop && (!plan.counted || k < plan.frames); ++k) {
        platform::host_busy(true);
        if (k > 0) ui::key_or_click(stop);
        const bool drawing = !stop;
        if (drawing) draw_one_frame(animating, stop);
        platform::host_busy(false);
        if (!drawing) break;
        ++frame_loop.frames_drawn;
        const bool kept = !stop || (frame_loop.row_too_long && ui::batch_messages());
        if (kept && frame_hook.after_frame && !frame_hook.after_frame(animating)) stop = true;
        if (animating && g.pause_between_frames && t < g.t_stop && !stop) pause_for_user();
        t = plan.counted ? g.t_start + Real(k + 1) * plan.dt : walk_next(t, plan.dt, t_ended);
        if (plan.counted && k + 1 == plan.frames - 1) t = g.t_stop;
        if (animating) {
            view_step_apply();
            refresh_view_working();
            platform::host_present();
            platform::pace_frame();
        }
        ui::show_pointer();
    }
    platform::host_hold_pictures(false);
    if (!stop && frame_loop.frames_drawn > 0) tell_empty_layers(animating);
    restore_views();
    if (frame_hook.end) frame_hook.end(animating);
    frame_loop.animating = false;
}

void draw_preview(int mesh_thin) {
    // Solid mode is set aside for this one picture; the guard puts it back
    // even when a run-time error unwinds through the drawing.
    struct PutBack {
        bool solid = document::graph.solid;
        ~PutBack() {
            document::graph.solid = solid;
            frame_loop.mesh_thin = 1;
        }
    } put_back;
    document::graph.solid = false;
    frame_loop.mesh_thin = mesh_thin < 1 ? 1 : mesh_thin;
    draw_frames(false);
}

}  // namespace render
