// Start-up of both programs. The x87 build first checks that long double is
// the 80-bit extended format it is meant to compute with.
#include "shell/program.h"

#include <limits>

#include "platform/console.h"

namespace shell {

int program_main(int, char**) {
#if defined(LAYERPLOT_REAL87)
    if (std::numeric_limits<long double>::digits != 64) {
        platform::text_write_line("Numeric co-processor required");
        return 255;
    }
#endif
    return 0;
}

}  // namespace shell
