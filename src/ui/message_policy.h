// How messages reach the user, chosen once at start: interactive boxes that
// wait for a key or a click, or a batch run where nobody is at the screen.
#pragma once

#include <string>

namespace ui {

enum class MessagePolicy { Interactive, Batch };

struct MessagePolicyState {
    MessagePolicy policy = MessagePolicy::Interactive;
    int boxes_reported = 0;  // lines written for boxes in a batch run
};

extern MessagePolicyState message_policy;

void set_message_policy(MessagePolicy policy);

// Back to interactive.
void reset_message_policy();

inline bool batch_messages() { return message_policy.policy == MessagePolicy::Batch; }

// In a batch run: the box's non-empty lines, trimmed and joined by one blank,
// as one line on standard error.
void report_box(const std::string& line1, const std::string& line2);

// The boxes reported since the policy was last reset; a batch run compares
// two readings to tell whether a step said anything.
inline int boxes_reported() { return message_policy.boxes_reported; }

}  // namespace ui
