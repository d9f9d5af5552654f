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
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>

namespace bench {

// The --files and --runs numbers of a benchmark's command line (the defaults when absent).
inline void ReadFilesAndRuns(int argc, char** argv, int& files, int& runs)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--files") == 0)
            files = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[++i]);
    }
}

// Creates an empty file (or leaves an existing one as it is).
inline void TouchFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

// A folder "many" under root holding count empty files "file000000<ext>",
// the extension of file i given by ext; answers the folder's path.
inline QString MakeFolderOfFiles(const QTemporaryDir& root, int count, const std::function<const char*(int)>& ext)
{
    const QString dir = root.path() + QStringLiteral("/many");
    QDir().mkpath(dir);
    const QByteArray base = QFile::encodeName(dir);
    for (int i = 0; i < count; ++i) {
        TouchFile(base + "/file" + QByteArray::number(i).rightJustified(6, '0') + ext(i));
    }
    return dir;
}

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
