/*
 * Turns the start-up option into the list of documents to reopen, and at exit produces the text
 * from which that list is read back.
 */
#include "frame/startup/reopen.h"

#include "foundation/utils.h"

namespace startup {

QStringList DocumentsToReopen(int bootAction, const QString& quitState, const QStringList& recentFiles)
{
    QStringList out;
    if (bootAction == -1) {
        for (const QString& path : CommaTextToList(quitState))
            if (!path.isEmpty() && path != kUntitledDocument)
                out << path;
    } else if (bootAction > 0) {
        // mid() stops at the end of the list: 3 with two recent files gives both.
        out = recentFiles.mid(0, bootAction);
    }
    return out;
}

QString QuitStateText(int bootAction, const QStringList& documentPaths)
{
    return bootAction == -1 ? ListToCommaText(documentPaths) : QString();
}

} // namespace startup
