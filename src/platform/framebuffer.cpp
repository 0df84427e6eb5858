// The process's one framebuffer: two pages of colour numbers and the palette
// they are shown through, as the graphics library leaves them.
#include "platform/framebuffer.h"

namespace platform {

Framebuffer& framebuffer() {
    static Framebuffer instance;
    return instance;
}

}  // namespace platform
