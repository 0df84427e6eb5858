// The command-line forms: their words read into one record, then the real
// drawing run under the batch message policy and the picture or the frames
// written to a temporary file that replaces the target only when complete.
#include "shell/command_forms.h"

#include <memory>

#include "commands/fault_messages.h"
#include "document/graph_document.h"
#include "files/animation_file.h"
#include "files/graph_file.h"
#include "files/graph_text.h"
#include "files/image_export.h"
#include "files/output_file.h"
#include "layers/operators.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/run_error.h"
#include "platform/signals.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "shell/batch.h"
#include "shell/error_recovery.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "ui/message_policy.h"
#include "ui/screen_helpers.h"

namespace shell {

namespace {

constexpr int MAX_SCALE = 8;
constexpr int MAX_FPS = 100;

struct FormWord {
    const char* word;
    FormKind kind;
    const char* operands;
};

const FormWord FORM_WORDS[] = {
    {"--render", FormKind::Render, "GRAPH.VXF OUT.png|OUT.svg|OUT.pdf"},
    {"--animate", FormKind::Animate, "GRAPH.VXF OUT.gif"},
    {"--play", FormKind::Play, "FILE.ANM OUT.gif"},
    {"--convert", FormKind::Convert, "IN.VXF|IN.toml OUT.VXF|OUT.toml"},
};

const FormWord* form_word(const std::string& word) {
    for (const FormWord& entry : FORM_WORDS)
        if (word == entry.word) return &entry;
    return nullptr;
}

// Line widths in hundredths of a pixel.
constexpr int MIN_LINE_WIDTH = 10, MAX_LINE_WIDTH = 1600;

// A whole number of digits only, at most five of them.
bool read_digits(const std::string& text, int& value) {
    if (text.empty() || text.size() > 5) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    value = n;
    return true;
}

// A whole number from least to most.
bool read_in_range(const std::string& text, int least, int most, int& value) {
    int n = 0;
    if (!read_digits(text, n) || n < least || n > most) return false;
    value = n;
    return true;
}

bool read_scale(const std::string& text, CommandForm& form) { return read_in_range(text, 1, MAX_SCALE, form.scale); }
bool read_fps(const std::string& text, CommandForm& form) { return read_in_range(text, 1, MAX_FPS, form.fps); }

// WIDTHxHEIGHT within the picture sizes.
bool read_size(const std::string& text, CommandForm& form) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int width = 0, height = 0;
    if (!read_in_range(text.substr(0, x), files::MIN_PICTURE_WIDTH, files::MAX_PICTURE_SIDE, width) ||
        !read_in_range(text.substr(x + 1), files::MIN_PICTURE_HEIGHT, files::MAX_PICTURE_SIDE, height))
        return false;
    form.picture.width = width;
    form.picture.height = height;
    form.sized = true;
    return true;
}

// Pixels with at most two decimals (4, 0.5, 1.25).
bool read_line_width(const std::string& text, CommandForm& form) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string part = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (part.size() > 2 || (point != std::string::npos && part.empty())) return false;
    part.resize(2, '0');
    int units = 0, hundredths = 0;
    if (!read_digits(whole.empty() ? "0" : whole, units) || !read_digits(part, hundredths)) return false;
    const int width = units * 100 + hundredths;
    if (width < MIN_LINE_WIDTH || width > MAX_LINE_WIDTH) return false;
    form.picture.line_width = static_cast<float>(width) / 100.0F;
    return true;
}

// The options, with what they take; a null reader takes no value.
struct FormOption {
    const char* word;
    bool (*read)(const std::string& value, CommandForm& form);
    const char* wanted;  // what to give instead of a bad value
    bool picture;        // an option of the picture device
};

const FormOption FORM_OPTIONS[] = {
    {"--scale", read_scale, "give a whole number from 1 to 8", false},
    {"--fps", read_fps, "give a whole number from 1 to 100", false},
    {"--size", read_size, "give WIDTHxHEIGHT from 320x200 to 8192x8192", true},
    {"--line-width", read_line_width, "give a width in pixels from 0.1 to 16", true},
    {"--paper", nullptr, "", true},
};

const FormOption* form_option(const std::string& word) {
    for (const FormOption& entry : FORM_OPTIONS)
        if (word == entry.word) return &entry;
    return nullptr;
}

bool is_option(const std::string& word) { return form_option(word) != nullptr; }

