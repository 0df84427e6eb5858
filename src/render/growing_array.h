// An array of plain values that grows in place: its block is resized with
// realloc, which for a large block moves the pages rather than copying them,
// so that a list of a million items is neither copied nor touched again as
// it doubles.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace render {

template <typename T>
struct GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>);

    GrowingArray() = default;
    GrowingArray(const GrowingArray&) = delete;
    GrowingArray& operator=(const GrowingArray&) = delete;
    GrowingArray(GrowingArray&& other) noexcept { swap(other); }
    GrowingArray& operator=(GrowingArray&& other) noexcept {
        GrowingArray gone(std::move(*this));
        swap(other);
        return *this;
    }
    ~GrowingArray() { std::free(values); }

    void swap(GrowingArray& other) noexcept {
        std::swap(values, other.values);
        std::swap(count, other.count);
        std::swap(room, other.room);
    }

    // Room for at least n values; a block that cannot be had throws
    // std::bad_alloc, as a vector's would.
    void reserve(std::size_t n) {
        if (n <= room) return;
        void* grown = std::realloc(values, n * sizeof(T));
        if (grown == nullptr) throw std::bad_alloc();
        values = static_cast<T*>(grown);
        room = n;
    }
    void push_back(const T& value) {
        if (count == room) reserve(room == 0 ? 16 : 2 * room);
        values[count++] = value;
    }
    // n values, for an array about to be written over whole: those added
    // hold whatever their memory held.
    void resize_to_overwrite(std::size_t n) {
        reserve(n);
        count = n;
    }
    void clear() { count = 0; }

    std::size_t size() const { return count; }
    std::size_t capacity() const { return room; }
    bool empty() const { return count == 0; }
    T* data() { return values; }
    const T* data() const { return values; }
    T& operator[](std::size_t k) { return values[k]; }
    const T& operator[](std::size_t k) const { return values[k]; }
    T* begin() { return values; }
    T* end() { return values + count; }
    const T* begin() const { return values; }
    const T* end() const { return values + count; }

private:
    T* values = nullptr;
    std::size_t count = 0, room = 0;
};

}  // namespace render
