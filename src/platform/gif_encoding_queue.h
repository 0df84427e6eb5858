// Frames of an animated GIF encoded on worker threads while the caller draws
// the next one; the encoded frames come back in the order they were given.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

using GifPicture = std::vector<std::uint8_t>;  // a whole frame's colour numbers, two to a byte, row by row

// One frame as given: a copy of the whole picture and the frame before it
// (none when the frame is stored whole), its time and its own colours if it
// has them; its bytes so far (the file's head before the first frame), and
// once encoded, those bytes followed by the frame's. The worker finds what
// changed, so the writer's part of a frame is one copy.
struct GifFrameJob {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<GifPicture> picture, before;
    int width = 0, height = 0;
    int delay_cs = 0;
    bool own_palette = false;
    std::array<std::uint32_t, 16> palette{};
    bool encoded = false;
};

struct GifEncodingQueue {
    std::mutex lock;
    std::condition_variable job_given, job_encoded;
    std::deque<GifFrameJob*> waiting;                    // given and not yet taken by a worker
    std::deque<std::unique_ptr<GifFrameJob>> in_order;   // every frame not yet taken back, oldest first
    std::vector<std::thread> workers;
    bool closing = false;
    ~GifEncodingQueue();  // stops the workers first
};

// The workers worth starting on this machine: none where there is one
// processor or no threads (the browser build), where frames are encoded
// as they are given.
int gif_worker_count();

// Starts workers threads on an idle queue.
void gif_queue_start(GifEncodingQueue& queue, int workers);

// Hands a frame to the workers.
void gif_queue_give(GifEncodingQueue& queue, std::unique_ptr<GifFrameJob> job);

// True when the frames given and not taken back are as many as the workers
// can use: the writer takes one back before it gives more, so that the
// frames held stay few.
bool gif_queue_full(GifEncodingQueue& queue);

// The oldest frame not yet taken back once it is encoded: at once, or
// nullptr when it is not ready and wait is false, or when none is left.
std::unique_ptr<GifFrameJob> gif_queue_take(GifEncodingQueue& queue, bool wait);

// Lets the workers finish what they hold and ends them; frames not taken
// back are dropped. The queue is idle afterwards.
void gif_queue_stop(GifEncodingQueue& queue);

// Appends the frame's bytes to the job's (with the GIF writer).
void encode_gif_frame(GifFrameJob& job);

}  // namespace platform
