// One call of zlib's compress2 at level 1.
#include "platform/deflate.h"

#include <zlib.h>

namespace platform {

std::string deflate_bytes(const std::string& bytes) {
    // compressBound gives the longest possible result, so the buffer always suffices; compress2
    // then stores the length really used in size, for the resize.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), 1) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

}  // namespace platform
