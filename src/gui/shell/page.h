#pragma once

#include <QWidget>

namespace zebo {
class Session;
}

namespace zebo::gui {

class TF;

// What the window does to every page (and to the display) at once. A page overrides the hooks
// it needs; the window calls them in the order the pages were added.
class TPageHooks {
public:
    virtual ~TPageHooks() = default;
    // Administrator mode has just changed (after the named controls were set).
    virtual void AdminChanged(bool /*on*/) {}
    // A long job starts (true) or has ended (false): the page disables what must wait.
    virtual void SetBusy(bool /*busy*/) {}
    // Start-up: run the change handlers of the page's boxes once, so that the state equals
    // the boxes' initial texts.
    virtual void ApplyStartupDefaults() {}
    // STOP was pressed: undo temporary changes (the filters of band stepping, say).
    virtual void StopPressed() {}
    // The window closes: release what the page holds (buffers, open files).
    virtual void FormClosing() {}
};

// One page of the menu page control. It creates its controls (objectName = the control's
// name in the program's texts, see controls.h), owns their handlers as slots named after them
// (`MinKHzEditChange`), and works on the window's Session.
class TPage : public QWidget, public TPageHooks {
    Q_OBJECT
public:
    TPage(TF& window, const char* name, const QString& caption);
    const QString& Caption() const { return caption_; }

protected:
    TF& Window() const { return window_; }
    Session& session() const;
    // Where the page lays out its controls: inside a scroll area, so that a page taller or
    // wider than a small screen leaves room for the display and status and still scrolls to
    // every control.
    QWidget* Body() const { return body_; }

private:
    TF& window_;
    QString caption_;
    QWidget* body_;
};

} // namespace zebo::gui
