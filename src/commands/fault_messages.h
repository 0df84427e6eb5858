// The boxes that tell the user what the expression language met: the
// compiler, the algebra and the operator layers return their faults, and
// the command that called them shows them here.
#pragma once

namespace commands {

// Shows one box for each fault gathered since the last take, in a fixed
// order, and clears them.
void tell_expr_faults();

}  // namespace commands
