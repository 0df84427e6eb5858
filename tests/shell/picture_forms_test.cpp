// Pictures for print from the command line, as a user makes them: --render
// to SVG, PDF and PNG of any size, on paper, checked against the shapes the
// drawing made, the antialiased PNG, the screen's own picture and the
// rendering of the PDF by pdftoppm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "document/graph_document.h"
#include "files/graph_file.h"
#include "files/graph_samples.h"
#include "files/picture_export.h"
#include "platform/picture_device.h"
#include "platform/real.h"
#include "platform/snapshot.h"
#include "shell/batch.h"
#include "shell/command_forms.h"
#include "support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Renders example graphs through the --render form into fresh folders and checks the files by
// counting SVG elements, reading the PDF's text and comparing pixels. A picture goes through
// render to a file, through read_image or rendered_pdf to an Image, and then to ink_found or
// inside_agreement, which give the share of pixels that match. Tests also read titles and layer
// names from document::graph, which holds the graph drawn last, so those reads must follow the
// drawing. The tools xmllint, pdftoppm, pdftotext and convert must be installed.
std::string example(const std::string& name) {
    return (fs::path(LAYERPLOT_SOURCE_DIR) / "examples" / (name + ".VXF")).string();
}

// The 48_ or 87_ in the name keeps builds with different real types out of each other's folders.
// Emptying the folder first stops a file left by an earlier run from passing as new output.
fs::path fresh_folder(const std::string& name) {
    const fs::path folder = fs::path(LAYERPLOT_BINARY_DIR) / (std::string("print") + (REAL_IS_48 ? "48_" : "87_") + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A file that cannot be opened reads as an empty string, so it shows up as a failed check in the
// caller.
std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Callers end the tag with a space, as in "<path ", so that a longer element name with the same
// beginning is not counted.
int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The form run as the program runs it; the exit code, standard error kept in errors.
int render(const std::vector<std::string>& words, std::string* errors = nullptr) {
    test_support::start_headless_polling();
    testing::internal::CaptureStderr();
    // Callers pass the graph, the output file and then any options; the form's own word is put in
    // front here. At least two words are needed, since the failure message reads words[1].
    std::vector<std::string> all{"--render"};
    all.insert(all.end(), words.begin(), words.end());
    const int code = shell::run_command_form(all, "layerplot");
    // The capture ends before the platform is reset, so it holds only what was written up to the
    // end of the form.
    const std::string said = testing::internal::GetCapturedStderr();
    test_support::reset_platform();
    if (errors != nullptr) *errors = said;
    EXPECT_EQ(said, "") << "render " << words[1];
    return code;
}

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    // Pixels lie row by row, so (2, 1) in a 640-wide image is entry 642. There is no range check;
    // callers must keep x and y inside.
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

Image read_image(const fs::path& png) {
    Image image;
    std::string error;
    EXPECT_TRUE(platform::read_png_rgb(png.string(), image.width, image.height, image.rgb, error)) << error;
    return image;
}

// The PDF's page as pdftoppm renders it at one pixel a point.
Image rendered_pdf(const fs::path& pdf) {
    // The _page suffix keeps the rendering from overwriting a PNG of the same stem: picture.pdf
    // becomes picture_page.png beside picture.png. With -singlefile pdftoppm adds no page number,
    // so the name is known in advance.
    const fs::path prefix = pdf.parent_path() / (pdf.stem().string() + "_page");
    const std::string command = "pdftoppm -png -r 72 -singlefile '" + pdf.string() + "' '" + prefix.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return read_image(prefix.string() + ".png");
}

// The largest difference in any one of the three channels, not their sum: 0x102030 against
// 0x10FF30 gives 223, from the middle channel alone.
int channel_distance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// Ink: a pixel plainly apart from the background of the top-left corner.
bool inked(const Image& image, int x, int y) { return channel_distance(image.at(x, y), image.rgb[0]) > 64; }

// Ink within two pixels: renderers spread a thin line's edges differently.
bool inked_near(const Image& image, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // The bounds are tested before inked because Image::at indexes directly; near an edge
            // the 5 by 5 window is simply cut off.
            if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height && inked(image, nx, ny)) return true;
        }
    return false;
}

