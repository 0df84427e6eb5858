// Recording an animation: while "Animate" runs with "Save to disk" set, each
// whole frame is stored in the animation file through the frame loop's hook.
#pragma once

namespace commands {

struct RecordingState {
    bool recording = false;  // the running animation stores its frames
};

extern RecordingState recording_state;

void reset_recording();

// The recording attached to the frame loop: begin opens the file when an
// animation with "Save to disk" starts (false, so the loop stops, when it
// cannot be created); after_frame stores each whole frame (a failure ends
// the recording, not the animation); end closes the file.
bool begin_recording(bool animating);
bool record_frame(bool animating);
void end_recording(bool animating);

}  // namespace commands
