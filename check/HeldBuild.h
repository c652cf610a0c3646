#pragma once
// Building from the top-level blocks of a file while it is read, and holding
// what was built until the reading has ended.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "library/Errors.h"
#include "library/LogPrint.h"
#include "library/TextRange.h"
#include "script/Block.h"

// A top-level block that could not be built: where its key is, and the id
// it gives when what it builds has ids (Built::IdOf).
struct tRejectedBlock {
  tTextSpot Key;
  std::optional<int32_t> Id;
};

// What was built from the top-level blocks of one file, in file order, held
// until the file has been read to its end: a syntax or stream error anywhere
// in the file then shows and logs nothing that was built from it, as if
// nothing had been. Built is made from a block and may raise its error.
template <class Built>
class tHeldBuild {
 public:
  // Builds from a top-level block that was just read, and what else Built
  // is made from, holding back the log records of the errors raised on the
  // way. A block that cannot be built keeps its error in its place; any
  // other exception ends the building and is kept to be rethrown after
  // everything built before it.
  template <class... With>
  void Build(const tBlock& block, const With&... with) {
    if (escaped_) return;
    tHeld& held = held_.emplace_back();
    tLogRecordHold hold(held.Records);
    try {
      held.Item = std::make_unique<Built>(block, with...);
    } catch (const ESException&) {
      held.Error = std::current_exception();
      held.Rejected.Key = block.KeySpot();
      if constexpr (requires { Built::IdOf(block); }) held.Rejected.Id = Built::IdOf(block);
    } catch (...) {
      escaped_ = std::current_exception();
    }
  }

  // Hands on what was built, in file order: for each block the log records
  // of its errors, then what it built to add or its error to showError; then
  // rethrows an exception that ended the building. showError takes the
  // error, or the error and its tRejectedBlock. The number of errors.
  template <class Add, class ShowError>
  int32_t HandOn(const Add& add, const ShowError& showError) {
    int32_t errors = 0;
    for (tHeld& held : held_) {
      held.Records.Append();
      if (held.Item) {
        add(std::move(held.Item));
      } else if (held.Error) {
        try {
          std::rethrow_exception(held.Error);
        } catch (const ESException& error) {
          if constexpr (std::is_invocable_v<const ShowError&, const ESException&,
                                            const tRejectedBlock&>)
            showError(error, held.Rejected);
          else
            showError(error);
          ++errors;
        }
      }
    }
    held_.clear();
    if (escaped_) std::rethrow_exception(escaped_);
    return errors;
  }

 private:
  struct tHeld {
    tHeldLogRecords Records;
    std::unique_ptr<Built> Item;
    std::exception_ptr Error;  // when the block could not be built
    tRejectedBlock Rejected;   // with Error
  };
  std::vector<tHeld> held_;
  std::exception_ptr escaped_;
};
