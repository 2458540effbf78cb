/*
 * Keeps a box's text, caret, anchor and undo history in step, and tells one listener what changed.
 * A user's edit goes through replace or insertMoved, which trim what comes in, record the step and
 * then call apply. Undo and redo get a revision from the history and call apply directly, so they
 * are not recorded again. Setting the whole text goes through replaceAll, which clears the history
 * instead. The listener hears of the text first, then of the selection if its offsets moved.
 */
#include "text_edit/core/text_model.h"

#include <algorithm>
#include <utility>

#include "text_edit/core/single_line_insertion.h"

namespace lurrin {

namespace {

// Every unit from 0x80 up counts as part of a word, both halves of a surrogate pair included, so a
// word run does not end inside a pair.
bool isWordUnit(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'a' && unit <= u'z') || unit == u'_' || unit >= 0x80;
}

const CodePointSteps& codePointSteps() {
    static const CodePointSteps steps;
    return steps;
}

}  // namespace

std::size_t CodePointSteps::nextCharacter(std::u16string_view line, std::size_t column) const {
    return nextCodePoint(line, column);
}

std::size_t CodePointSteps::previousCharacter(std::u16string_view line, std::size_t column) const {
    return previousCodePoint(line, column);
}

// Skips the rest of the word, then the gap after it: in "ab  cd", column 0 gives 4, and column 4
// gives the line's end, 6.
std::size_t CodePointSteps::nextWord(std::u16string_view line, std::size_t column) const {
    while (column < line.size() && isWordUnit(line[column])) ++column;
    while (column < line.size() && !isWordUnit(line[column])) ++column;
    return snapToCodePoint(line, column);
}

// Skips the gap first and then the word, so it lands on a word's start: in "ab  cd", column 6
// gives 4 and column 4 gives 0.
std::size_t CodePointSteps::previousWord(std::u16string_view line, std::size_t column) const {
    column = std::min(column, line.size());
    while (column > 0 && !isWordUnit(line[column - 1])) --column;
    while (column > 0 && isWordUnit(line[column - 1])) --column;
    return snapToCodePoint(line, column);
}

TextModel::TextModel(LineMode mode, const CaretSteps* steps)
    : mode_(mode), steps_(steps ? steps : &codePointSteps()) {}

void TextModel::setSteps(const CaretSteps* steps) {
    // Null falls back to the shared code point steps, so steps_ can be used without a check. The
    // model keeps only the pointer, so the caller's object must outlive its use here.
    steps_ = steps ? steps : &codePointSteps();
}

void TextModel::setMaxLength(std::size_t units) {
    maxLength_ = units;
    // A text over the new limit goes back in through setText: takenLength cuts it in a single-line
    // box, and the undo history is dropped, as its offsets belong to the longer text.
    if (store_.length() > maxLength_) setText(text());
}

std::size_t TextModel::takenLength(std::u16string_view text, std::size_t replacedUnits) const {
    if (mode_ == LineMode::Multi) return text.size();
    const std::size_t kept = store_.length() - replacedUnits;
    // With a limit of 10, a text of 8 and 3 units replaced, 5 are kept and 5 more fit. The test
    // for a full box keeps the unsigned subtraction from wrapping round to a huge room.
    const std::size_t room = kept >= maxLength_ ? 0 : maxLength_ - kept;
    return singleLineInsertionLength(text, room);
}

std::vector<std::u16string> TextModel::clearAndTake() {
    std::vector<std::u16string> previous;
    replaceAll(std::u16string(), &previous);
    return previous;
}

void TextModel::replaceAll(std::u16string text, std::vector<std::u16string>* previous) {
    // The whole text counts as replaced, so nothing is kept and the room is the full limit. In a
    // single-line box this also cuts at the first break, so the next step yields one line.
    text.resize(takenLength(text, store_.length()));
    replaceAll(cutIntoLines(std::move(text)), previous);
}

void TextModel::replaceAll(CutText text, std::vector<std::u16string>* previous) {
    // The old offsets and length must be read before takeText, since they are worked out from the
    // old lines.
    const TextSelection before = offsets();
    const bool hadText = store_.length() > 0;
    preedit_ = {};
    history_.clear();

    TextChange change;
    change.reset = true;
    change.before = before;
    change.removedLength = store_.length();
    const bool wantsText = listener_ && listener_->wantsChangedText();
    std::u16string removed;
    if (wantsText) removed = store_.text();
    // This is a view of the local string, which therefore has to live until the listener has
    // returned.
    change.removed = removed;
    change.lines.removedLines = store_.lineCount();
    store_.takeText(std::move(text), previous);
    // The store gives back what it kept, with its own line breaks; one line without a copy.
    std::u16string inserted;
    if (store_.lineCount() == 1) {
        change.inserted = store_.line(0);
    } else if (wantsText) {
        inserted = store_.text();
        change.inserted = inserted;
    }
    change.lines.insertedLines = store_.lineCount();
    change.lines.insertedUnits = store_.length();

    caret_ = anchor_ = mode_ == LineMode::Single ? store_.end() : TextPos{};
    // Setting an empty text over an empty one is not reported as a text change, though the preedit
    // and the history are still dropped.
    if (listener_ && (hadText || store_.length() > 0)) listener_->onTextChange(change);
    tellSelection(before);
}

