#pragma once

#include <QStringList>

namespace zebo::gui {

// What the program was started with. Plain arguments, joined by single spaces, are one file
// path for the open dialog. "--open FILE..." opens the files at once instead: one file opens
// with its partner as the file-set command does (the ZB1 file into slot 1, its ZB3 file into
// slot 2), several open as unrelated files.
struct TProgramArguments {
    QStringList DialogArgs; // for the open dialog, as given
    QStringList OpenPaths;  // to open at start
    bool Valid = true;      // false: "--open" without a file
};

// `args` are the arguments after the program's name.
TProgramArguments ParseProgramArguments(const QStringList& args);

inline constexpr const char* kProgramUsage =
    "usage: zebo [FILE]           (FILE is offered in the open dialog)\n"
    "       zebo --open FILE...   (opens the files: one file with its ZB1/ZB3 partner)\n";

} // namespace zebo::gui
