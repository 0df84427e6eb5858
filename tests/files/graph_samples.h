// Documents and comparisons shared by the graph-file tests: a sample graph
// with a distinct value in every stored field, and a field-by-field check.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/graph_document.h"
#include "files/graph_file.h"
#include "platform/real.h"

namespace graph_samples {

// Builds graph documents with known contents and compares two of them field by field. plain gives
// a small baseline, and distinct starts from it and overwrites it with more telling values; a test
// then saves and loads such a document and hands both copies to expect_same_document, which passes
// matrices and layers on to their own helpers. Real numbers are compared within the rounding of
// the stored text, the other fields exactly. Matrix rows and columns, axes, layers and expressions
// count from 1, domains from 0.
inline Matrix3 matrix(std::initializer_list<double> rows) {
    Matrix3 m;
    // The values are taken row by row, so the fourth lands in at(2, 1). The count is not checked:
    // a list shorter than nine would be read past its end.
    auto v = rows.begin();
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) m.at(r, c) = Real(*v++);
    return m;
}

inline Matrix3 identity() { return matrix({1, 0, 0, 0, 1, 0, 0, 0, 1}); }

// The start-up document of a fresh program: one default layer, all domains reset.
inline void plain(document::GraphDocument& g) {
    // Starting from a fresh document drops whatever the caller's held, so no earlier layer or
    // setting shows through.
    g = document::GraphDocument{};
    for (int d = 0; d < document::DOMAIN_COUNT; ++d) {
        for (int k = 1; k <= 3; ++k) {
            g.domain_min[d][k] = -2;
            g.domain_max[d][k] = 2;
            g.domain_subdivisions[d][k] = k == 3 ? 1 : 10;
            // The range from -2 to 2 is 4 wide and ten points leave nine gaps, hence 4/9. At three
            // decimals that is 0.444, about 0.00044 off, which still passes EXPECT_STORED_NEAR.
            g.domain_step[d][k] = k == 3 ? Real(1) : Real(4) / Real(9);
        }
    }
    g.view_matrix = g.final_view = g.start_view = identity();
    g.layers[1].name = "Layer One";
    g.layers[1].expr[1].text = "x";
    g.layers[1].expr[2].text = "y";
    g.layers[1].expr[3].text = "0";
    // The corner pixels of a 640 by 480 screen, in step with the 639 and 479 the settings tests
    // pass to decode_graph.
    g.frame_area = {0, 0, 639, 479};
}