// The part of a's ink that b has near it; counts a's ink in ink.
double ink_found(const Image& a, const Image& b, int& ink) {
    // The match runs one way only: ink that b has and a lacks goes unnoticed. Callers who need
    // both directions call it twice with the images swapped.
    ink = 0;
    int found = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (inked(a, x, y)) {
                ++ink;
                found += inked_near(b, x, y);
            }
    // An image without ink scores 0 rather than dividing by zero, so a blank picture fails the
    // thresholds.
    return ink == 0 ? 0 : static_cast<double>(found) / ink;
}

std::map<platform::ShapeKind, int> shapes_drawn(const std::string& graph, files::PictureFormat format) {
    std::map<platform::ShapeKind, int> kinds;
    std::string error;
    EXPECT_TRUE(shell::start_batch(3, error)) << error;
    files::PictureOptions options;
    options.format = format;
    EXPECT_TRUE(shell::draw_graph_picture(graph, options, error)) << error;
    // The recording is counted before cancel_picture is called on the picture.
    for (const platform::PictureShape& shape : platform::picture_recording().shapes) ++kinds[shape.kind];
    files::cancel_picture();
    return kinds;
}

TEST(PicturesForPrint, AnSvgHoldsAnElementForEveryShapeDrawnAndTheTitleAsText) {
    for (const char* name : {"GRADIENT", "SOLID", "FLOWLINE"}) {
        SCOPED_TRACE(name);
        const fs::path folder = fresh_folder(std::string("svg_") + name);
        ASSERT_EQ(render({example(name), (folder / "picture.svg").string()}), 0);
        const std::string svg = read_bytes(folder / "picture.svg");
        const std::string command = "xmllint --noout '" + (folder / "picture.svg").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << "well-formed";

        // The graph is drawn a second time to get the shapes to compare with the file. The map is
        // not const because looking up a kind that was never drawn adds it with a count of 0.
        std::map<platform::ShapeKind, int> drawn = shapes_drawn(example(name), files::PictureFormat::Svg);
        EXPECT_GT(drawn[platform::ShapeKind::Path], 20);
        // Pixel shapes are written as path elements too, so both kinds add up to the one count.
        EXPECT_EQ(count_of(svg, "<path "), drawn[platform::ShapeKind::Path] + drawn[platform::ShapeKind::Pixels]);
        EXPECT_EQ(count_of(svg, "<circle "), drawn[platform::ShapeKind::Circle]);
        EXPECT_EQ(count_of(svg, "<rect "), 1) << "the background";
        EXPECT_EQ(count_of(svg, "<text "), drawn[platform::ShapeKind::Text]);
        // With an empty title the search below would be satisfied by any empty text element.
        ASSERT_FALSE(document::graph.title.empty());
        // The title is searched for as it stands, so an example used here needs one without
        // characters that XML escapes, such as & or <.
        EXPECT_NE(svg.find(">" + document::graph.title + "</text>"), std::string::npos);
        fs::remove_all(folder);
    }
}

