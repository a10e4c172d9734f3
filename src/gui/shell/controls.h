#pragma once

#include <string>

#include <QLabel>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zebo::gui {

// Every control's objectName is its name in the program's texts (`MinKHzEdit`), so that the
// window can reach it by name (DisableVideoButtons, administrator mode, start-up defaults)
// from whichever page owns it.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption);
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption = {});
QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text = {});
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption,
                       bool checked = false);

// The control of that name anywhere below `root`, or nullptr: controls that later parts of
// the program add may not exist yet, and callers skip them.
QWidget* FindControl(const QWidget* root, const QString& name);
void SetControlEnabled(const QWidget* root, const char* name, bool enabled);
void SetControlVisible(const QWidget* root, const char* name, bool visible);
void SetControlChecked(const QWidget* root, const char* name, bool checked);
// The text of a button, label or edit box.
void SetControlCaption(const QWidget* root, const char* name, const QString& caption);
QString ControlCaption(const QWidget* control);
// Shows `text` in a box mirroring core state, without its change signal; a box that shows it
// already is left alone, so the cursor stays where the user types.
void ShowEditText(QLineEdit* edit, const std::string& text);

// A label that acts on a click, as several of the window's labels do.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    TClickLabel(QWidget* parent, const char* name, const QString& caption = {});
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

} // namespace zebo::gui
