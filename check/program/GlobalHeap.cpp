// The program's global allocation functions: every block comes from
// ProgramHeap(), which can count and walk the blocks still live at the end of
// the run for the leak report. Only the program itself has them; the test
// binary keeps the standard ones. Under AddressSanitizer the sanitizer owns
// memory and finds leaks itself, so the standard functions stay there too,
// and so they do in a build with EVCHECK_SYSTEM_HEAP defined, which measures
// what the counted heap costs (bench/heap_share.sh).

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EVCHECK_STANDARD_HEAP
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(EVCHECK_SYSTEM_HEAP)
#define EVCHECK_STANDARD_HEAP
#endif

#ifndef EVCHECK_STANDARD_HEAP

#include <cstddef>
#include <new>

#include "library/LiveBlocks.h"

namespace {

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  return ProgramHeap().Allocate(size, alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* block = AllocateOrNull(size, alignment)) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

constexpr std::size_t kDefault = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::size_t Alignment(std::align_val_t alignment) {
  return static_cast<std::size_t>(alignment);
}

}  // namespace

void* operator new(std::size_t size) {
  return AllocateOrThrow(size, kDefault);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size, kDefault);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, Alignment(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, Alignment(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, kDefault);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, kDefault);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, Alignment(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, Alignment(alignment));
}

void operator delete(void* block) noexcept {
  ProgramHeap().Free(block);
}
void operator delete[](void* block) noexcept {
  ProgramHeap().Free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  ProgramHeap().Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  ProgramHeap().Free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  ProgramHeap().Free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  ProgramHeap().Free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  ProgramHeap().Free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  ProgramHeap().Free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  ProgramHeap().Free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  ProgramHeap().Free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  ProgramHeap().Free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  ProgramHeap().Free(block);
}

#endif
