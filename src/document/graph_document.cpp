// The graph document's one instance.
#include "document/graph_document.h"

namespace document {

GraphDocument graph;

}  // namespace document
