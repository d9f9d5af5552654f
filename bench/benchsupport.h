#pragma once

// Helpers the benchmarks share: running this program again under callgrind
// and reading the parts it dumps, and a main window's folders in a
// temporary place.

#include "foundation/folders.h"
#include "platform/sys/sysenv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace bench {

// Runs program with args under callgrind (collection off at the start, the
// program toggles it) and answers the instructions of each part it dumped
// with CALLGRIND_DUMP_STATS_AT, by the part's label; empty when valgrind is
// missing.
inline std::map<std::string, double> RunCallgrindParts(const QString& program, const QStringList& args)
{
    std::map<std::string, double> parts;
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/cg.out");
    QStringList all{QStringLiteral("-q"), QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                    QStringLiteral("--callgrind-out-file=") + out, program};
    all << args;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("valgrind"), all);
    if (!p.waitForStarted()) {
        std::printf("callgrind: valgrind not found\n");
        return parts;
    }
    p.waitForFinished(-1);
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("cg.out*")})) {
        QFile f(dir.path() + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        std::string label;
        double total = -1;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (line.startsWith("desc: Trigger: Client Request: "))
                label = line.mid(31).toStdString();
            else if (line.startsWith("summary: ") || (total < 0 && line.startsWith("totals: ")))
                total = line.mid(line.indexOf(' ') + 1).split(' ').first().toDouble();
        }
        if (!label.empty() && total >= 0)
            parts[label] = total;
    }
    return parts;
}

// Program, home and profile folders of a main window in a temporary folder,
// for as long as the object lives (profile "Default" in the program folder).
class TemporaryProfile {
public:
    TemporaryProfile()
    {
        sys::Environment env;
        env.programFolder = m_root.path() + QStringLiteral("/program");
        env.homeFolder = m_root.path() + QStringLiteral("/home");
        env.userName = QStringLiteral("bench");
        QDir().mkpath(*env.programFolder);
        QDir().mkpath(*env.homeFolder);
        m_scoped = std::make_unique<sys::ScopedEnvironment>(env);
        ProfileName = QStringLiteral("Default");
        UseHomeFolder = false;
    }
    QString Path() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
    std::unique_ptr<sys::ScopedEnvironment> m_scoped;
};

} // namespace bench