TEST(PicturesForPrint, APdfHasItsInkWhereTheAntialiasedPngHasItAndItsTextsAreText) {
    for (const char* name : {"SADDLE", "VORTEX", "SOLID"}) {
        SCOPED_TRACE(name);
        const fs::path folder = fresh_folder(std::string("pdf_") + name);
        ASSERT_EQ(render({example(name), (folder / "picture.pdf").string()}), 0);
        // Giving a size selects the antialiased device picture even at 640x480, and it matches the
        // PDF's default page at one pixel a point.
        ASSERT_EQ(render({example(name), (folder / "picture.png").string(), "--size", "640x480"}), 0);
        // rfind starting at position 0 can match only at the very beginning, so this tests the
        // prefix without scanning the file.
        EXPECT_EQ(read_bytes(folder / "picture.pdf").rfind("%PDF-", 0), 0u);
        const Image pdf = rendered_pdf(folder / "picture.pdf");
        const Image png = read_image(folder / "picture.png");
        ASSERT_EQ(pdf.width, 640);
        ASSERT_EQ(pdf.height, 480);
        ASSERT_EQ(png.width, 640);
        int png_ink = 0, pdf_ink = 0;
        // The two directions catch different errors: a line missing from the PDF lowers the first
        // share, an extra one lowers the second. The ink count after them rules out agreement
        // between nearly empty pictures.
        EXPECT_GT(ink_found(png, pdf, png_ink), 0.97);
        EXPECT_GT(ink_found(pdf, png, pdf_ink), 0.97);
        EXPECT_GT(png_ink, 1500);

        const std::string text_file = (folder / "text.txt").string();
        const std::string command = "pdftotext '" + (folder / "picture.pdf").string() + "' '" + text_file + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string text = read_bytes(text_file);
        EXPECT_NE(text.find(document::graph.title), std::string::npos) << text;
        EXPECT_NE(text.find(document::graph.layers[1].name), std::string::npos) << text;
        fs::remove_all(folder);
    }
}

// The start-up plane seen from above: its grid lines and the x axis run
// straight across. Down a column between two vertical lines, each horizontal line of a
// 1920 x 1440 picture is one pixel high (the screen's pixels repeated would
// be three), and --line-width 3 makes it three.
TEST(PicturesForPrint, TheLinesOfALargePngAreThinAndFollowTheLineWidth) {
    const fs::path folder = fresh_folder("thin");
    auto plane = std::make_unique<document::GraphDocument>();
    graph_samples::plain(*plane);
    ASSERT_TRUE(files::write_graph_file((folder / "PLANE.VXF").string(), *plane));
    // Each entry pairs a --line-width value with the height in pixels that every line crossed must
    // have.
    for (const auto& [width, heights] : std::vector<std::pair<const char*, std::vector<int>>>{{"1", {1}}, {"3", {3}}}) {
        SCOPED_TRACE(std::string("line width ") + width);
        ASSERT_EQ(render({(folder / "PLANE.VXF").string(), (folder / "big.png").string(), "--size", "1920x1440",
                          "--line-width", width}),
                  0);
        const Image big = read_image(folder / "big.png");
        ASSERT_EQ(big.width, 1920);
        ASSERT_EQ(big.height, 1440);
        const int column = 940;  // half way between the y axis and the grid line left of it
        std::vector<int> runs;
        // Measures each stretch of ink down the column: ink on rows 400 to 402 raises run to 3,
        // and blank row 403 stores it and sets run back to 0. A stretch still open at row 1139
        // would not be stored, so the range has to end on background.
        for (int y = 300, run = 0; y < 1140; ++y) {
            const bool ink = inked(big, column, y);
            if (ink) ++run;
            if (!ink && run > 0) runs.push_back(std::exchange(run, 0));
        }
        EXPECT_EQ(runs.size(), 11u) << "the ten grid lines across and the x axis";
        for (int run : runs) EXPECT_EQ(run, heights[0]);
    }
    fs::remove_all(folder);
}

// Where the screen's picture shows a polygon's inside (a pixel whose
// neighbours all have its colour), the device's pictures show that colour
// too: the near polygons cover the far ones in the same order.
double inside_agreement(const Image& screen, const Image& other, int& inside) {
    inside = 0;
    int agree = 0;
    // The margin of 2 keeps the 5 by 5 window inside the image. At the bottom 12 rows are left
    // out, so a 480-row picture is checked down to row 467.
    for (int y = 2; y < screen.height - 12; ++y)
        for (int x = 2; x < screen.width - 2; ++x) {
            const std::uint32_t c = screen.at(x, y);
            // Background is skipped, as large empty areas would agree easily and hide a wrong
            // polygon.
            if (c == screen.rgb[0]) continue;
            bool whole = true;
            for (int dy = -2; dy <= 2 && whole; ++dy)
                for (int dx = -2; dx <= 2 && whole; ++dx) whole = screen.at(x + dx, y + dy) == c;
            if (!whole) continue;
            ++inside;
            // A difference of up to 8 in each channel allows for rounding between renderers.
            agree += channel_distance(other.at(x, y), c) <= 8;
        }
    return inside == 0 ? 0 : static_cast<double>(agree) / inside;
}

