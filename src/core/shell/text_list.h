#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zebo {

// A list of text lines shown in the window (the Results list, the error list, logs). The
// window listens for changes; core code only adds and clears.
class TTextList {
public:
    using TListener = std::function<void()>;

    void Add(std::string line);
    void InsertFirst(std::string line); // a line above all others
    void Clear();
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Empty() const { return lines_.empty(); }
    size_t Count() const { return lines_.size(); }
    std::string Text() const; // lines joined with "\n"

    // Called after every change; one listener (the window's mirror of the list).
    void SetListener(TListener listener) { listener_ = std::move(listener); }

private:
    std::vector<std::string> lines_;
    TListener listener_;
};

} // namespace zebo
