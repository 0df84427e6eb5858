// The print command: each print job takes its printer strings from the
// driver of the printer kind, sends the reset, then the screen column by
// column (laser) or band by band (dot matrix), marking on the screen what was
// sent with an exclusive-or line that is gone again when the job ends.
#include "commands/print_command.h"

#include <cstdint>
#include <string>

#include "files/output_file.h"
#include "files/picture_export.h"
#include "files/printer_drivers.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/picture_device.h"
#include "platform/printer.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"

namespace commands {

namespace {

constexpr std::uint64_t MARK_SHOW_INTERVAL_MS = 16;

// The printer kind of the run, read in this one place.
int printer_kind() { return platform::printer_settings.printer_kind; }
bool dot_matrix_chosen() { return printer_kind() == platform::DOT_MATRIX; }
bool pdf_chosen() { return printer_kind() == platform::PDF_FILE; }

// The picture of a print to PDF: a page of the screen's 4:3 in points, on white.
files::PictureOptions pdf_options() {
    files::PictureOptions options;
    options.format = files::PictureFormat::Pdf;
    options.paper = true;
    return options;
}

// The picture drawn into the device, written whole into path.
bool write_pdf(const std::string& path, std::string& error) {
    files::OutputFile out;
    if (!files::output_begin(path, out, error)) {
        files::cancel_picture();
        return false;
    }
    if (files::end_picture(out.file, pdf_options(), error) && files::output_commit(out, error)) return true;
    files::output_discard(out);
    return false;
}

// A file of the start-up folder by its name alone, any other by its path,
// the end of a long one kept so that it fits the box.
std::string shown_path(const std::string& path) {
    constexpr std::size_t MOST = 28;
    const std::string folder = platform::start_directory() + "/";
    if (path.rfind(folder, 0) == 0 && path.find('/', folder.size()) == std::string::npos) return path.substr(folder.size());
    return path.size() <= MOST ? path : "..." + path.substr(path.size() - (MOST - 3));
}

// The screen shows the picture that was printed, as after the other
// printers: drawn again at the screen's scale.
void draw_on_screen() {
    render::projection_setup(false, printer_kind());
    ui::clear_screen();
    render::draw_frames(false);
}

void print_pdf() {
    if (!platform::picture_device_active()) return;
    const std::string path = platform::pdf_printer_path();
    std::string error;
    const bool written = write_pdf(path, error);
    draw_on_screen();
    if (!written) {
        ui::error_box("Printer Error", "Abandoning print job.", error);
        return;
    }
    ui::error_box("Picture printed to", shown_path(path));
}

// One job's sending. The first failed write ends the job: a printer that
// went off line gets nothing more, and the user is told at the end.
struct PrintJob {
    bool failed = false;
    bool cancelled = false;
    int marked_column = -1;  // the column the exclusive-or line is on, or -1
    bool mark_shown = false;  // a mark was put in the window at mark_shown_ms
    std::uint64_t mark_shown_ms = 0;