TEST(PicturesForPrint, SolidPicturesKeepTheirDepthOrderInEveryFormat) {
    const fs::path folder = fresh_folder("solid");
    // Without --size this is the screen's own picture, the reference for the depth order; the next
    // line's --size makes the device draw the same graph.
    ASSERT_EQ(render({example("SOLID"), (folder / "screen.png").string()}), 0);
    ASSERT_EQ(render({example("SOLID"), (folder / "device.png").string(), "--size", "640x480"}), 0);
    ASSERT_EQ(render({example("SOLID"), (folder / "picture.pdf").string()}), 0);
    ASSERT_EQ(render({example("SOLID"), (folder / "picture.svg").string()}), 0);
    const Image screen = read_image(folder / "screen.png");
    const std::string command = "convert '" + (folder / "picture.svg").string() + "' '" + (folder / "svg.png").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::pair<const char*, Image> pictures[] = {
        {"PNG", read_image(folder / "device.png")},
        {"PDF", rendered_pdf(folder / "picture.pdf")},
        {"SVG", read_image(folder / "svg.png")},
    };
    for (const auto& [format, picture] : pictures) {
        SCOPED_TRACE(format);
        // inside_agreement uses the screen's coordinates on the other picture, so a different
        // width would compare the wrong pixels.
        ASSERT_EQ(picture.width, 640);
        int inside = 0;
        EXPECT_GT(inside_agreement(screen, picture, inside), 0.98);
        // Enough inside pixels must have been compared for the share above to mean anything.
        EXPECT_GT(inside, 5000);
    }
    fs::remove_all(folder);
}

TEST(PicturesForPrint, PaperIsWhiteWithTheInkWhereTheScreensColoursHaveIt) {
    const fs::path folder = fresh_folder("paper");
    // Both PNGs have the same size because they are compared pixel by pixel below. The PDF keeps
    // its default page, as only its background is sampled.
    ASSERT_EQ(render({example("GRADIENT"), (folder / "screen.png").string(), "--size", "800x600"}), 0);
    ASSERT_EQ(render({example("GRADIENT"), (folder / "paper.png").string(), "--size", "800x600", "--paper"}), 0);
    ASSERT_EQ(render({example("GRADIENT"), (folder / "paper.pdf").string(), "--paper"}), 0);
    const Image screen = read_image(folder / "screen.png");
    const Image paper = read_image(folder / "paper.png");
    const Image pdf = rendered_pdf(folder / "paper.pdf");
    // If the screen's background were white already, the white paper would prove nothing.
    EXPECT_NE(screen.rgb[0], 0xFFFFFFu);
    for (const Image* image : {&paper, &pdf}) {
        EXPECT_EQ(image->rgb[0], 0xFFFFFFu);
        EXPECT_EQ(image->at(image->width - 1, image->height / 2), 0xFFFFFFu);
    }
    int screen_ink = 0;
    EXPECT_GT(ink_found(screen, paper, screen_ink), 0.97);
    EXPECT_GT(screen_ink, 2000);
    int white = 0, dark = 0;
    for (std::size_t k = 0; k < screen.rgb.size(); ++k) {
        if (screen.rgb[k] != 0xFFFFFF) continue;
        ++white;
        // Dark means every channel is below 96, which leaves room for softened edges while still
        // ruling out light greys.
        dark += channel_distance(paper.rgb[k], 0x000000) < 0x60;
    }
    EXPECT_GT(white, 200) << "the axes and their letters";
    EXPECT_EQ(dark, white) << "what is white on the screen is dark on paper";
    fs::remove_all(folder);
}

}  // namespace
