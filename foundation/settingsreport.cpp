/*
 * Builds one message from the noted settings file problems and shows it as a warning. Each problem
 * goes into one of two groups, kept or unreadable, because the consequences for saving differ.
 */
#include "foundation/settingsreport.h"

#include "foundation/messages.h"

#include <QDir>
#include <QStringList>

QString SettingsFileProblemMessage(const std::vector<TSettingsFileProblem>& problems)
{
    QStringList kept;
    QStringList unreadable;
    for (const TSettingsFileProblem& p : problems) {
        const QString line = QStringLiteral("  ") + QDir::toNativeSeparators(p.path) + QStringLiteral("（") + p.reason
                             + QStringLiteral("）");
        (p.unreadable ? unreadable : kept) << line;
    }
    QStringList parts;
    if (!kept.isEmpty())
        parts << QStringLiteral("次の設定ファイルは正しく読み込めなかったため、書き換えずにそのまま残します。\n"
                                "今回は既定の設定で起動します。\n\n")
                     + kept.join(QLatin1Char('\n'));
    if (!unreadable.isEmpty())
        parts << QStringLiteral("次の設定ファイルは読み込めないため、既定の設定で起動します。\n"
                                "今回の実行中、これらのファイルには設定を保存しません。\n\n")
                     + unreadable.join(QLatin1Char('\n'));
    // A single group gets no separator, and no problems give an empty text, which
    // ReportSettingsFileProblems takes as nothing to show.
    return parts.join(QStringLiteral("\n\n"));
}

void ReportSettingsFileProblems(QWidget* owner)
{
    // Taking the problems even when no dialog follows keeps a later call from repeating them.
    const QString text = SettingsFileProblemMessage(TakeSettingsFileProblems());
    if (text.isEmpty())
        return;
    MessageBeep(MB_ICONWARNING);
    TaskMessageDlg(owner, QString(), QString(), text, TDCBF_OK_BUTTON, TaskIconWarning);
}
