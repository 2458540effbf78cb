#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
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

// One undo step: at `at`, `removedUnits` of text were replaced by `insertedUnits`. A step keeps
// only the text that the box does not hold: what it removed while it is done, what it inserted
// while it is undone. A 10 MiB paste is thus kept once, in the box, and never beside it.
struct EditStep {
    EditKind kind = EditKind::Separate;
    std::size_t at = 0;
    std::size_t removedUnits = 0;
    std::size_t insertedUnits = 0;
    std::u16string removed;   // while done
    std::u16string inserted;  // while undone
    TextSelection before;     // given back by undo

    std::size_t insertedEnd() const { return at + insertedUnits; }
    std::size_t units() const { return removedUnits + insertedUnits; }
};

// What undo or redo does to the text: `replaced` units at `at` become `text`.
struct Revision {
    std::size_t at = 0;
    std::size_t replaced = 0;
    std::u16string text;
    TextSelection before;  // of the step: what undo selects
};

// Undo and redo over a text the caller changes itself. Line breaks must be single units in
// both texts, as they are in a LineStore.
class EditHistory {
public:
    static constexpr std::size_t kDefaultMaxSteps = 1000;
    // About 128 MiB of removed and inserted text; the newest step is kept whatever its size.
    static constexpr std::size_t kDefaultMaxUnits = std::size_t{1} << 26;
    // The caller's text between `at` and `at + units`, as it is now.
    using TextSource = std::function<std::u16string(std::size_t at, std::size_t units)>;

    explicit EditHistory(std::size_t maxSteps = kDefaultMaxSteps,
                         std::size_t maxUnits = kDefaultMaxUnits);

    // Records an edit just made: `removed` gave way to `insertedUnits` of text, which the caller
    // now holds. Anything that could be redone is dropped.
    void record(EditKind kind, std::size_t at, std::u16string removed, std::size_t insertedUnits,
                TextSelection before);
    // The caret moved or the selection changed: the next edit starts a step of its own.
    void breakMerging() { mergeable_ = false; }
    void clear();

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The step to take back, or none. The text it inserted is read from `current` and kept for
    // redo; the text it removed is handed over, no longer kept.
    std::optional<Revision> undo(const TextSource& current);
    // The step to make again, or none; the caret goes after its text. Likewise the other way.
    std::optional<Revision> redo(const TextSource& current);

    std::size_t stepCount() const { return steps_.size(); }
    // The units the steps stand for, removed and inserted, which the budget counts.
    std::size_t heldUnits() const { return units_; }
    // The units of text the steps keep themselves, beside the caller's.
    std::size_t keptUnits() const;

private:
    bool mergeInto(EditStep& last, EditKind kind, std::size_t at, std::u16string& removed,
                   std::size_t insertedUnits);
    void trim();

    std::deque<EditStep> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are applied
    std::size_t units_ = 0;
    std::size_t maxSteps_;
    std::size_t maxUnits_;
    bool mergeable_ = false;
};

}  // namespace lurrin
