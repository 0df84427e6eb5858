// Interim compiler: every text gives an unusable empty form.
#include "expr/compiler.h"

namespace expr {

void compile_expression(const std::string& text, CompiledExpr& code, int& error_position) {
    code.count = 0;
    code.usable = false;
    error_position = text.empty() ? 1 : 0;
}

}  // namespace expr