    void send(const std::string& bytes) {
        if (!failed && !bytes.empty() && !platform::printer_write(bytes)) failed = true;
    }
    bool going_on() const { return !failed && !cancelled; }
};

// The box names the device (as much of its name as the line holds) and says
// why it failed.
void show_printer_error() {
    ui::error_box("Printer Error: " + platform::printer_device_name().substr(0, 14), "Abandoning print job.",
                  platform::printer_failure());
}

void draw_mark(int x) { platform::line(x, 0, x, platform::getmaxy()); }

// The window shows the screen when the program polls, and the polls between
// columns come when no mark is on it; so a new mark is shown at once, at
// most 60 times a second, and stays in the window while a slow printer
// takes the next column.
void show_mark(PrintJob& job) {
    const std::uint64_t now = platform::clock_ms();
    if (job.mark_shown && now - job.mark_shown_ms < MARK_SHOW_INTERVAL_MS) return;
    job.mark_shown = true;
    job.mark_shown_ms = now;
    platform::host_present();
}

// Moves the exclusive-or mark to column x (-1: no mark); drawing it twice
// leaves the screen as it was.
void move_mark(PrintJob& job, int x) {
    platform::setwritemode(platform::XOR_PUT);
    if (job.marked_column >= 0) draw_mark(job.marked_column);
    job.marked_column = x;
    if (x < 0) return;
    draw_mark(x);
    show_mark(job);
}

void begin_job() {
    ui::hide_pointer();
    ui::full_viewport();
    platform::setcolor(1);
    platform::host_busy(true);
    platform::printer_begin_job();
}

// Sends the reset; false, with the job failed, when the printer cannot be
// opened or does not take it: then nothing else goes out.
bool send_first_reset(PrintJob& job, const files::PrinterStrings& strings) {
    if (open_printer()) job.send(strings.reset);
    else job.failed = true;
    if (!job.failed && !platform::printer_flush()) job.failed = true;
    return !job.failed;
}

// The reset goes out after the last column or band, and after a cancel.
void end_job(PrintJob& job, const files::PrinterStrings& strings) {
    if (!job.failed) job.send(strings.reset);
    if (!job.failed && !platform::printer_flush()) job.failed = true;
    platform::printer_end_job(job.failed);
    move_mark(job, -1);
    platform::setwritemode(platform::COPY_PUT);
    platform::host_busy(false);
    if (job.failed) show_printer_error();
    ui::show_pointer();
}

// The reset, then the resolution and margin; false, with the job ended,
// when the printer takes nothing.
bool start_job(PrintJob& job, const files::PrinterStrings& strings) {
    if (!send_first_reset(job, strings)) {
        end_job(job, strings);
        return false;
    }
    job.send(strings.resolution);
    job.send(strings.margin);
    return true;
}

// A key or a click between columns asks whether to stop.
bool user_cancels() {
    bool stop = false;
    ui::key_or_click(stop);
    if (!stop) return false;
    platform::host_busy(false);
    const bool cancel = confirm_cancel_print();
    platform::host_busy(true);
    return cancel;
}

}  // namespace

bool open_printer() { return platform::printer_write("", 0); }

void begin_print_picture() {
    if (pdf_chosen()) files::begin_picture(pdf_options());
}

void print_screen() {
    if (pdf_chosen())
        print_pdf();
    else if (dot_matrix_chosen())
        print_dot_matrix();
    else
        print_laser();
}

void print_laser() {
    begin_job();
    const int row_bytes = files::laser_row_bytes();
    const files::PrinterStrings strings = files::laser_strings(row_bytes);
    PrintJob job;
    if (!start_job(job, strings)) return;
    job.send(strings.start_graphics);
    for (int x = platform::getmaxx(); x >= 0 && job.going_on(); --x) {
        move_mark(job, -1);
        job.send(strings.row_header + files::laser_row(x, row_bytes));
        job.cancelled = user_cancels();
        if (!job.cancelled) move_mark(job, x);
    }
    end_job(job, strings);
}

void print_dot_matrix() {
    begin_job();
    const int dots = platform::getmaxy() + 1;
    const files::PrinterStrings strings = files::dot_matrix_strings(dots);
    PrintJob job;
    if (!start_job(job, strings)) return;
    // Line spacing 8/72 inch: the lines of eight pins follow without a gap.
    job.send(files::escape("A") + '\x08');
    job.send(strings.line_end);
    job.send(strings.start_graphics);
    for (int x0 = platform::getmaxx() + 1; x0 > 7 && job.going_on();) {
        x0 -= 8;
        move_mark(job, x0 + 8);
        job.send(strings.row_header + files::dot_matrix_line(x0, dots) + "\n\r");
        move_mark(job, -1);
        job.cancelled = user_cancels();
    }
    end_job(job, strings);
}

bool confirm_cancel_print() {
    ui::wait_buttons_up();
    ui::show_pointer();
    std::string answer;
    ui::ask_box(false, answer, "Cancel print?", "(y/n)", true);
    ui::hide_pointer();
    return answer == "y" || answer == "Y";
}

}  // namespace commands
