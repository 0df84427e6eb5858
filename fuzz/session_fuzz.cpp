// Any text as a whole session: the real program run through its main loop
// from a headless script of keys, clicks, texts and waits, under the
// interactive message policy, in a scratch folder that holds a few graphs
// and an animation file. A first line "#C H" picks the display class C
// (0..4) and the heap budget H (an index into HEAP_BUDGETS). Lines the
// script does not take are left out, and so are snapshots and the folder
// separators, so that a session writes only inside its scratch folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "shell/program.h"

namespace fs = std::filesystem;

namespace {

const char* const CLASS_WORDS[] = {"MCGALOW", "CGAHIGH", "EGA", "VGA", "HERCULES"};
const char* const HEAP_BUDGETS[] = {"268435456", "1048576", "65536", "8192", "0"};
const char* const FIXTURES[] = {"examples/SADDLE.VXF", "examples/WAVE.VXF", "examples/VORTEX.VXF",
                                "examples/FLOWLINE.VXF", "fuzz/corpus/animation_file/one_frame.ANM"};
// Polls and virtual time one session may take: enough for every menu,
// editor and picture of a short script, and an end for a loop that would
// wait for ever (a playback shows a frame each poll, paced in virtual time).
constexpr long MOST_POLLS = 20000;
constexpr std::uint64_t MOST_VIRTUAL_MS = 30000;

struct SessionOver {};

struct Session {
    fs::path home;  // where the fuzzer keeps its corpus: current again after every session
    fs::path folder;
    std::vector<std::pair<std::string, std::string>> fixtures;  // name, bytes
    long polls = 0;
    std::uint64_t start_ms = 0;
};
Session session;

void end_session() { throw SessionOver{}; }

// The folder may be changed through "[PATH...]"; each poll takes the
// program back into its scratch folder, so that nothing is written elsewhere.
void watch_poll() {
    if (++session.polls > MOST_POLLS || platform::clock_ms() - session.start_ms > MOST_VIRTUAL_MS) throw SessionOver{};
    if (platform::current_directory() != session.folder.string()) platform::change_directory(session.folder.string());
}

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void set_up_once() {
    session.home = fs::current_path();
    session.folder = fs::temp_directory_path() / ("session_fuzz_" + std::to_string(getpid()));
    fs::create_directories(session.folder);
    session.folder = fs::canonical(session.folder);
    for (const char* fixture : FIXTURES) {
        std::string name = fs::path(fixture).filename().string();
        if (name == "one_frame.ANM") name = "ANIMATE1.ANM";
        session.fixtures.emplace_back(name, read_whole(fs::path(LAYERPLOT_SOURCE_DIR) / fixture));
    }
    setenv("LAYERPLOT_BACKEND", "headless", 1);
    setenv("LAYERPLOT_FPS", "30", 1);
    setenv("LAYERPLOT_PRINTER", (session.folder / "LPT1.PRN").c_str(), 1);
    std::atexit([] { fs::remove_all(session.folder); });
}

// The scratch folder as every session finds it.
void fresh_folder() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(session.folder, ignored)) fs::remove_all(entry.path(), ignored);
    for (const auto& [name, bytes] : session.fixtures) std::ofstream(session.folder / name, std::ios::binary) << bytes;
    platform::change_directory(session.folder.string());
}

bool header(const std::string& line, int& display_class, int& heap) {
    if (line.size() < 2 || line[0] != '#') return false;
    std::istringstream in(line.substr(1));
    int c = 0, h = 0;
    if (!(in >> c >> h)) return false;
    display_class = (c % 5 + 5) % 5;
    heap = (h % 5 + 5) % 5;
    return true;
}

// The lines of text the script takes, one by one, without snapshots and
// with no folder separator typed.
std::string usable_script(const std::string& text, int& display_class, int& heap) {
    std::istringstream in(text);
    std::string line, script, error;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && header(line, display_class, heap)) {
            first = false;
            continue;
        }
        first = false;
        if (line.rfind("snap", 0) == 0 || line.find_first_of("/\\") != std::string::npos) continue;
        if (platform::headless_start(line + "\n", error)) script += line + "\n";
    }
    return script;
}

}  // namespace

// A session ends by an exception thrown from inside the program (the script
// used up, or its budget of polls spent), past the operations that would
// have freed their blocks before returning; the real program ends its
// process there instead. What is left is no leak of the program's own.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        set_up_once();
        return true;
    }();
    (void)started;
    int display_class = 3, heap = 0;
    const std::string script =
        usable_script(std::string(reinterpret_cast<const char*>(data), size), display_class, heap);
    setenv("LAYERPLOT_HEAP", HEAP_BUDGETS[heap], 1);
    fresh_folder();
    platform::reset_graphics();
    platform::console_unit_reset();
    platform::host_unit_reset();
    std::string error;
    if (!platform::headless_start(script, error)) return 0;
    platform::set_script_end_handler(end_session);
    session.polls = 0;
    session.start_ms = platform::clock_ms();
    platform::set_poll_hook(watch_poll);
    try {
        shell::run_program({CLASS_WORDS[display_class]});
    } catch (const SessionOver&) {
    }
    platform::set_poll_hook(nullptr);
    fs::current_path(session.home);
    return 0;
}
