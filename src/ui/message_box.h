// Message boxes and prompts: the error box and the question box, each
// keeping what it covers and putting it back.
#pragma once

#include <string>

namespace ui {

// Gives back what an open box kept of the screen (start-up, tests).
void reset_message_boxes();

// Two centred lines and "Press Space Bar to continue"; returns on a key
// (consumed) or a button (not waited out). Puts back what it covered. In a
// batch run the lines go to standard error and it returns at once. A cause,
// when given, is a third line under the second (in brackets after it in a
// batch run), cut to the box's width.
void error_box(const std::string& line1, const std::string& line2, const std::string& cause = "");

// mode false: yes/no question, the answer is the one key typed ("y" for a
// click in the Yes square, "n" elsewhere); true: one-line text entry, Esc
// empties the answer. centred: captions centred, else indented two columns.
// In a batch run the captions go to standard error; a question is answered
// "n" and a text entry keeps its answer.
void ask_box(bool mode, std::string& answer, const std::string& caption1, const std::string& caption2, bool centred);

}  // namespace ui
