// SPDX-License-Identifier: GPL-3.0-or-later
// Every replaceable form of the global operator new and delete, counting the allocations. All
// of them allocate with malloc or aligned_alloc and release with free, so any form of delete
// matches any form of new: the library's own forms (such as the nothrow ones GoogleTest uses)
// are never paired with ours, which the sanitizers would report as a mismatch.
#include "CountedAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> Allocations{0};

void* Allocate(std::size_t Size) noexcept {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(Size ? Size : 1);
}

void* AllocateAligned(std::size_t Size, std::align_val_t Align) noexcept {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t A = static_cast<std::size_t>(Align);
    const std::size_t Rounded = (Size + A - 1) / A * A; // aligned_alloc takes whole alignments
    return std::aligned_alloc(A, Rounded ? Rounded : A);
}

void* OrThrow(void* P) {
    if (!P)
        throw std::bad_alloc();
    return P;
}

} // namespace

long AllocationCount() {
    return Allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t Size) {
    return OrThrow(Allocate(Size));
}
void* operator new[](std::size_t Size) {
    return OrThrow(Allocate(Size));
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    return Allocate(Size);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
    return Allocate(Size);
}
void* operator new(std::size_t Size, std::align_val_t A) {
    return OrThrow(AllocateAligned(Size, A));
}
void* operator new[](std::size_t Size, std::align_val_t A) {
    return OrThrow(AllocateAligned(Size, A));
}
void* operator new(std::size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept {
    return AllocateAligned(Size, A);
}
void* operator new[](std::size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept {
    return AllocateAligned(Size, A);
}
void operator delete(void* P) noexcept {
    std::free(P);
}
void operator delete[](void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete(void* P, const std::nothrow_t&) noexcept {
    std::free(P);
}
void operator delete[](void* P, const std::nothrow_t&) noexcept {
    std::free(P);
}
void operator delete(void* P, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::size_t, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete(void* P, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(P);
}