bool read_option(const std::vector<std::string>& words, std::size_t& i, CommandForm& form, std::string& error) {
    const FormOption& option = *form_option(words[i]);
    if (option.picture) form.picture_option = true;
    if (option.read == nullptr) {
        form.picture.paper = true;
        return true;
    }
    const std::string value = i + 1 < words.size() ? words[i + 1] : std::string();
    if (!option.read(value, form)) {
        error = words[i] + (value.empty() ? "" : " " + value) + ": " + option.wanted;
        return false;
    }
    ++i;
    return true;
}

// The picture options fit the form: they go with --render only, and a
// picture of the device has its own size instead of --scale.
bool check_picture_options(CommandForm& form, std::string& error) {
    if (form.picture_option && form.kind != FormKind::Render) {
        error = "--size, --paper and --line-width go with --render only";
        return false;
    }
    if (form.kind == FormKind::Render) form.picture.format = files::picture_format_of(form.output);
    if (form.scale > 0 && uses_picture_device(form)) {
        error = "--scale: not for SVG, PDF or a picture with --size, --paper or --line-width (give --size)";
        return false;
    }
    return true;
}

bool read_form(const std::vector<std::string>& words, std::size_t& i, CommandForm& form, std::string& error) {
    const FormWord& entry = *form_word(words[i]);
    if (form.kind != FormKind::None) {
        error = words[i] + ": give only one of --render, --animate, --play and --convert";
        return false;
    }
    if (i + 2 >= words.size()) {
        error = words[i] + ": give " + entry.operands;
        return false;
    }
    form.kind = entry.kind;
    form.input = words[i + 1];
    form.output = words[i + 2];
    i += 2;
    return true;
}

int default_fps() {
    const int fps = platform::environment_settings().fps;
    return fps >= 1 ? fps : 30;
}

// Hundredths of a second a frame is shown, at least one.
int frame_delay_cs(int fps) {
    const int delay = (100 + fps / 2) / fps;
    return delay < 1 ? 1 : delay;
}

// The form being produced: what the main procedure's catch of run-time
// errors runs, and the Ctrl+C or kill that asked it to end.
struct Job {
    const CommandForm* form = nullptr;
    files::OutputFile* out = nullptr;  // the output, whose temporary is made once the units start
    std::string error;
    bool made = false;
    bool incomplete = false;  // made, but a box was reported while drawing
    int signal = 0;
};
Job job;

// A termination request is taken between frames and after the picture;
// the run then ends with nothing written.
bool stopped_by_signal() {
    if (job.signal == 0) job.signal = platform::take_termination_request();
    return job.signal != 0;
}

bool collect_frame(bool) { return !stopped_by_signal() && files::add_screen_frame(); }

// The picture of a Draw through the picture device into the open file out.
bool render_picture_into(const CommandForm& form, platform::DosFile& out, std::string& error) {
    if (!draw_graph_picture(form.input, form.picture, error)) return false;
    if (stopped_by_signal()) {
        files::cancel_picture();
        return false;
    }
    std::string why;
    const bool written = files::end_picture(out, form.picture, why);
    render::projection_setup();
    if (written) return true;
    error = form.output + ": cannot write the picture (" + why + ")";
    return false;
}

// The picture of a Draw into the open file out.
bool render_into(const CommandForm& form, platform::DosFile& out, std::string& error) {
    if (uses_picture_device(form)) return render_picture_into(form, out, error);
    if (!draw_graph_file(form.input, error) || stopped_by_signal()) return false;
    std::string why;
    if (files::write_screen_png(out, form.scale, why)) return true;
    error = form.output + ": cannot write the picture (" + why + ")";
    return false;
}

// Every frame of an Animate into the open file out.
bool animate_into(const CommandForm& form, platform::DosFile& out, std::string& error) {
    std::string why;
    if (!files::begin_screen_gif(out, form.scale, frame_delay_cs(form.fps), why)) {
        error = form.output + ": cannot write (" + why + ")";
        return false;
    }
    render::set_frame_hook({nullptr, collect_frame, nullptr});
    const bool drawn = animate_graph_file(form.input, error);
    const int frames = files::gif_export.gif.frames;
    why = files::gif_export.error;
    const bool ended = files::end_screen_gif(why);
    if (!drawn || stopped_by_signal()) return false;
    if (!why.empty() || !ended) {
        error = form.output + ": cannot write the animation (" + why + ")";
        return false;
    }
    if (frames == 0) {
        error = form.input + ": the animation draws no frame (t start lies beyond t stop)";
        return false;
    }
    return true;
}

