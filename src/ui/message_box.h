// Message boxes and prompts: the error box, the question box and the small
// drawing helpers the other interface units share.
#pragma once

#include <string>

namespace ui {

// Two centred lines and "Press Space Bar to continue"; returns on a key or a button.
void error_box(const std::string& line1, const std::string& line2);

// mode false: yes/no question ("y"/"Y" is yes); true: one-line text entry.
// answer is in-out. centred: captions centred, else indented by two columns.
void ask_box(bool mode, std::string& answer, const std::string& caption1, const std::string& caption2, bool centred);

}  // namespace ui
