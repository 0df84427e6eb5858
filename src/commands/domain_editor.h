// The domain editor of "doMain..": the minimum, maximum and subdivisions of
// each axis of one domain in nine fields, an oblique picture of the domain's
// axes, grid points and box, the row that chooses the domain, and three
// commands.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/real.h"

namespace commands {

// One of the nine fields: its rectangle in pixels and the text it shows.
struct DomainField {
    int left = 0, right = 0, top = 0, bottom = 0;
    std::string text;
};

struct DomainEditorState {
    std::int16_t edited_domain = 0;  // kept from one use to the next
    std::int16_t domain_command_count = 1;
    std::int16_t domain_field = 0;   // 0: no field has the focus
    std::int16_t command_cursor = 0; // 0: a field has the focus
    std::array<DomainField, 10> domain_fields;  // 1..9
    bool clicked = false;            // the last field edit ended on a click
    std::uint8_t pending_character = 0;  // a key that ended a field edit, still to act on
    std::uint16_t pending_scan = 0;
    bool pending = false;
    bool done = false;
    // The picture: axis bounds, its centre in pixels, the pixels per unit,
    // the offset that centres the box, and the vertical factor of the mode.
    Real low[4]{}, high[4]{};
    Real centre_x = 0, centre_y = 0, scale = 1, offset_x = 0, offset_y = 0, aspect = 1;
};

extern DomainEditorState domain_editor_state;

// The common domain, no field, nothing pending.
void domain_editor_reset();

// Runs the editor until "Done", Esc or D; every change goes straight into
// the document. A graphics error pending at the end is reported in two
// console lines.
void domain_editor();

}  // namespace commands