// Why a recorded frame could not be shown; a display class that is none of
// the five means the bytes are no animation file.
std::string refused_frame(const CommandForm& form, files::FrameRead read, const files::ChunkHeader& last,
                          int frames) {
    const std::string word = display_class_word(last.display_class);
    if (read == files::FrameRead::OtherClass && !word.empty())
        return form.input + ": recorded in another display class; give the display word " + word;
    return form.input + (frames == 0 ? ": not an animation file, or damaged at its start"
                                     : ": damaged after frame " + std::to_string(frames));
}

// Shows each recorded frame of the open file as playback does and appends it;
// the number of frames, or -1 with the error.
int play_frames(const CommandForm& form, platform::DosFile& file, std::string& error) {
    int frames = 0;
    files::ChunkHeader last;
    while (!stopped_by_signal()) {
        const files::FrameRead read = files::show_next_frame(file, last);
        if (read == files::FrameRead::End) return frames;
        if (read != files::FrameRead::Shown) {
            error = refused_frame(form, read, last, frames);
            return -1;
        }
        if (!files::add_screen_frame()) {
            error = form.output + ": cannot write the animation (" + files::gif_export.error + ")";
            return -1;
        }
        ++frames;
    }
    return -1;
}

// Every frame of an animation file into the open file out, from a cleared screen.
bool play_into(const CommandForm& form, platform::DosFile& out, std::string& error) {
    platform::DosFile file;
    if (!platform::file_open(file, form.input, platform::FileMode::read, 1)) {
        error = form.input + ": cannot read (" + platform::dos_error_text() + ")";
        return false;
    }
    std::string why;
    int frames = -1;
    if (files::begin_screen_gif(out, form.scale, frame_delay_cs(form.fps), why)) {
        ui::clear_screen();
        const int before = ui::boxes_reported();
        frames = play_frames(form, file, error);
        batch.drawing_told = ui::boxes_reported() != before;
    } else {
        error = form.output + ": cannot write (" + why + ")";
    }
    platform::file_close(file);
    const bool ended = files::end_screen_gif(why);
    if (frames < 0) return false;
    if (!ended) {
        error = form.output + ": cannot write the animation (" + why + ")";
        return false;
    }
    if (frames == 0) error = form.input + ": holds no frame";
    return frames > 0;
}

// The graph read as it is stored (its frame area kept), and for a text the
// derived layers it left without texts built.
bool read_for_conversion(const CommandForm& form, std::string& error) {
    auto doc = std::make_unique<document::GraphDocument>();
    if (files::is_graph_text_name(form.input)) {
        files::GraphTextNotes notes;
        if (!files::read_graph_text_file(form.input, *doc, error, &notes)) return false;
        for (const std::string& note : notes.corrections) platform::error_write_line(note);
        document::graph = *doc;
        for (int layer : notes.layers_to_derive) layers::build_operator_layer(layer);
        commands::tell_expr_faults();
        return true;
    }
    if (!files::read_graph_file(form.input, *doc, files::KEEP_FRAME_AREA, files::KEEP_FRAME_AREA)) {
        error = form.input + ": cannot load the graph (missing, unreadable or damaged)";
        return false;
    }
    commands::tell_expr_faults();
    document::graph = *doc;
    return true;
}

// The graph of the input in the form the output's extension names.
bool convert_into(const CommandForm& form, platform::DosFile& out, std::string& error) {
    if (!read_for_conversion(form, error)) return false;
    bool written = false;
    if (files::is_graph_text_name(form.output)) {
        const std::string text = files::graph_to_text(document::graph);
        written = platform::file_write_block(out, text.data(), text.size());
    } else {
        const files::Bytes bytes = files::encode_graph(document::graph);
        written = platform::file_write_block(out, bytes.data(), bytes.size());
    }
    if (!written) error = form.output + ": cannot write (" + platform::dos_error_text() + ")";
    return written;
}

bool produce(const CommandForm& form, files::OutputFile& output, std::string& error) {
    if (!start_batch(form.display_class, error)) return false;
    platform::set_fault_callback(fault_callback);
    std::string why;
    if (!files::output_begin(form.output, output, why)) {
        error = form.output + ": cannot write (" + why + ")";
        return false;
    }
    if (form.kind == FormKind::Render) return render_into(form, output.file, error);
    if (form.kind == FormKind::Play) return play_into(form, output.file, error);
    if (form.kind == FormKind::Convert) return convert_into(form, output.file, error);
    return animate_into(form, output.file, error);
}

