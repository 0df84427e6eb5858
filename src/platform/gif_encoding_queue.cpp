// The GIF workers: each takes the oldest waiting frame, encodes it outside
// the lock and marks it; the writer takes frames back from the front only,
// so the file's order is the order given whatever order they finish in.
#include "platform/gif_encoding_queue.h"

#include <algorithm>

#ifndef __EMSCRIPTEN__
#include <signal.h>
#endif

namespace platform {

namespace {

// Process signals (a stop asked for, the terminal's keys) are the main
// thread's to take: a worker blocks them all.
void keep_signals_off_worker() {
#ifndef __EMSCRIPTEN__
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
#endif
}

void work(GifEncodingQueue& queue) {
    keep_signals_off_worker();
    std::unique_lock<std::mutex> held(queue.lock);
    for (;;) {
        queue.job_given.wait(held, [&] { return queue.closing || !queue.waiting.empty(); });
        if (queue.waiting.empty()) return;
        GifFrameJob* job = queue.waiting.front();
        queue.waiting.pop_front();
        held.unlock();
        encode_gif_frame(*job);
        held.lock();
        job->encoded = true;
        queue.job_encoded.notify_all();
    }
}

}  // namespace

int gif_worker_count() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    // Two workers about keep up with drawing and a third takes the last
    // frames; a fourth costs more in its own tables' fresh pages than it saves.
    constexpr int MOST_WORKERS = 3;
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors - 1, 0, MOST_WORKERS);
#endif
}

void gif_queue_start(GifEncodingQueue& queue, int workers) {
    queue.closing = false;
    for (int i = 0; i < workers; ++i) queue.workers.emplace_back(work, std::ref(queue));
}

GifEncodingQueue::~GifEncodingQueue() { gif_queue_stop(*this); }

void gif_queue_give(GifEncodingQueue& queue, std::unique_ptr<GifFrameJob> job) {
    std::lock_guard<std::mutex> held(queue.lock);
    queue.waiting.push_back(job.get());
    queue.in_order.push_back(std::move(job));
    queue.job_given.notify_one();
}

bool gif_queue_full(GifEncodingQueue& queue) {
    std::lock_guard<std::mutex> held(queue.lock);
    return queue.in_order.size() >= 2 * queue.workers.size();
}

std::unique_ptr<GifFrameJob> gif_queue_take(GifEncodingQueue& queue, bool wait) {
    std::unique_lock<std::mutex> held(queue.lock);
    if (wait) queue.job_encoded.wait(held, [&] { return queue.in_order.empty() || queue.in_order.front()->encoded; });
    if (queue.in_order.empty() || !queue.in_order.front()->encoded) return nullptr;
    std::unique_ptr<GifFrameJob> job = std::move(queue.in_order.front());
    queue.in_order.pop_front();
    return job;
}

void gif_queue_stop(GifEncodingQueue& queue) {
    {
        std::lock_guard<std::mutex> held(queue.lock);
        queue.closing = true;
    }
    queue.job_given.notify_all();
    for (std::thread& worker : queue.workers) worker.join();
    queue.workers.clear();
    queue.waiting.clear();
    queue.in_order.clear();
    queue.closing = false;
}

}  // namespace platform
