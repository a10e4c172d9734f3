/*
 * Builds the window's controls with their objectName set from a Latin-1 name, so other pages can
 * find a control by that name from a common root. The setters look the control up, do nothing when
 * it is missing, and act only when its type fits. Captions are read and written the same way for
 * buttons, labels and line edits. TClickLabel turns a left-button release into a clicked signal.
 * ShowEditText mirrors core state into a line edit without firing its change signals.
 */
#include "controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace zebo::gui {

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

QWidget* FindControl(const QWidget* root, const QString& name) {
    if (!root) return nullptr;
    // The root itself is tested first, because findChild searches only the descendants.
    if (root->objectName() == name) return const_cast<QWidget*>(root);
    return root->findChild<QWidget*>(name);
}

void SetControlEnabled(const QWidget* root, const char* name, bool enabled) {
    // A name that matches nothing is skipped.
    if (QWidget* w = FindControl(root, QString::fromLatin1(name))) w->setEnabled(enabled);
}

void SetControlVisible(const QWidget* root, const char* name, bool visible) {
    if (QWidget* w = FindControl(root, QString::fromLatin1(name))) w->setVisible(visible);
}

void SetControlChecked(const QWidget* root, const char* name, bool checked) {
    // For a missing control or one that is not a button, qobject_cast yields null, so nothing is
    // written.
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(root, QString::fromLatin1(name))))
        b->setChecked(checked);
}

void SetControlCaption(const QWidget* root, const char* name, const QString& caption) {
    QWidget* w = FindControl(root, QString::fromLatin1(name));
    // The casts are tried as button, then label, then line edit; a control of any other type keeps
    // its text.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(caption);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(caption);
}

QString ControlCaption(const QWidget* control) {
    if (auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(control)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(control)) return e->text();
    // An empty string also stands for a null or unsupported control.
    return {};
}

TClickLabel::TClickLabel(QWidget* parent, const char* name, const QString& caption)
    : QLabel(caption, parent) {
    setObjectName(QString::fromLatin1(name));
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    // A click counts only if the release is inside the label. A press that is dragged off the
    // label and released outside emits nothing; the base handler still runs either way.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(e);
}

void ShowEditText(QLineEdit* edit, const std::string& text) {
    const QString t = QString::fromStdString(text);
    // Returning early on equal text leaves the cursor and any selection where the user left them.
    if (edit->text() == t) return;
    const QSignalBlocker block(edit);
    edit->setText(t);
}

} // namespace zebo::gui
