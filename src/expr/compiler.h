// The expression compiler: turns a formula's text into a postfix token
// list, checking each character against the set allowed after the last token.
#pragma once

#include <string>

#include "expr/expression.h"

namespace expr {

// Compiles text into code (old content discarded). error_position is 0 for a
// correct text, else the 1-based position of the fault in the normalised text.
void compile_expression(const std::string& text, CompiledExpr& code, int& error_position);

}  // namespace expr
