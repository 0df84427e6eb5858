// Recording: the frame loop's hook that stores the frames of an animation.
#include "commands/recording.h"

#include "document/graph_document.h"
#include "files/animation_file.h"

namespace commands {

// Carries one flag from begin through the frames to end, so that frames are stored and the file is
// closed only while a recording runs.
RecordingState recording_state;

void reset_recording() { recording_state = RecordingState{}; }

bool begin_recording(bool animating) {
    auto& r = recording_state;
    r.recording = false;
    // Nothing to record still counts as success, since false would stop the loop.
    if (!animating || !document::graph.save_frames_to_disk) return true;
    r.recording = files::open_animation();
    return r.recording;
}

bool record_frame(bool animating) {
    auto& r = recording_state;
    // One failed store clears the flag, so later frames are skipped.
    if (animating && r.recording && !files::store_frame()) r.recording = false;
    return true;
}

void end_recording(bool) {
    auto& r = recording_state;
    if (r.recording) files::close_animation();
    r.recording = false;
}

}  // namespace commands
