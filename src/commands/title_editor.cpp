// "Title..": the title in a text box.
#include "commands/title_editor.h"

#include "document/graph_document.h"
#include "ui/message_box.h"

namespace commands {

void edit_title() { ui::ask_box(true, document::graph.title, "Enter Title", "", true); }

}  // namespace commands
