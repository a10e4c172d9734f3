/*
 * Holds the main window's start-up texts, the colour of its labels, boxes and buttons, and the
 * tooltip timings. These are inline constants, so every file that includes this header shares one
 * definition of each.
 */
#pragma once

#include <QString>

namespace zebo::gui {

// The window's own texts at start-up.
inline const QString kMainCaption = QStringLiteral("ZEBO v 2.048");
inline const QString kFirstCaption = QStringLiteral("Program to handle Zebo data");
inline const QString kDisplayVersionText = QStringLiteral(" 2.048");
inline const QString kVersionDateText = QStringLiteral(" 29/3/22");
inline const QString kTDAversionText = QStringLiteral("VESKA classifier");
inline const QString kProgressLblText =
    QStringLiteral("Current processes and the time at the pointer position are shown in this box");
inline const QString kShowAsLblText = QStringLiteral("ICI values appear here");
inline const QString kClickCountLblText =
    QStringLiteral("Numbers of clicks, after filtering, in Files 1,2,3, if open, are shown here");
inline const QString kBigLblText = QStringLiteral("Clicking here shows or hides the menu");
// The help line is one string in which runs of spaces separate the function-key entries.
inline const QString kHelpLine = QStringLiteral(
    "   All filters F4      Q filter F3      Xscale Up/down arrows       Yscale F5/6        "
    "ICI/click rate F7       Class/Species F8        kHz F9       SPL F10       "
    "Duration/bandwidth/envelope F11      Refresh  F12     Next F1     Results F2");

// Colour of the main window's labels, boxes and buttons.
inline constexpr int kFontRed = 40, kFontGreen = 90, kFontBlue = 0;

// Tooltips appear after this pause and stay this long.
inline constexpr int kHintPauseMs = 1000;
// Both values are milliseconds: a tooltip waits one second and stays up for five.
inline constexpr int kHintHidePauseMs = 5000;

} // namespace zebo::gui
