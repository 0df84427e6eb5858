// Writes the graphs of the whole-job benchmark into the folder given (the
// current one by default).
#include <string>

#include "bench_graphs.h"
#include "platform/console.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    int failures = 0;
    for (const examples::BenchGraph& g : examples::BENCH_GRAPHS) {
        const bool ok = examples::write_bench_graph(g, folder);
        platform::text_write_line(std::string(ok ? "wrote " : "cannot write ") + folder + "/" + g.name + ".VXF");
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
