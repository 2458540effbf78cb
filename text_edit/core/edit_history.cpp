#include "text_edit/core/edit_history.h"

#include <utility>

namespace lurrin {

EditHistory::EditHistory(std::size_t maxSteps, std::size_t maxUnits)
    : maxSteps_(maxSteps < 1 ? 1 : maxSteps), maxUnits_(maxUnits) {}

void EditHistory::record(EditKind kind, std::size_t at, std::u16string removed,
                         std::u16string inserted, TextSelection before) {
    while (steps_.size() > done_) {
        units_ -= steps_.back().units();
        steps_.pop_back();
    }
    const bool merged =
        mergeable_ && !steps_.empty() && mergeInto(steps_.back(), kind, at, removed, inserted);
    if (!merged) {
        units_ += removed.size() + inserted.size();
        steps_.push_back({kind, at, std::move(removed), std::move(inserted), before});
    }
    done_ = steps_.size();
    mergeable_ = kind != EditKind::Separate;
    trim();
}

// Only an edit that carries on exactly where the last one left off joins it, so a step always
// undoes to what the text was when it began.
bool EditHistory::mergeInto(EditStep& last, EditKind kind, std::size_t at, std::u16string& removed,
                            std::u16string& inserted) {
    if (kind != last.kind) return false;
    switch (kind) {
        case EditKind::Typing:
            if (!removed.empty() || at != last.insertedEnd()) return false;
            last.inserted += inserted;
            units_ += inserted.size();
            return true;
        case EditKind::DeleteBackward:
            if (!inserted.empty() || !last.inserted.empty() || at + removed.size() != last.at) {
                return false;
            }
            // A run is a key held down: short enough that prepending costs nothing.
            last.removed.insert(0, removed);
            last.at = at;
            units_ += removed.size();
            return true;
        case EditKind::DeleteForward:
            if (!inserted.empty() || !last.inserted.empty() || at != last.at) return false;
            last.removed += removed;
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

const EditStep* EditHistory::undo() {
    mergeable_ = false;
    if (!canUndo()) return nullptr;
    return &steps_[--done_];
}

const EditStep* EditHistory::redo() {
    mergeable_ = false;
    if (!canRedo()) return nullptr;
    return &steps_[done_++];
}

}  // namespace lurrin
