// A code written as text and compiled again: the check that a text written
// back says exactly what its code computes.
#pragma once

#include <string>

#include "expr/expr_text.h"

namespace expr {

// Writes code as text and compiles the text back into back. True when the
// text compiles, within the compiler's limits, to code itself with each
// constant as its text reads (a negative one as its magnitude negated), and
// writing back gives the same text again. fault tells why nothing was
// written; it is None when a text was written, whether it read back or not.
bool read_back(const CompiledExpr& code, std::string& text, CompiledExpr& back, TextFault& fault);

// The round-trip property for one code: false only when code could be
// written and its text does not read back as the code (a fault of the
// writer). A code that has no text (unusable, too many pieces, too long, an
// exponent no text can hold) passes.
bool reads_back_as_itself(const CompiledExpr& code);

}  // namespace expr
