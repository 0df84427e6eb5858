// The command-line forms: their words read into one record, then the real
// drawing run under the batch message policy and the picture or the frames
// written to a temporary file that replaces the target only when complete.
#include "shell/command_forms.h"

#include "files/animation_file.h"
#include "files/image_export.h"
#include "files/output_file.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/run_error.h"
#include "platform/signals.h"
#include "render/frame_loop.h"
#include "shell/batch.h"
#include "shell/error_recovery.h"
#include "shell/program.h"
#include "shell/startup.h"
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
    {"--render", FormKind::Render, "GRAPH.VXF OUT.png"},
    {"--animate", FormKind::Animate, "GRAPH.VXF OUT.gif"},
    {"--play", FormKind::Play, "FILE.ANM OUT.gif"},
};

const FormWord* form_word(const std::string& word) {
    for (const FormWord& entry : FORM_WORDS)
        if (word == entry.word) return &entry;
    return nullptr;
}

bool is_option(const std::string& word) { return word == "--scale" || word == "--fps"; }

// A whole number from 1 to most, digits only.
bool read_count(const std::string& text, int most, int& value) {
    if (text.empty() || text.size() > 4) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > most) return false;
    value = n;
    return true;
}

bool read_option(const std::vector<std::string>& words, std::size_t& i, CommandForm& form, std::string& error) {
    const std::string& option = words[i];
    const bool scale = option == "--scale";
    const int most = scale ? MAX_SCALE : MAX_FPS;
    const std::string value = i + 1 < words.size() ? words[i + 1] : std::string();
    if (!read_count(value, most, scale ? form.scale : form.fps)) {
        error = option + (value.empty() ? "" : " " + value) + ": give a whole number from 1 to " +
                std::to_string(most);
        return false;
    }
    ++i;
    return true;
}

bool read_form(const std::vector<std::string>& words, std::size_t& i, CommandForm& form, std::string& error) {
    const FormWord& entry = *form_word(words[i]);
    if (form.kind != FormKind::None) {
        error = words[i] + ": give only one of --render, --animate and --play";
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

// The picture of a Draw into the open file out.
bool render_into(const CommandForm& form, platform::DosFile& out, std::string& error) {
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
        frames = play_frames(form, file, error);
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
    return animate_into(form, output.file, error);
}

void produce_job() { job.made = produce(*job.form, *job.out, job.error); }

// Produces the form into output; a run-time error ends it like any failure.
// Exit code 0 when made, else 1, or 128 + the signal that ended it.
int produce_caught(const CommandForm& form, files::OutputFile& out, std::string& error) {
    job = Job{&form, &out, {}, false, 0};
    const int code = run_main_procedure(produce_job);
    error = code != 0 ? form.input + ": drawing ended on run-time error " + std::to_string(code) : job.error;
    const int exit_code = job.signal != 0 ? 128 + job.signal : (code == 0 && job.made) ? 0 : 1;
    if (job.signal != 0) error = "interrupted; nothing written";
    job = Job{};
    return exit_code;
}

// The form's file made whole or not at all: the exit code, and the error
// line when it is not 0.
int write_output(const CommandForm& form, std::string& error) {
    if (!platform::file_exists(form.input)) {
        error = form.input + ": no such file";
        return 1;
    }
    files::OutputFile out;
    const int code = produce_caught(form, out, error);
    exit_handler();
    if (code != 0) {
        files::output_discard(out);
        return code;
    }
    std::string why;
    if (files::output_commit(out, why)) return 0;
    error = form.output + ": cannot write (" + why + ")";
    return 1;
}

void keep_going() {}

}  // namespace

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
    if (form.kind != FormKind::None) return true;
    error = "give one of --render, --animate and --play";
    return false;
}

int run_command_form(const std::vector<std::string>& words, const std::string& program) {
    CommandForm form;
    std::string error;
    const int code = parse_command_form(words, form, error) ? write_output(form, error) : 1;
    if (code != 0) platform::error_write_line(program + ": " + error);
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
    for (const FormWord& entry : FORM_WORDS)
        lines.push_back("       " + program + " " + entry.word + " " + entry.operands +
                        " [display word] [--scale N]" + (entry.kind == FormKind::Render ? "" : " [--fps N]"));
    return lines;
}

}  // namespace shell
