// Interim boxes: no screen yet, nothing is shown and questions answer no.
#include "ui/message_box.h"

namespace ui {

void error_box(const std::string&, const std::string&) {}
void ask_box(bool, std::string& answer, const std::string&, const std::string&, bool) { answer.clear(); }

}  // namespace ui
