// Interim operator layers: nothing is derived yet.
#include "expr/operators.h"

namespace expr {

void build_operator_layer(int) {}
void rebuild_operator_layers() {}

}  // namespace expr
