// The expression compiler: turns a formula's text into a postfix token
// list, checking each character against the set allowed after the last token.
#pragma once

#include <string>

#include "expr/expression.h"

namespace expr {

// Compiles text into code (old content discarded). error_position is 0 for a
// correct text, else the 1-based position of the fault in the normalised
// text (blanks removed, letters lowered). A text that ends where an operand
// is expected is an error at its length + 1. code.usable is false whenever
// the code must not be evaluated: after an error, or when tokens were dropped
// because the code or the operator stack was full.
void compile_expression(const std::string& text, CompiledExpr& code, int& error_position);

// Sets the slot's text exactly as given and compiles it into the slot's code;
// returns the error position.
int set_expression(ExprSlot& slot, const std::string& text);

}  // namespace expr