// Every stored field set to a value of its own; two layers. The numbers are
// chosen so that their stored texts are exact (three decimals at most).
inline void distinct(document::GraphDocument& g) {
    // plain has to come first, as it replaces the whole document; fields not set below keep its
    // values.
    plain(g);
    g.title = "Saddle test";
    for (int d = 0; d < document::DOMAIN_COUNT; ++d) {
        for (int k = 1; k <= 3; ++k) {
            // For d = 1 and k = 2 this gives min -1.5, max 2, step 0.375 and 5 subdivisions. The
            // minimum is always below zero and the maximum above it, so no range is empty or
            // reversed.
            g.domain_min[d][k] = Real(-d) - Real(0.25) * Real(k);
            g.domain_max[d][k] = Real(d) + Real(0.5) * Real(k);
            g.domain_step[d][k] = Real(0.125) * Real(k + d);
            g.domain_subdivisions[d][k] = static_cast<std::int16_t>(d + 2 * k);
        }
    }
    g.normalize_vectors = false;
    g.show_legend = false;
    g.axes_mode = 3;
    // Not zero, and different from spare_byte_b, so a byte that is dropped or swapped with the
    // other one shows up.
    g.spare_byte_a = 0xAB;
    // The matrix is not symmetric, with -0.25 at (1, 2) and 0.125 at (2, 1), so rows and columns
    // exchanged on the way would be noticed. The start and final views differ from it and from
    // each other for the same reason.
    g.view_matrix = matrix({0.5, -0.25, 0, 0.125, 0.75, 0.5, -1, 0, 0.875});
    g.view_zoom = 1.25;
    g.singularity_f_limit = 50;
    g.singularity_pixel_limit = 150.5;
    g.shift_x = -7;
    g.shift_y = 300;
    g.stagger_layers = true;
    g.dotted_axes = true;
    g.spare_byte_b = 0x5A;
    g.t_start = -1.5;
    g.t_stop = 2.25;
    g.frame_count = 25;
    g.show_time_status = false;
    g.animate_next_draw = true;
    g.save_frames_to_disk = true;
    g.pause_between_frames = true;
    g.frame_area = {3, 5, 630, 470};
    g.start_view = matrix({1, 0, 0, 0, 0, 1, -1, 0, 0});
    g.final_view = matrix({0, 0, 0.75, 0, 1, 0, -0.75, 0, 0});
    g.start_zoom = 2;
    g.final_zoom = 0.5;
    g.arrow_style = 2;
    g.vector_scale = 1.5;
    g.solid = true;

    g.layer_count = 2;
    auto& a = g.layers[1];
    a.own_domain = true;
    a.name = "Saddle";
    a.reserved = 7;
    a.label_x = 12;
    a.label_y = -30;
    a.color = 4;
    a.is_surface = true;
    a.shown = false;
    a.op = document::Func;
    a.flow_iterations = 12;
    // 0.02 has no exact binary form, so this field depends on the tolerance when it is compared.
    a.flow_increment = 0.02;
    a.expr[1].text = "x";
    a.expr[2].text = "y";
    a.expr[3].text = "x^2-y^2";
    auto& b = g.layers[2];
    // This copies the layer's contents, as b is a reference to layers[2]. It must stay ahead of
    // the lines below, which it would otherwise undo.
    b = a;
    b.own_domain = false;
    b.name = "Its gradient";
    b.reserved = 0;
    b.label_x = 300;
    b.label_y = 46;
    b.color = 14;
    b.is_surface = false;
    b.shown = true;
    b.op = document::Grad;
    b.base = 1;
    b.opr1 = 1;
    b.opr2 = 0;
    b.flow_iterations = -3;
    b.flow_increment = -0.125;
    // The partial derivatives of layer 1's x^2-y^2: 2x along x, -2y along y and nothing along z.
    b.expr[1].text = "2*x";
    b.expr[2].text = "-(2*y)";
    b.expr[3].text = "0";
}

// Turns a Real into a built-in number that EXPECT_NEAR accepts, whichever type Real is in the
// build. The extra 1e-9 in the macro's tolerance lets a difference of exactly half a thousandth
// pass in spite of binary rounding.
inline long double ld(Real x) { return real_to_ld(x); }

// Reals survive a save within 0.0005 (three decimals, halves away from zero).
#define EXPECT_STORED_NEAR(a, b) EXPECT_NEAR(graph_samples::ld(a), graph_samples::ld(b), 0.0005L + 1e-9L)

inline void expect_same_matrix(const Matrix3& a, const Matrix3& b) {
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_STORED_NEAR(a.at(r, c), b.at(r, c)) << "row " << r << " col " << c;
}

// Of an expression only the text is compared, not its compiled form. The checks do not stop at the
// first difference, and the layer's number in a message comes from the caller's trace.
inline void expect_same_layer(const document::Layer& a, const document::Layer& b) {
    EXPECT_EQ(a.own_domain, b.own_domain);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.reserved, b.reserved);
    EXPECT_EQ(a.label_x, b.label_x);
    EXPECT_EQ(a.label_y, b.label_y);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.is_surface, b.is_surface);
    EXPECT_EQ(a.shown, b.shown);
    EXPECT_EQ(a.op, b.op);
    EXPECT_EQ(a.base, b.base);
    EXPECT_EQ(a.opr1, b.opr1);
    EXPECT_EQ(a.opr2, b.opr2);
    EXPECT_EQ(a.flow_iterations, b.flow_iterations);
    EXPECT_STORED_NEAR(a.flow_increment, b.flow_increment);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(a.expr[j].text, b.expr[j].text) << "expression " << j;
}

