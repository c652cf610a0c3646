#include "library/LiveBlocks.h"

#include <cstdlib>

namespace {
constinit tLiveBlocks programHeap;
}

tLiveBlocks& ProgramHeap() {
  return programHeap;
}

void* tLiveBlocks::Allocate(std::size_t size, std::size_t alignment) {
  // The system's blocks are aligned for a header already; a stricter
  // alignment needs room to move the block up.
  std::size_t slack = alignment > alignof(Header) ? alignment : 0;
  if (size > SIZE_MAX - sizeof(Header) - slack) return nullptr;
  void* raw = std::malloc(sizeof(Header) + slack + size);
  if (raw == nullptr) return nullptr;
  uintptr_t block = reinterpret_cast<uintptr_t>(raw) + sizeof(Header);
  if (slack != 0) block = (block + alignment - 1) & ~(uintptr_t{alignment} - 1);
  Header* header = reinterpret_cast<Header*>(block) - 1;
  *header = {newest_, nullptr, size, raw};
  if (newest_ != nullptr)
    newest_->Newer = header;
  else
    oldest_ = header;
  newest_ = header;
  ++blockCount_;
  byteCount_ += static_cast<int64_t>(size);
  return header + 1;
}

void tLiveBlocks::Free(void* block) {
  if (block == nullptr) return;
  Header* header = static_cast<Header*>(block) - 1;
  if (header->Older != nullptr)
    header->Older->Newer = header->Newer;
  else
    oldest_ = header->Newer;
  if (header->Newer != nullptr)
    header->Newer->Older = header->Older;
  else
    newest_ = header->Older;
  --blockCount_;
  byteCount_ -= static_cast<int64_t>(header->Size);
  std::free(header->Raw);
}
