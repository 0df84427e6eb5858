// The heap budget: every block carries a small header with its size so that
// freeing it gives the bytes back to the budget.
#include "platform/heap.h"

#include <cstdlib>
#include <new>

#include "platform/host.h"

namespace platform {

namespace {

// The header keeps the block's size; its size keeps the block aligned.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t bytes;
};

struct HeapUnit {
    std::int64_t budget = 256LL * 1024 * 1024;
    std::int64_t in_use = 0;
    void (*error_handler)() = nullptr;
};
HeapUnit heap;

}  // namespace

std::int64_t largest_free_block() {
    std::int64_t free_bytes = heap.budget - heap.in_use;
    return free_bytes > 0 ? free_bytes : 0;
}

void* heap_alloc(std::size_t bytes) {
    bool fits = bytes <= static_cast<std::uint64_t>(largest_free_block());
    void* raw = fits ? std::malloc(sizeof(BlockHeader) + bytes) : nullptr;
    if (raw == nullptr) {
        if (heap.error_handler != nullptr) heap.error_handler();
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(raw);
    header->bytes = bytes;
    heap.in_use += static_cast<std::int64_t>(bytes);
    return header + 1;
}

void heap_free(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    heap.in_use -= static_cast<std::int64_t>(header->bytes);
    std::free(header);
}

bool heap_charge(std::size_t bytes) {
    if (bytes > static_cast<std::uint64_t>(largest_free_block())) {
        if (heap.error_handler != nullptr) heap.error_handler();
        return false;
    }
    heap.in_use += static_cast<std::int64_t>(bytes);
    return true;
}

bool heap_try_charge(std::size_t bytes) {
    if (bytes > static_cast<std::uint64_t>(largest_free_block())) return false;
    heap.in_use += static_cast<std::int64_t>(bytes);
    return true;
}

void heap_uncharge(std::size_t bytes) { heap.in_use -= static_cast<std::int64_t>(bytes); }

std::int64_t heap_in_use() { return heap.in_use; }

void set_heap_budget(std::int64_t bytes) { heap.budget = bytes; }

std::int64_t heap_budget() { return heap.budget; }

void set_heap_error_handler(void (*handler)()) { heap.error_handler = handler; }

void heap_unit_reset() {
    heap.budget = environment_settings().heap_bytes;
    heap.error_handler = nullptr;
}

namespace {

// Well above what a start takes beyond the loaded program: two pages of the
// largest mode, the screen copies, libpng's and the run time's buffers.
constexpr std::size_t START_BYTES = 4u << 20;

}  // namespace

bool room_to_start() {
    void* probe = std::malloc(START_BYTES);
    std::free(probe);
    return probe != nullptr;
}

}  // namespace platform
