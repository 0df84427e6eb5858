// Writing a compiled code back as infix text, with as few parentheses as
// the compiler needs to read it back into the same code.
#pragma once

#include <string>

#include "expr/expression.h"

namespace expr {

// Longest piece of text kept while a code is written out, and the most
// pieces pending at once.
inline constexpr std::size_t MAX_PIECE_CHARS = 160;
inline constexpr int MAX_PIECES = 10;

// The infix text of code. More than MAX_PIECES pending pieces show "Too
// Complicated #77" and give false with an empty text; a code that is not
// usable gives false and an empty text silently.
bool expr_to_text(const CompiledExpr& code, std::string& text);

}  // namespace expr
