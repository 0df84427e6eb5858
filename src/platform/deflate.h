// zlib's deflate for the files the program writes itself (PDF streams).
#pragma once

#include <string>

namespace platform {

// The bytes as one zlib stream (the FlateDecode of PDF), at zlib's fastest
// level: a picture's content is long and written once.
std::string deflate_bytes(const std::string& bytes);

}  // namespace platform
