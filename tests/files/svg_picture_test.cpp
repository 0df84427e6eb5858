// The SVG writer: a well-formed document (xmllint reads it) with one element
// for each shape the device kept, in drawing order, texts as <text> escaped
// for XML and turned from the screen font's code page to UTF-8.
#include "files/svg_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "files/picture_export.h"
#include "platform/graphics.h"
#include "platform/graphics_fixture.h"
#include "platform/real.h"

namespace {

namespace fs = std::filesystem;

// Draws with the ordinary graphics calls while a recording is open, turns the recording into an
// SVG text and examines that text by counting elements, by one pattern for their order and by
// running xmllint on it. The colours come from picture_ink, which maps the palette either as on
// the screen or for white paper and has a test of its own. The last test covers the choice of
// format from a file name.
int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// What xmllint says of the document; empty when it is well-formed.
std::string xml_problems(const std::string& document) {
    // The folder is svg48 or svg87 according to the build's Real, so tests of the two builds do
    // not overwrite each other's files.
    const fs::path folder = fs::path(LAYERPLOT_BINARY_DIR) / (std::string("svg") + (REAL_IS_48 ? "48" : "87"));
    fs::create_directories(folder);
    std::ofstream(folder / "picture.svg", std::ios::binary) << document;
    // The paths are quoted so that blanks in them survive the shell. The messages go to a file
    // because std::system hands back no more than a status.
    const std::string command = "xmllint --noout '" + (folder / "picture.svg").string() + "' 2> '" +
                                (folder / "lint.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(folder / "lint.txt");
    // The extra parentheses keep this from being read as the declaration of a function. The text
    // has to be fetched before the folder is removed.
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(folder);
    // A status other than 0 always gives a text that is not empty, so a missing xmllint fails the
    // test instead of passing unnoticed.
    return status == 0 ? said : "xmllint ended with " + std::to_string(status) + ": " + said;
}

class SvgPicture : public testing::Test {
protected:
    void SetUp() override { graphics_test::open_mode(platform::VGA, platform::VGAHi); }
    void TearDown() override { platform::reset_graphics(); }
};

TEST_F(SvgPicture, EachShapeIsOneElementInDrawingOrder) {
    platform::picture_device_open(640, 480, 1, 1);
    platform::setcolor(14);
    platform::line(10, 10, 20, 10);
    // It begins where the first line ended, in the same colour, so the two become one path of
    // three points. That is why four paths are expected below and not five.
    platform::line(20, 10, 20, 30);
    const platform::PointType quad[4] = {{100, 100}, {140, 100}, {140, 140}, {100, 140}};
    platform::setfillstyle(platform::SOLID_FILL, 5);
    platform::setcolor(15);
    platform::fillpoly(4, quad);
    platform::setlinestyle(platform::DOTTED_LINE, 0, platform::NORM_WIDTH);
    platform::line(0, 479, 639, 479);
    platform::circle(200, 200, 3);
    platform::putpixel(300, 300, 9);
    platform::setcolor(1);
    // The bytes 0x82 and 0xE9 are an e with an acute accent and a capital theta in the font's code
    // page. In UTF-8 they become C3 A9 and CE 98.
    platform::outtextxy(8, 470, "x < y & \x82t\xE9");
    const platform::PictureRecording picture = platform::picture_device_close();
    const std::string svg = files::svg_document(picture, files::picture_ink(picture.palette, false));

    EXPECT_EQ(xml_problems(svg), "");
    EXPECT_EQ(count_of(svg, "<path "), 4) << "a line, a polygon, a dotted line and a pixel";
    EXPECT_EQ(count_of(svg, "<circle "), 1);
    EXPECT_EQ(count_of(svg, "<rect "), 1) << "the background";
    EXPECT_EQ(count_of(svg, "<text "), 1);
    // [\s\S]* stands for anything including line ends, which a dot would not match. The pieces
    // must follow each other in drawing order. Lines run through pixel centres, so 10 becomes
    // 10.5, while a single pixel is a square from its corner at 300. The text's x of 52 is the
    // middle of eleven characters 8 pixels wide that start at 8: 8 + 44.
    const std::regex order("[\\s\\S]*<rect[^>]*fill=\"#000000\"[\\s\\S]*"
                           "<path d=\"M10.5 10.5L20.5 10.5L20.5 30.5\" stroke=\"#ffff55\"/>[\\s\\S]*"
                           "<path d=\"M100.5 100.5L140.5 100.5L140.5 140.5L100.5 140.5Z\" fill=\"#aa00aa\" stroke=\"#ffffff\"/>[\\s\\S]*"
                           "<path d=\"M0.5 479.5L639.5 479.5\" stroke=\"#ffffff\" stroke-dasharray=\"2 2\"/>[\\s\\S]*"
                           "<circle cx=\"200.5\" cy=\"200.5\" r=\"3\" stroke=\"#ffffff\"/>[\\s\\S]*"
                           "<path d=\"M300 300h1v1h-1Z\" fill=\"#5555ff\"/>[\\s\\S]*"
                           "<text x=\"52\" y=\"477\" font-size=\"10\" fill=\"#0000aa\">x &lt; y &amp; \xC3\xA9t\xCE\x98</text>[\\s\\S]*");
    EXPECT_TRUE(std::regex_match(svg, order)) << svg;
}

TEST_F(SvgPicture, PaperTakesWhiteAndDarkensWhatWouldNotShowOnIt) {
    const platform::PictureInk screen = files::picture_ink(platform::framebuffer().palette_rgb, false);
    const platform::PictureInk paper = files::picture_ink(platform::framebuffer().palette_rgb, true);
    struct Row {
        int colour;
        std::uint32_t on_screen, on_paper;
    };
    // On paper black and white change places and the light colours 7, 10, 11 and 14 turn darker,
    // while 1, 12 and 13 stay as they are.
    const Row rows[] = {
        {0, 0x000000, 0xFFFFFF},  {15, 0xFFFFFF, 0x000000}, {7, 0xAAAAAA, 0x555555},
        {14, 0xFFFF55, 0xAA5500}, {11, 0x55FFFF, 0x00AAAA}, {10, 0x55FF55, 0x00AA00},
        {1, 0x0000AA, 0x0000AA},  {12, 0xFF5555, 0xFF5555}, {13, 0xFF55FF, 0xFF55FF},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.colour);
        EXPECT_EQ(screen[r.colour], r.on_screen);
        EXPECT_EQ(paper[r.colour], r.on_paper);
    }
    // The background colour changes what entry 0 of the palette shows, so the ink is computed
    // afresh here. The screen version follows it; paper stays white.
    platform::setbkcolor(3);
    EXPECT_EQ(files::picture_ink(platform::framebuffer().palette_rgb, false)[0], 0x00AAAAu) << "the screen's background";
    EXPECT_EQ(files::picture_ink(platform::framebuffer().palette_rgb, true)[0], 0xFFFFFFu);
}

TEST(PictureFormat, TheExtensionChoosesTheFormatInAnyCase) {
    EXPECT_EQ(files::picture_format_of("a.svg"), files::PictureFormat::Svg);
    EXPECT_EQ(files::picture_format_of("dir/A.SVG"), files::PictureFormat::Svg);
    EXPECT_EQ(files::picture_format_of("x.Pdf"), files::PictureFormat::Pdf);
    EXPECT_EQ(files::picture_format_of("x.png"), files::PictureFormat::Png);
    // Without a dot there is no extension, and the answer falls back to PNG. In the next name only
    // the last extension counts.
    EXPECT_EQ(files::picture_format_of("svg"), files::PictureFormat::Png);
    EXPECT_EQ(files::picture_format_of("picture.pdf.png"), files::PictureFormat::Png);
}

}  // namespace
