// The program's heap: blocks counted against a budget (256 MiB unless
// LAYERPLOT_HEAP gives bytes). An allocation beyond the budget yields
// nothing and calls the heap-error handler; it never ends the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The budget less what the heap blocks hold now, in bytes.
std::int64_t largest_free_block();

// A block of bytes, or nullptr (after the error handler ran) beyond the budget.
void* heap_alloc(std::size_t bytes);

// Gives a block back; nullptr is ignored.
void heap_free(void* block);

// Counts bytes against the budget without giving a block, for memory a
// unit keeps in its own pool: false (after the error handler ran) beyond
// the budget. heap_uncharge gives such bytes back.
bool heap_charge(std::size_t bytes);
void heap_uncharge(std::size_t bytes);
// heap_charge for a caller that tells a full heap itself: false, with
// nothing counted and no error handler run, beyond the budget.
bool heap_try_charge(std::size_t bytes);

// Bytes held in heap blocks and charges now.
std::int64_t heap_in_use();

// Sets the budget (tests); the environment's value is taken at reset.
void set_heap_budget(std::int64_t bytes);
std::int64_t heap_budget();

// Called when an allocation is refused (the shell beeps); nullptr for none.
void set_heap_error_handler(void (*handler)());

// Whether the process has the memory a start needs (what opening graphics,
// the pictures and the run-time's own exception handling take), tried
// without throwing: where it has not, nothing else may be tried either.
bool room_to_start();

// Budget from the environment, no handler; blocks still held stay counted.
void heap_unit_reset();

}  // namespace platform
