#include "model/Action.h"

#include <algorithm>

#include "library/Errors.h"
#include "model/ModelMessages.h"

// A choice written as a plain value has no sub-blocks to read; it is refused
// with the prefix of the other choice messages, so that whoever filters the
// output for them finds this one too.
tAction::tAction(const tBlock& block, const tModVocabulary& words)
    : Line(block.Line), Columns(block.Column, block.Key.size()) {
  if (!block.Compound())
    Raise(EError::CreateFmt(model_messages::kChoiceNotCompound, {block.FileName(), block.Line})
              .Covering(block.KeyRange())
              .SetRaiseOptions(kLogOnRaise));
  // Room for exactly the commands, so that the list takes its memory once.
  const tBlockList& parts = *block.Children;
  Commands.Reserve(static_cast<int16_t>(std::count_if(
      parts.begin(), parts.end(), [](const tBlock& part) { return part.Key == "command"; })));
  for (const tBlock& part : parts) {
    if (part.Key == "name") {
      TakeName(part);
    } else if (part.Key == "command") {
      Commands.Insert(tCommand(part, words));
    } else {
      Raise(EError::CreateFmt(model_messages::kChoiceKey, {part.Key, part.FileName(), part.Line})
                .Covering(part.KeyRange())
                .SetRaiseOptions(kLogOnRaise));
    }
  }
}

void tAction::TakeName(const tBlock& part) {
  if (!Name.empty())
    Raise(EError::CreateFmt(model_messages::kChoiceNameTwice, {part.FileName(), part.Line})
              .Covering(part.KeyRange())
              .SetRaiseOptions(kLogOnRaise));
  if (part.Compound())
    Raise(EError::CreateFmt(model_messages::kChoiceNameCompound, {part.FileName(), part.Line})
              .Covering(part.ValueRange())
              .SetRaiseOptions(kLogOnRaise));
  Name = part.Value;
}
