/*
 * Keeps a linear undo history as a deque of steps split at done_: those before it are applied,
 * those from it on can be redone. record drops the redoable steps, then merges the edit into the
 * last step or appends a new one, and trims to the limits. undo and redo move done_ by one and
 * return a Revision for the caller to apply, swapping which side of the step's text is stored.
 */
#include "text_edit/core/edit_history.h"

#include <utility>

namespace lurrin {

EditHistory::EditHistory(std::size_t maxSteps, std::size_t maxUnits)
    : maxSteps_(maxSteps < 1 ? 1 : maxSteps), maxUnits_(maxUnits) {}

void EditHistory::record(EditKind kind, std::size_t at, std::u16string removed,
                         std::size_t insertedUnits, TextSelection before) {
    // This must come before merging, so that steps_.back() is the last applied step.
    while (steps_.size() > done_) {
        units_ -= steps_.back().units();
        steps_.pop_back();
    }
    const bool merged =
        mergeable_ && !steps_.empty() && mergeInto(steps_.back(), kind, at, removed, insertedUnits);
    if (!merged) {
        EditStep step;
        step.kind = kind;
        step.at = at;
        step.removedUnits = removed.size();
        step.insertedUnits = insertedUnits;
        step.removed = std::move(removed);
        step.before = before;
        units_ += step.units();
        steps_.push_back(std::move(step));
    }
    done_ = steps_.size();
    mergeable_ = kind != EditKind::Separate;
    trim();
}

// Only an edit that carries on exactly where the last one left off joins it, so a step always
// undoes to what the text was when it began.
bool EditHistory::mergeInto(EditStep& last, EditKind kind, std::size_t at, std::u16string& removed,
                            std::size_t insertedUnits) {
    if (kind != last.kind) return false;
    switch (kind) {
        case EditKind::Typing:
            // One unit typed at 5 ends at 6, so typing at 6 joins. Typing over a selection removes
            // text and so starts a new step.
            if (!removed.empty() || at != last.insertedEnd()) return false;
            last.insertedUnits += insertedUnits;
            units_ += insertedUnits;
            return true;
        case EditKind::DeleteBackward:
            // After a Backspace that removed unit 7, one removing unit 6 joins, as 6 + 1 == 7.
            if (insertedUnits != 0 || last.insertedUnits != 0 || at + removed.size() != last.at) {
                return false;
            }
            // A run is a key held down: short enough that prepending costs nothing.
            last.removed.insert(0, removed);
            last.removedUnits += removed.size();
            last.at = at;
            units_ += removed.size();
            return true;
        case EditKind::DeleteForward:
            if (insertedUnits != 0 || last.insertedUnits != 0 || at != last.at) return false;
            last.removed += removed;
            last.removedUnits += removed.size();
            units_ += removed.size();
            return true;
        case EditKind::Separate:
            return false;
    }
    return false;
}

// The oldest steps go first; the newest stays even alone over the budget, or the edit just made
// could not be undone.
void EditHistory::trim() {
    // Only record calls this, with every step applied, so lowering done_ for each dropped step
    // cannot underflow.
    while (steps_.size() > maxSteps_ || (units_ > maxUnits_ && steps_.size() > 1)) {
        units_ -= steps_.front().units();
        steps_.pop_front();
        --done_;
    }
}

void EditHistory::clear() {
    steps_.clear();
    done_ = 0;
    units_ = 0;
    mergeable_ = false;
}

std::optional<Revision> EditHistory::undo(const TextSource& current) {
    // Otherwise typing after an undo could join the step now last.
    mergeable_ = false;
    if (!canUndo()) return std::nullopt;
    EditStep& step = steps_[--done_];
    // Read before the caller applies the revision, while the inserted text is still there. units_
    // stays unchanged, since it counts lengths rather than stored strings.
    step.inserted = current(step.at, step.insertedUnits);
    return Revision{step.at, step.insertedUnits, std::exchange(step.removed, {}), step.before};
}

std::optional<Revision> EditHistory::redo(const TextSource& current) {
    mergeable_ = false;
    if (!canRedo()) return std::nullopt;
    EditStep& step = steps_[done_++];
    step.removed = current(step.at, step.removedUnits);
    return Revision{step.at, step.removedUnits, std::exchange(step.inserted, {}), step.before};
}

std::size_t EditHistory::keptUnits() const {
    std::size_t kept = 0;
    for (const EditStep& step : steps_) kept += step.removed.size() + step.inserted.size();
    return kept;
}

}  // namespace lurrin
