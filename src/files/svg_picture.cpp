// SVG text from the picture device's shapes: numbers with at most two
// decimals, the attributes every shape shares set once on a group, texts
// escaped for XML and centred in their boxes as the screen font's would be.
#include "files/svg_picture.h"

#include <charconv>
#include <cmath>

#include "platform/cp437.h"

namespace files {

// Trailing zeros go first, then a bare point, then the sign of a negative zero: 12.50 gives 12.5,
// 3.00 gives 3, and -0.001, rounded to -0.00, gives 0. Since two decimals are written before
// trimming, the zeros removed stop at the point and 100 stays 100.
void append_number(std::string& out, double v) {
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    // A value with too many digits for the buffer is written as 0, so the attribute or path around
    // it still holds a number.
    if (ec != std::errc{}) return out.push_back('0');
#else
    // The browser build's library has no to_chars for doubles. There long
    // double has 113 bits: v * 100 is exact, and rounding it to a whole
    // number (ties to even) rounds as to_chars does.
    const long double hundredths = std::nearbyint(static_cast<long double>(v) * 100);
    // Written as a negated comparison so that NaN, which compares false, also ends here; the bound
    // keeps the cast to long long in range.
    if (!(std::fabs(hundredths) < 1e18L)) return out.push_back('0');
    const auto n = static_cast<long long>(hundredths);
    const unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    char* end = buffer;
    if (n < 0) *end++ = '-';
    // The hundredths are split into whole part and two digits: 1234 gives 12, then the point, 3
    // and 4.
    end = std::to_chars(end, buffer + sizeof buffer, m / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + m / 10 % 10);
    *end++ = static_cast<char>('0' + m % 10);
#endif
    while (end > buffer && end[-1] == '0') --end;
    if (end > buffer && end[-1] == '.') --end;
    if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') return out.push_back('0');
    out.append(buffer, end);
}

namespace {

void number(std::string& out, double v) { append_number(out, v); }

void colour(std::string& out, std::uint32_t rgb) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '#';
    // Six hex digits from the highest down, so 0x00FF80 gives #00ff80; bits above the low 24 are
    // ignored.
    for (int shift = 20; shift >= 0; shift -= 4) out += HEX[(rgb >> shift) & 15];
}

void attribute(std::string& out, const char* name, double v) {
    out += ' ';
    out += name;
    out += "=\"";
    number(out, v);
    out += '"';
}

void colour_attribute(std::string& out, const char* name, std::uint32_t rgb) {
    out += ' ';
    out += name;
    out += "=\"";
    colour(out, rgb);
    out += '"';
}

// The stroke's colour, and its width and dashes where they are not the group's.
void pen(std::string& out, const platform::PictureRecording& picture, const platform::PictureShape& shape,
         const platform::PictureInk& ink) {
    // The mask keeps the index within 0 to 15 whatever the shape holds.
    colour_attribute(out, "stroke", ink[shape.stroke & 15]);
    if (shape.width != 1) attribute(out, "stroke-width", shape.width);
    const platform::DashPattern dash = platform::dash_pattern(shape.dash);
    if (dash.count == 0) return;
    out += " stroke-dasharray=\"";
    for (int i = 0; i < dash.count; ++i) {
        if (i > 0) out += ' ';
        // Dash lengths are scaled by screen_px into the picture's units: a length of 4 with a
        // screen_px of 1.5 is written as 6.
        number(out, dash.lengths[i] * picture.screen_px);
    }
    out += '"';
}

void path(std::string& out, const platform::PictureRecording& picture, const platform::PictureShape& shape,
          const platform::PictureInk& ink) {
    // All shapes share one point array; first is where this shape's run of count points begins.
    const platform::PicturePoint* p = picture.points.data() + shape.first;
    out += "<path d=\"";
    for (std::uint32_t i = 0; i < shape.count; ++i) {
        out += i == 0 ? 'M' : 'L';
        number(out, p[i].x);
        out += ' ';
        number(out, p[i].y);
    }
    // A single point gets a line to itself, because a lone move draws nothing, while a zero-length
    // line with the group's round caps shows as a dot.
    if (shape.count == 1) {
        out += 'L';
        number(out, p[0].x);
        out += ' ';
        number(out, p[0].y);
    }
    if (shape.closed) out += 'Z';
    out += '"';
    // An unfilled path writes no fill and inherits none from the group.
    if (shape.filled) colour_attribute(out, "fill", ink[shape.fill & 15]);
    if (shape.stroked) pen(out, picture, shape, ink);
    else out += " stroke=\"none\"";
    out += "/>\n";
}

// Pixels of one colour: one path of a square for each.
void pixels(std::string& out, const platform::PictureRecording& picture, const platform::PictureShape& shape,
            const platform::PictureInk& ink) {
    const platform::PicturePoint* p = picture.points.data() + shape.first;
    out += "<path d=\"";
    // Points come in pairs, a corner and then a size: corner 10, 20 with size 2, 2 gives M10
    // 20h2v2h-2Z. A last point without a partner is skipped.
    for (std::uint32_t i = 0; i + 1 < shape.count; i += 2) {
        out += 'M';
        number(out, p[i].x);
        out += ' ';
        number(out, p[i].y);
        out += 'h';
        number(out, p[i + 1].x);
        out += 'v';
        number(out, p[i + 1].y);
        out += 'h';
        number(out, -p[i + 1].x);
        out += 'Z';
    }
    out += '"';
    // The squares are filled areas, yet their colour is the shape's stroke colour.
    colour_attribute(out, "fill", ink[shape.stroke & 15]);
    out += "/>\n";
}

// Quotes stay as they are, so the result is fit for element content but not for an attribute
// value.
void escaped(std::string& out, const std::string& text) {
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
}

void text(std::string& out, const platform::PictureRecording& picture, const platform::PictureShape& shape,
          const platform::PictureInk& ink) {
    const platform::PicturePoint* p = picture.points.data() + shape.first;
    out += "<text";
    // The first point is the box's corner and the second its size; x is the middle of the box
    // because the group anchors text at its middle.
    attribute(out, "x", p[0].x + p[1].x / 2);
    attribute(out, "y", p[0].y + p[1].y * platform::TEXT_BASELINE_OF_BOX);
    attribute(out, "font-size", p[1].y * platform::TEXT_SIZE_OF_BOX);
    colour_attribute(out, "fill", ink[shape.stroke & 15]);
    out += '>';
    escaped(out, platform::cp437_to_utf8(picture.texts[shape.text]));
    out += "</text>\n";
}

void shape_element(std::string& out, const platform::PictureRecording& picture, const platform::PictureShape& shape,
                   const platform::PictureInk& ink) {
    const platform::PicturePoint* p = picture.points.data() + shape.first;
    switch (shape.kind) {
    case platform::ShapeKind::Path: path(out, picture, shape, ink); break;
    case platform::ShapeKind::Circle:
        out += "<circle";
        attribute(out, "cx", p[0].x);
        attribute(out, "cy", p[0].y);
        // The second point carries the radius in its x; its y is not used.
        attribute(out, "r", p[1].x);
        pen(out, picture, shape, ink);
        out += "/>\n";
        break;
    case platform::ShapeKind::Pixels: pixels(out, picture, shape, ink); break;
    case platform::ShapeKind::Text: text(out, picture, shape, ink); break;
    }
}

}  // namespace

std::string svg_document(const platform::PictureRecording& picture, const platform::PictureInk& ink) {
    std::string out;
    // Only an estimate to spare reallocations: 10 shapes with 40 points reserve 128 + 640 + 480 =
    // 1248 bytes.
    out.reserve(128 + picture.shapes.size() * 64 + picture.points.size() * 12);
    const std::string w = std::to_string(picture.width), h = std::to_string(picture.height);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           " " + h + "\">\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\"";
    // The background takes colour 0 and comes before the group, so that everything else paints
    // over it.
    colour_attribute(out, "fill", ink[0]);
    out += "/>\n";
    // The shape writers leave out what is set here, so changing the fill, width, caps or anchor
    // changes shapes that rely on inheriting them.
    out += "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\" font-family=\"";
    out += platform::PICTURE_FONT;
    out += ", monospace\" text-anchor=\"middle\" xml:space=\"preserve\">\n";
    for (const platform::PictureShape& shape : picture.shapes) shape_element(out, picture, shape, ink);
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace files