bool TextModel::replaceOffsets(std::size_t from, std::size_t to, std::u16string_view text,
                               EditKind kind) {
    return replace(store_.placeAt(from), store_.placeAt(to), text, kind);
}

bool TextModel::replace(TextPos from, TextPos to, std::u16string_view text, EditKind kind) {
    from = store_.clamp(from);
    to = store_.clamp(to);
    if (to < from) std::swap(from, to);
    const std::size_t start = store_.offsetOf(from);
    const std::size_t replaced = store_.offsetOf(to) - start;
    text = text.substr(0, takenLength(text, replaced));
    // Nothing to remove and nothing taken, as when a full box is typed into: no step is recorded
    // and the listener is not called.
    if (replaced == 0 && text.empty()) return false;
    // What a single line takes holds no break; of lines, only a text with one is copied to give
    // every break as the store holds it, one LF. A long paste is looked through once.
    const bool oneLine = mode_ == LineMode::Single || !hasLineBreak(text);
    std::u16string normalised;
    // The recorded size must be that of the text as stored: "a", CR LF, "b" comes in as 4 units
    // but is held as 3, and undo would take out one too many if 4 were recorded.
    if (!oneLine) normalised = withLineFeeds(text);
    const std::u16string_view inserted = oneLine ? text : std::u16string_view(normalised);
    // Only the touched text is kept, so that the step's offsets stay true; what goes in stays in
    // the store alone until an undo takes it out.
    history_.record(kind, start, store_.textBetween(from, to), inserted.size(), offsets());
    apply(from, to, inserted, oneLine);
    return true;
}

bool TextModel::insert(std::u16string_view text, EditKind kind) {
    return replace(anchor_, caret_, text, kind);
}

bool TextModel::insertMoved(std::u16string&& text, EditKind kind) {
    // An empty box passes this test too, since its start and its end are the same place; any other
    // partial selection goes through the copying insert.
    const bool wholeLine = mode_ == LineMode::Single && store_.lineCount() == 1 &&
                           std::min(anchor_, caret_) == TextPos{} &&
                           std::max(anchor_, caret_) == store_.end();
    if (!wholeLine) return insert(std::u16string_view(text), kind);
    const std::size_t replaced = store_.length();
    text.resize(takenLength(text, replaced));
    if (replaced == 0 && text.empty()) return false;
    // The size has to be recorded before apply moves the buffer away.
    history_.record(kind, 0, store_.textBetween({}, store_.end()), text.size(), offsets());
    apply({}, store_.end(), {}, true, &text);
    return true;
}

void TextModel::apply(TextPos from, TextPos to, std::u16string_view text, bool oneLine,
                      std::u16string* moved) {
    const TextSelection before = offsets();
    preedit_ = {};
    TextChange change;
    change.before = before;
    change.at = store_.offsetOf(from);
    std::u16string removed;
    // The removed text is copied out before the store changes, and only for a listener that asks
    // for it.
    if (listener_ && listener_->wantsChangedText()) removed = store_.textBetween(from, to);
    change.removed = removed;
    change.removedLength = store_.offsetOf(to) - change.at;
    TextPos after;
    if (moved) {
        change.lines = store_.replaceTheLine(std::move(*moved));
        // The moved string no longer holds the text, so the change is described from the line that
        // took its buffer.
        text = store_.line(0);
        after = store_.end();
    } else {
        change.lines = store_.replace(from, to, text, &after, oneLine);
    }
    change.inserted = text;
    // Set directly rather than through select, which would break merging in the history after each
    // edit.
    caret_ = anchor_ = after;
    if (listener_) listener_->onTextChange(change);
    tellSelection(before);
}

bool TextModel::deleteBackward() {
    if (hasSelection()) return insert(u"", EditKind::DeleteBackward);
    // Inside a line the view's steps are passed over: with a letter and a combining mark before
    // column 2, only the mark, from 1 to 2, goes. At the text's very start both ends are equal and
    // replace returns false.
    const TextPos from =
        caret_.column == 0
            ? stepped(caret_, Step::PreviousCharacter)
            : TextPos{caret_.line, previousCodePoint(store_.line(caret_.line), caret_.column)};
    return replace(from, caret_, u"", EditKind::DeleteBackward);
}

bool TextModel::deleteForward() {
    if (hasSelection()) return insert(u"", EditKind::Separate);
    return replace(caret_, stepped(caret_, Step::NextCharacter), u"", EditKind::DeleteForward);
}