// Every field the file stores, except the frame area, which loading resets.
inline void expect_same_document(const document::GraphDocument& a, const document::GraphDocument& b) {
    EXPECT_EQ(a.title, b.title);
    for (int d = 0; d < document::DOMAIN_COUNT; ++d) {
        for (int k = 1; k <= 3; ++k) {
            // The trace lasts until the end of this pass of the loop, so a failure below names its
            // domain and axis.
            SCOPED_TRACE("domain " + std::to_string(d) + " axis " + std::to_string(k));
            EXPECT_STORED_NEAR(a.domain_min[d][k], b.domain_min[d][k]);
            EXPECT_STORED_NEAR(a.domain_max[d][k], b.domain_max[d][k]);
            EXPECT_STORED_NEAR(a.domain_step[d][k], b.domain_step[d][k]);
            EXPECT_EQ(a.domain_subdivisions[d][k], b.domain_subdivisions[d][k]);
        }
    }
    EXPECT_EQ(a.normalize_vectors, b.normalize_vectors);
    EXPECT_EQ(a.show_legend, b.show_legend);
    EXPECT_EQ(a.axes_mode, b.axes_mode);
    EXPECT_EQ(a.spare_byte_a, b.spare_byte_a);
    expect_same_matrix(a.view_matrix, b.view_matrix);
    EXPECT_STORED_NEAR(a.view_zoom, b.view_zoom);
    EXPECT_STORED_NEAR(a.singularity_f_limit, b.singularity_f_limit);
    EXPECT_STORED_NEAR(a.singularity_pixel_limit, b.singularity_pixel_limit);
    EXPECT_EQ(a.shift_x, b.shift_x);
    EXPECT_EQ(a.shift_y, b.shift_y);
    EXPECT_EQ(a.stagger_layers, b.stagger_layers);
    EXPECT_EQ(a.dotted_axes, b.dotted_axes);
    EXPECT_EQ(a.fixed_word, b.fixed_word);
    EXPECT_EQ(a.spare_byte_b, b.spare_byte_b);
    EXPECT_STORED_NEAR(a.t_start, b.t_start);
    EXPECT_STORED_NEAR(a.t_stop, b.t_stop);
    EXPECT_EQ(a.frame_count, b.frame_count);
    EXPECT_EQ(a.show_time_status, b.show_time_status);
    EXPECT_EQ(a.animate_next_draw, b.animate_next_draw);
    EXPECT_EQ(a.save_frames_to_disk, b.save_frames_to_disk);
    EXPECT_EQ(a.pause_between_frames, b.pause_between_frames);
    expect_same_matrix(a.start_view, b.start_view);
    expect_same_matrix(a.final_view, b.final_view);
    EXPECT_STORED_NEAR(a.start_zoom, b.start_zoom);
    EXPECT_STORED_NEAR(a.final_zoom, b.final_zoom);
    EXPECT_EQ(a.arrow_style, b.arrow_style);
    EXPECT_STORED_NEAR(a.vector_scale, b.vector_scale);
    EXPECT_EQ(a.solid, b.solid);
    EXPECT_EQ(a.flow_integrator, b.flow_integrator);
    EXPECT_EQ(a.colour_by_value, b.colour_by_value);
    // An ASSERT, because with unequal counts the loop would compare layers that one document does
    // not use. It leaves this function only; the calling test goes on.
    ASSERT_EQ(a.layer_count, b.layer_count);
    for (int i = 1; i <= a.layer_count; ++i) {
        SCOPED_TRACE("layer " + std::to_string(i));
        expect_same_layer(a.layers[i], b.layers[i]);
    }
}

}  // namespace graph_samples
