// Writes the gallery of example graphs as graph files into the folder given
// on the command line (examples/ of the source tree when run from its top).
#include <string>

#include "example_graphs.h"
#include "files/graph_file.h"
#include "platform/console.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "examples";
    int failures = 0;
    for (const examples::ExampleGraph& example : examples::example_graphs()) {
        example.build();
        const std::string file = folder + "/" + files::graph_file_name(example.name);
        const bool ok = files::write_graph_file(file, document::graph);
        platform::text_write_line((ok ? "wrote " : "cannot write ") + file);
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
