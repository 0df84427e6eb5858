// Writing a compiled code back as infix text, with as few parentheses as
// the compiler needs to read it back into the same code.
#pragma once

#include <string>

#include "expr/expression.h"

namespace expr {

// Longest piece of text kept while a code is written out (what the line
// editor and a graph file's text field hold), and the most pieces pending at once.
inline constexpr std::size_t MAX_PIECE_CHARS = 254;
inline constexpr int MAX_PIECES = 10;

// Why a code was not written.
enum class TextFault {
    None,
    Unusable,        // the code must never be run, or lacks operands
    TooComplicated,  // more than MAX_PIECES pieces pending ("Too Complicated #77" shown)
    TooLong,         // a piece would grow beyond MAX_PIECE_CHARS
    TooDeep,         // reading the text would need more than the compiler's operator stack
    NoText,          // no text compiles to it (an exponent that is not a number or a negation)
};

// The infix text of code, which compiles back to code itself, each constant
// as its text reads (three decimals, a negative one as its magnitude
// negated). Equal precedences are bracketed on both sides ("(x-y)+z") unless
// the text would then be too long or too deep for the compiler; then only
// the parentheses the compiler needs are written. On any fault the text is
// empty and the result false; only TooComplicated shows a message.
bool expr_to_text(const CompiledExpr& code, std::string& text, TextFault& fault);
bool expr_to_text(const CompiledExpr& code, std::string& text);

}  // namespace expr