void produce_job() {
    job.made = produce(*job.form, *job.out, job.error);
    job.incomplete = batch.drawing_told;
}

// Produces the form into output; a run-time error ends it like any failure.
// Exit code 0 when made whole, INCOMPLETE_PICTURE when made after a box was
// reported while drawing, else 1, or 128 + the signal that ended it.
int produce_caught(const CommandForm& form, files::OutputFile& out, std::string& error) {
    job = Job{&form, &out, {}, false, false, 0};
    const int code = run_main_procedure(produce_job);
    error = code != 0 ? form.input + ": drawing ended on run-time error " + std::to_string(code) : job.error;
    int exit_code = 1;
    if (job.signal != 0) exit_code = 128 + job.signal;
    else if (code == 0 && job.made) exit_code = job.incomplete ? INCOMPLETE_PICTURE : 0;
    if (job.signal != 0) error = "interrupted; nothing written";
    job = Job{};
    return exit_code;
}

// The form's file made whole or not at all: the exit code, and the error
// line when it is neither 0 nor INCOMPLETE_PICTURE.
int write_output(const CommandForm& form, std::string& error) {
    if (!platform::file_exists(form.input)) {
        error = form.input + ": no such file";
        return 1;
    }
    files::OutputFile out;
    const int code = produce_caught(form, out, error);
    exit_handler();
    if (code != 0 && code != INCOMPLETE_PICTURE) {
        files::output_discard(out);
        return code;
    }
    std::string why;
    if (files::output_commit(out, why)) return code;
    error = form.output + ": cannot write (" + why + ")";
    return 1;
}

void keep_going() {}

}  // namespace

bool uses_picture_device(const CommandForm& form) {
    return form.kind == FormKind::Render &&
           (form.picture.format != files::PictureFormat::Png || form.picture_option);
}

bool is_command_form(const std::vector<std::string>& words) {
    for (const std::string& word : words)
        if (form_word(word) != nullptr || is_option(word)) return true;
    return false;
}

bool parse_command_form(const std::vector<std::string>& words, CommandForm& form, std::string& error) {
    form = CommandForm{};
    form.fps = default_fps();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::uint8_t display_class = 0;
        bool ok = true;
        if (form_word(word) != nullptr) ok = read_form(words, i, form, error);
        else if (is_option(word)) ok = read_option(words, i, form, error);
        else if (display_word_class(word, display_class)) form.display_class = display_class;
        else {
            error = word + ": unknown word (display words: MCGALOW CGALOW CGAHIGH EGA VGA HERCULES)";
            ok = false;
        }
        if (!ok) return false;
    }
    if (form.kind == FormKind::Convert && (form.scale > 0 || form.picture_option)) {
        error = "--convert: takes no options";
        return false;
    }
    if (form.kind != FormKind::None) return check_picture_options(form, error);
    error = "give one of --render, --animate, --play and --convert";
    return false;
}

int run_command_form(const std::vector<std::string>& words, const std::string& program) {
    CommandForm form;
    std::string error;
    const int code = parse_command_form(words, form, error) ? write_output(form, error) : 1;
    if (code != 0 && code != INCOMPLETE_PICTURE) platform::error_write_line(program + ": " + error);
    return code;
}

int command_form_main(const std::vector<std::string>& words, const std::string& program) {
    std::string error;
    if (!platform::headless_start("", error)) {
        platform::error_write_line(program + ": " + error);
        return 1;
    }
    // Nobody is at the screen: a moment that looks idle must not end the run.
    platform::set_script_end_handler(keep_going);
    return run_command_form(words, program);
}

std::vector<std::string> command_form_usage(const std::string& program) {
    std::vector<std::string> lines;
    for (const FormWord& entry : FORM_WORDS) {
        if (entry.kind == FormKind::Convert) {
            lines.push_back("       " + program + " " + entry.word + " " + entry.operands);
            continue;
        }
        lines.push_back("       " + program + " " + entry.word + " " + entry.operands +
                        " [display word] [--scale N]" +
                        (entry.kind == FormKind::Render ? " [--size WxH] [--paper] [--line-width N]" : " [--fps N]"));
    }
    return lines;
}

}  // namespace shell
