// The message policy: in a batch run every box becomes one line on standard
// error and answers at once, so drawing never waits for a user.
#include "ui/message_policy.h"

#include "platform/console.h"

namespace ui {

MessagePolicyState message_policy;

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void set_message_policy(MessagePolicy policy) { message_policy.policy = policy; }

void reset_message_policy() { message_policy = MessagePolicyState{}; }

void report_box(const std::string& line1, const std::string& line2) {
    std::string line = trimmed(line1);
    const std::string second = trimmed(line2);
    if (!line.empty() && !second.empty()) line += ' ';
    line += second;
    platform::error_write_line(line);
    ++message_policy.boxes_reported;
}

}  // namespace ui
