// Writes the graphs of the whole-job bench into the folder given on the
// command line: WIRE150.VXF and SOLID150.VXF, the surface sin(x*y) + x^2
// with 150 points a row as a wire mesh and solid.
#include <string>

#include "example_graphs.h"
#include "files/graph_file.h"
#include "platform/console.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    int failures = 0;
    for (bool solid : {false, true}) {
        examples::surface_grid(150, solid);
        const std::string file = folder + "/" + files::graph_file_name(solid ? "SOLID150" : "WIRE150");
        const bool ok = files::write_graph_file(file, document::graph);
        platform::text_write_line((ok ? "wrote " : "cannot write ") + file);
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
