/*
 * Returns the arguments unchanged for the dialog unless the first is "--open"; the paths after it
 * are opened and must number at least one.
 */
#include "program_arguments.h"

namespace zebo::gui {

TProgramArguments ParseProgramArguments(const QStringList& args) {
    TProgramArguments a;
    if (args.isEmpty() || args.front() != QLatin1String("--open")) {
        a.DialogArgs = args;
        return a;
    }
    a.OpenPaths = args.mid(1);
    a.Valid = !a.OpenPaths.isEmpty();
    return a;
}

} // namespace zebo::gui