bool TextModel::deleteWordBackward() {
    if (hasSelection()) return insert(u"", EditKind::DeleteBackward);
    // At a line's start the word step falls back to a character step, so this removes the line
    // break and joins the two lines.
    return replace(stepped(caret_, Step::PreviousWord), caret_, u"", EditKind::DeleteBackward);
}

bool TextModel::deleteWordForward() {
    if (hasSelection()) return insert(u"", EditKind::DeleteForward);
    return replace(caret_, stepped(caret_, Step::NextWord), u"", EditKind::DeleteForward);
}

EditHistory::TextSource TextModel::currentText() const {
    // Offsets are resolved when the history calls this, so it must run before apply changes the
    // text. It captures the model itself and must not outlive it.
    return [this](std::size_t at, std::size_t units) {
        return store_.textBetween(store_.placeAt(at), store_.placeAt(at + units));
    };
}

bool TextModel::undo() {
    // The step's text is handed over: a listener may edit again and drop the step.
    const std::optional<Revision> revision = history_.undo(currentText());
    if (!revision) return false;
    // Passing false for oneLine lets the restored text hold line breaks.
    apply(store_.placeAt(revision->at), store_.placeAt(revision->at + revision->replaced),
          revision->text, false);
    // apply leaves the caret collapsed after the restored text; the selection from before the step
    // is put back here, once the text its offsets refer to is in place.
    selectOffsets(revision->before.anchor, revision->before.position);
    return true;
}

bool TextModel::redo() {
    const std::optional<Revision> revision = history_.redo(currentText());
    if (!revision) return false;
    apply(store_.placeAt(revision->at), store_.placeAt(revision->at + revision->replaced),
          revision->text, false);
    return true;
}

void TextModel::selectOffsets(std::size_t anchor, std::size_t caret) {
    select(store_.placeAt(anchor), store_.placeAt(caret));
}

void TextModel::select(TextPos anchor, TextPos caret) {
    const TextSelection before = offsets();
    const TextPos oldCaret = caret_;
    const TextPos oldAnchor = anchor_;
    caret_ = store_.clamp(caret);
    anchor_ = store_.clamp(anchor);
    // A selection that ends up where it was returns before breakMerging, so it neither splits a
    // run of typing nor calls the listener.
    if (caret_ == oldCaret && anchor_ == oldAnchor) return;
    history_.breakMerging();
    if (listener_) listener_->onSelectionChange(before);
}

void TextModel::tellSelection(TextSelection before) {
    // Deleting forward from offset 5 leaves the caret at 5, so only the text change is told.
    if (listener_ && offsets() != before) listener_->onSelectionChange(before);
}

TextPos TextModel::stepped(TextPos place, Step step) const {
    place = store_.clamp(place);
    const std::u16string& line = store_.line(place.line);
    const bool lastLine = place.line + 1 >= store_.lineCount();
    switch (step) {
        case Step::NextCharacter:
            // From the end of a line the step crosses the break to the next line's start; at the
            // end of the text it stays put, which makes a deletion there do nothing.
            if (place.column >= line.size()) return lastLine ? place : TextPos{place.line + 1, 0};
            return {place.line, steps_->nextCharacter(line, place.column)};
        case Step::PreviousCharacter:
            if (place.column == 0) {
                return place.line == 0
                           ? place
                           : TextPos{place.line - 1, store_.line(place.line - 1).size()};
            }
            return {place.line, steps_->previousCharacter(line, place.column)};
        case Step::NextWord:
            if (place.column >= line.size()) return stepped(place, Step::NextCharacter);
            // A word step supplied by the view is brought back onto the line and off the middle of
            // a pair.
            return store_.clamp({place.line, steps_->nextWord(line, place.column)});
        case Step::PreviousWord:
            if (place.column == 0) return stepped(place, Step::PreviousCharacter);
            return store_.clamp({place.line, steps_->previousWord(line, place.column)});
        case Step::LineStart:
            return {place.line, 0};
        case Step::LineEnd:
            return {place.line, line.size()};
        case Step::Start:
            return {};
        case Step::End:
            return store_.end();
    }
    return place;
}

void TextModel::move(Step step, bool keepAnchor) {
    moveTo(stepped(caret_, step), keepAnchor);
}

void TextModel::moveByCharacter(bool forwards, bool keepAnchor) {
    if (!keepAnchor && hasSelection()) {
        // With 2 to 5 selected, forwards goes to 5 and backwards to 2, with no further step.
        return moveTo(forwards ? selectionEnd() : selectionStart(), false);
    }
    move(forwards ? Step::NextCharacter : Step::PreviousCharacter, keepAnchor);
}

void TextModel::setPreedit(std::u16string text, std::size_t caret) {
    // The caret is limited before the move, while text still has its size. The composed text stays
    // out of the store, and the next edit drops it.
    preedit_.caret = std::min(caret, text.size());
    preedit_.text = std::move(text);
}

}  // namespace lurrin
