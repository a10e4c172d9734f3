#pragma once

#include "core/shell/session.h"

#include <QMainWindow>

namespace zebo::gui {

// The main window `TF`: owns the Session and binds the pages' controls to it.
class TF : public QMainWindow {
    Q_OBJECT
public:
    explicit TF(QWidget* parent = nullptr);
    Session& session() { return session_; }

private:
    Session session_;
};

} // namespace zebo::gui
