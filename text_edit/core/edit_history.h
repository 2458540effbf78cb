#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace lurrin {

// How an edit came about, which decides whether it joins the step before it, as typing joins
// in a QPlainTextEdit: characters typed in a row, Backspaces in a row, Deletes in a row.
enum class EditKind {
    Typing,
    DeleteBackward,
    DeleteForward,
    Separate,  // paste, cut, Enter, an input method's commit: always a step of its own
};

// Offsets into the text, in UTF-16 code units with one for each line break.
struct TextSelection {
    std::size_t anchor = 0;
    std::size_t position = 0;
    bool operator==(const TextSelection&) const = default;
};

// One undo step: at `at`, `removed` was replaced by `inserted`. Only the text an edit touched is
// kept, never the whole text; a step that removed a 10 MiB line holds those 10 MiB.
struct EditStep {
    EditKind kind = EditKind::Separate;
    std::size_t at = 0;
    std::u16string removed;
    std::u16string inserted;
    TextSelection before;  // given back by undo

    std::size_t insertedEnd() const { return at + inserted.size(); }
    std::size_t units() const { return removed.size() + inserted.size(); }
};

// Undo and redo over a text the caller changes itself. Line breaks must be single units in
// both texts, as they are in a LineStore.
class EditHistory {
public:
    static constexpr std::size_t kDefaultMaxSteps = 1000;
    // About 128 MiB of removed and inserted text; the newest step is kept whatever its size.
    static constexpr std::size_t kDefaultMaxUnits = std::size_t{1} << 26;

    explicit EditHistory(std::size_t maxSteps = kDefaultMaxSteps,
                         std::size_t maxUnits = kDefaultMaxUnits);

    // Records an edit just made. Anything that could be redone is dropped.
    void record(EditKind kind, std::size_t at, std::u16string removed, std::u16string inserted,
                TextSelection before);
    // The caret moved or the selection changed: the next edit starts a step of its own.
    void breakMerging() { mergeable_ = false; }
    void clear();

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The step to take back: replace [at, insertedEnd()) by `removed`, then select `before`.
    // Null when there is none.
    const EditStep* undo();
    // The step to make again: replace [at, at + removed.size()) by `inserted`, caret after it.
    const EditStep* redo();

    std::size_t stepCount() const { return steps_.size(); }
    std::size_t heldUnits() const { return units_; }

private:
    bool mergeInto(EditStep& last, EditKind kind, std::size_t at, std::u16string& removed,
                   std::u16string& inserted);
    void trim();

    std::deque<EditStep> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are applied
    std::size_t units_ = 0;
    std::size_t maxSteps_;
    std::size_t maxUnits_;
    bool mergeable_ = false;
};

}  // namespace lurrin
