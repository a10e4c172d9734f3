/*
 * Stores a window list's lines in order and calls its one listener after every change, so the
 * window's mirror follows each change.
 */
#include "core/shell/text_list.h"

namespace zebo {

void TTextList::Add(std::string line) {
    lines_.push_back(std::move(line));
    if (listener_) listener_();
}

void TTextList::InsertFirst(std::string line) {
    lines_.insert(lines_.begin(), std::move(line));
    if (listener_) listener_();
}

void TTextList::Clear() {
    lines_.clear();
    if (listener_) listener_();
}

std::string TTextList::Text() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The separator goes only between lines, so there is no trailing newline and an empty list
        // gives an empty text.
        if (i) out += '\n';
        out += lines_[i];
    }
    return out;
}

} // namespace zebo
