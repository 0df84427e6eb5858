// A PDF from the picture device's shapes: one page whose content stream
// paints them in the order drawn (the picture's y turned over, as PDF counts
// from the bottom), setting colours, widths and dashes only when they
// change; polygons are filled by the even-odd rule as on the screen. Texts
// are set in DejaVu Sans Mono in WinAnsi encoding, so that text tools read
// them; the font file is embedded whole when the machine has it.
#include "files/pdf_picture.h"

#include <array>
#include <vector>

#include "files/svg_picture.h"
#include "platform/cp437.h"
#include "platform/deflate.h"
#include "platform/dos.h"

namespace files {

namespace {

// DejaVu Sans Mono's metrics in thousandths of the font size.
constexpr int FONT_ADVANCE = 602;
constexpr const char* FONT_DESCRIPTOR_METRICS =
    "/Flags 33 /FontBBox [-559 -375 718 1028] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80";

// Bezier handles of a quarter circle, as a part of the radius.
constexpr double QUARTER_ARC = 0.5523;

struct Content {
    std::string out;
    double height = 0;  // of the page, to turn y over
    long long fill = -1, stroke = -1;  // the colours in force, -1 for none yet
    float width = -1;
    int dash = -1;

    void number(double v) {
        append_number(out, v);
        out += ' ';
    }
    void point(const platform::PicturePoint& p) {
        number(p.x);
        number(height - p.y);
    }
    void colour(std::uint32_t rgb, const char* op) {
        for (int shift = 16; shift >= 0; shift -= 8) number(((rgb >> shift) & 0xFF) / 255.0);
        out += op;
        out += '\n';
    }
    void fill_colour(std::uint32_t rgb) {
        if (fill != rgb) colour(rgb, "rg");
        fill = rgb;
    }
    void stroke_colour(std::uint32_t rgb) {
        if (stroke != rgb) colour(rgb, "RG");
        stroke = rgb;
    }
};

void set_pen(Content& c, const platform::PictureRecording& picture, const platform::PictureShape& shape,
             const platform::PictureInk& ink) {
    c.stroke_colour(ink[shape.stroke & 15]);
    if (c.width != shape.width) {
        c.number(shape.width);
        c.out += "w\n";
        c.width = shape.width;
    }
    if (c.dash == shape.dash) return;
    c.dash = shape.dash;
    const platform::DashPattern dash = platform::dash_pattern(shape.dash);
    c.out += '[';
    for (int i = 0; i < dash.count; ++i) c.number(dash.lengths[i] * picture.screen_px);
    c.out += "] 0 d\n";
}

void path(Content& c, const platform::PictureRecording& picture, const platform::PictureShape& shape,
          const platform::PictureInk& ink) {
    const platform::PicturePoint* p = picture.points.data() + shape.first;
    if (shape.filled) c.fill_colour(ink[shape.fill & 15]);
    if (shape.stroked) set_pen(c, picture, shape, ink);
    c.point(p[0]);
    c.out += "m ";
    for (std::uint32_t i = 1; i < shape.count; ++i) {
        c.point(p[i]);
        c.out += "l ";
    }
    if (shape.count == 1) {
        c.point(p[0]);
        c.out += "l ";
    }
    if (shape.closed) c.out += "h ";
    c.out += shape.filled ? (shape.stroked ? "B*\n" : "f*\n") : "S\n";
}

void circle(Content& c, const platform::PictureRecording& picture, const platform::PictureShape& shape,
            const platform::PictureInk& ink) {
    const platform::PicturePoint* p = picture.points.data() + shape.first;
    const double x = p[0].x, y = c.height - p[0].y, r = p[1].x, k = QUARTER_ARC * r;
    set_pen(c, picture, shape, ink);
    // Four quarters, anticlockwise from the right.
    const double arcs[4][6] = {{x + r, y + k, x + k, y + r, x, y + r},
                               {x - k, y + r, x - r, y + k, x - r, y},
                               {x - r, y - k, x - k, y - r, x, y - r},
                               {x + k, y - r, x + r, y - k, x + r, y}};
    c.number(x + r);
    c.number(y);
    c.out += "m ";
    for (const auto& arc : arcs) {
        for (double v : arc) c.number(v);
        c.out += "c ";
    }
    c.out += "S\n";
}

void pixels(Content& c, const platform::PictureRecording& picture, const platform::PictureShape& shape,
            const platform::PictureInk& ink) {
    const platform::PicturePoint* p = picture.points.data() + shape.first;
    c.fill_colour(ink[shape.stroke & 15]);
    for (std::uint32_t i = 0; i + 1 < shape.count; i += 2) {
        c.number(p[i].x);
        c.number(c.height - p[i].y - p[i + 1].y);
        c.number(p[i + 1].x);
        c.number(p[i + 1].y);
        c.out += "re ";
    }
    c.out += "f\n";
}

// A code page 437 text as WinAnsi bytes in a PDF string; a character that
// encoding lacks is a question mark.
std::string win_ansi_string(const std::string& text) {
    std::string out = "(";
    for (unsigned char byte : text) {
        const std::uint16_t cp = platform::cp437_code_point(byte);
        char c = '?';
        if ((cp >= 32 && cp < 127) || (cp >= 0xA0 && cp <= 0xFF)) c = static_cast<char>(cp);
        else if (cp == 0x0192) c = static_cast<char>(0x83);
        else if (cp == 0x2022) c = static_cast<char>(0x95);
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

void text(Content& c, const platform::PictureRecording& picture, const platform::PictureShape& shape,
          const platform::PictureInk& ink) {
    const platform::PicturePoint* p = picture.points.data() + shape.first;
    const std::string& t = picture.texts[shape.text];
    const double size = p[1].y * platform::TEXT_SIZE_OF_BOX;
    const double width = size * FONT_ADVANCE / 1000.0 * static_cast<double>(t.size());
    c.fill_colour(ink[shape.stroke & 15]);
    c.out += "BT /F1 ";
    c.number(size);
    c.out += "Tf ";
    c.number(p[0].x + (p[1].x - width) / 2);
    c.number(c.height - (p[0].y + p[1].y * platform::TEXT_BASELINE_OF_BOX));
    c.out += "Td " + win_ansi_string(t) + " Tj ET\n";
}

std::string content_stream(const platform::PictureRecording& picture, const platform::PictureInk& ink) {
    Content c;
    c.height = picture.height;
    c.out.reserve(64 + picture.points.size() * 14 + picture.shapes.size() * 8);
    c.out += "1 J 1 j\n";
    c.fill_colour(ink[0]);
    c.out += "0 0 " + std::to_string(picture.width) + " " + std::to_string(picture.height) + " re f\n";
    for (const platform::PictureShape& shape : picture.shapes) {
        switch (shape.kind) {
        case platform::ShapeKind::Path: path(c, picture, shape, ink); break;
        case platform::ShapeKind::Circle: circle(c, picture, shape, ink); break;
        case platform::ShapeKind::Pixels: pixels(c, picture, shape, ink); break;
        case platform::ShapeKind::Text: text(c, picture, shape, ink); break;
        }
    }
    return c.out;
}

// The font file's bytes, or nothing when it cannot be read.
std::string font_file() {
    platform::DosFile file;
    if (!platform::file_open(file, PDF_FONT_FILE, platform::FileMode::read, 1)) return {};
    std::string bytes;
    char buffer[64 * 1024];
    for (std::size_t n; (n = platform::file_read_block(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    platform::file_close(file);
    return bytes;
}

// The numbered objects of the file, written one after another with the
// table of where each begins.
struct PdfFile {
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;

    void object(const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    void stream(const std::string& dictionary, const std::string& bytes) {
        object("<< " + dictionary + " /Length " + std::to_string(bytes.size()) + " /Filter /FlateDecode >>\nstream\n" +
               bytes + "\nendstream");
    }
    std::string finish() {
        const std::size_t table = out.size();
        out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t at : offsets) {
            std::string n = std::to_string(at);
            out += std::string(10 - n.size(), '0') + n + " 00000 n \n";
        }
        out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
               " /Root 1 0 R /Info 8 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
        return out;
    }
};

std::string widths() {
    std::string out = "[";
    for (int c = 32; c <= 255; ++c) out += std::to_string(FONT_ADVANCE) + (c < 255 ? " " : "]");
    return out;
}

}  // namespace

// Objects: 1 catalog, 2 pages, 3 the page, 4 its content, 5 the font, 6 its
// descriptor, 7 the font file (an empty stream when the machine lacks it), 8 info.
std::string pdf_document(const platform::PictureRecording& picture, const platform::PictureInk& ink) {
    PdfFile pdf;
    const std::string w = std::to_string(picture.width), h = std::to_string(picture.height);
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
               "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>");
    pdf.stream("", platform::deflate_bytes(content_stream(picture, ink)));
    pdf.object("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSansMono /FirstChar 32 /LastChar 255 /Widths " +
               widths() + " /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    const std::string font = font_file();
    pdf.object(std::string("<< /Type /FontDescriptor /FontName /DejaVuSansMono ") + FONT_DESCRIPTOR_METRICS +
               (font.empty() ? "" : " /FontFile2 7 0 R") + " >>");
    pdf.stream("/Length1 " + std::to_string(font.size()), platform::deflate_bytes(font));
    pdf.object("<< /Producer (layerplot) >>");
    return pdf.finish();
}

}  // namespace files
