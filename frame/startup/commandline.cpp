/*
 * Turns program arguments into a typed list, and that list into either text lines for a program
 * already running or open and jump actions for this one. ParseCommandLine sorts arguments with
 * SwitchKind and resolves file names against the start folder; ActionsFromHandOver reads the lines
 * of HandOverLines back with the same SwitchKind and ParseJumpPosition, so both ends must agree on
 * the syntax. Order carries meaning: "/src" affects only the files after it, and a jump keeps its
 * place between the files. PlaceJump converts positions counted from 1 into 0-based editor lines.
 */
#include "frame/startup/commandline.h"

#include "platform/ipc/handover.h"

#include <QDir>

#include <algorithm>

namespace startup {

namespace {

bool Is(const QString& argument, const char* name)
{
    return argument.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Empty text passes, since all_of is true for no characters; that makes "/j" alone a switch.
// "/j10,5" passes too, while "/jobs" fails and is treated as a file.
bool IsJumpPosition(QStringView rest)
{
    if (rest.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0)
        return true;
    return std::all_of(rest.begin(), rest.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',')
               || c == QLatin1Char('-') || c == QLatin1Char('+');
    });
}

// One item of the position: 1 when missing or no number, clamped otherwise.
int PositionItem(const QString& item)
{
    const QString t = item.trimmed();
    if (t.isEmpty())
        return 1;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // A number of twenty nines fails to convert but is all digits, so it becomes kMaxJumpValue.
    // The same number with a minus sign, or a text like "3-4", becomes 1.
    if (!ok) {
        // Too many digits for any integer: a plain digit string is still a
        // (very large) number.
        const QStringView digits = QStringView(t).mid(t.startsWith(QLatin1Char('+')) ? 1 : 0);
        const bool allDigits = !digits.isEmpty()
                               && std::all_of(digits.begin(), digits.end(),
                                              [](QChar c) { return c.isDigit(); });
        return allDigits ? kMaxJumpValue : 1;
    }
    // Clamped while still 64 bits wide, so that a large value cannot wrap when it is narrowed to
    // int.
    return int(std::clamp<qlonglong>(v, 1, kMaxJumpValue));
}

CommandArg FileArg(const QString& argument, const QString& startFolder)
{
    CommandArg a;
    a.kind = ArgKind::File;
    a.text = argument;
    a.path = AbsoluteArgumentPath(argument, startFolder);
    return a;
}

} // namespace

bool CommandLine::HasDouble() const
{
    return std::any_of(args.begin(), args.end(),
                       [](const CommandArg& a) { return a.kind == ArgKind::Double; });
}

// The fixed switches must match as a whole, so "/SRC" is a switch but "/src/a.html" is a file.
std::optional<ArgKind> SwitchKind(const QString& argument)
{
    if (Is(argument, "/src"))
        return ArgKind::Src;
    if (Is(argument, "/double"))
        return ArgKind::Double;
    if (Is(argument, "/pdef"))
        return ArgKind::ProfileDefault;
    if (Is(argument, "/prof"))
        return ArgKind::Profile;
    if (Is(argument, "/phome"))
        return ArgKind::ProfileHome;
    if (argument.size() >= 2 && argument.startsWith(QLatin1String("/j"), Qt::CaseInsensitive)
        && IsJumpPosition(QStringView(argument).mid(2)))
        return ArgKind::Jump;
    return std::nullopt;
}

JumpTarget ParseJumpPosition(const QString& afterSwitch)
{
    JumpTarget t;
    const QString rest = afterSwitch.trimmed().toLower();
    if (rest == QLatin1String("e")) {
        t.toEnd = true;
        return t;
    }
    const QStringList items = rest.split(QLatin1Char(','));
    t.line = PositionItem(items.value(0));
    t.column = PositionItem(items.value(1));
    return t;
}

QString AbsoluteArgumentPath(const QString& argument, const QString& startFolder)
{
    // Without this, an empty argument would resolve to the start folder itself.
    if (argument.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(argument))
        return QDir::cleanPath(argument);
    return QDir::cleanPath(QDir(startFolder).absoluteFilePath(argument));
}

CommandLine ParseCommandLine(const QStringList& arguments, const QString& startFolder)
{
    CommandLine cl;
    // Stays set across switches and names beginning with "/": in "/prof /src Work" the name is
    // still Work. It is cleared by the first name taken, so later arguments are files again.
    bool nameFollows = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.isEmpty())
            continue;
        const std::optional<ArgKind> kind = SwitchKind(arg);
        if (!kind) {
            if (nameFollows && !arg.startsWith(QLatin1Char('/'))) {
                nameFollows = false;
                cl.args.append(CommandArg{ArgKind::ProfileName, arg, QString(), {}});
                continue;
            }
            cl.args.append(FileArg(arg, startFolder));
            continue;
        }
        CommandArg a;
        a.kind = *kind;
        a.text = arg;
        if (*kind == ArgKind::Jump) {
            // The test for a blank next argument is needed because IsJumpPosition accepts empty
            // text. A following "10,5" is consumed by ++i and not read again as a file, and the
            // text becomes "/j10,5", a single line for the hand-over.
            QString position = arg.mid(2);
            // "/j" alone may take its position from the next argument.
            if (position.isEmpty() && i + 1 < arguments.size()
                && !arguments[i + 1].trimmed().isEmpty()
                && IsJumpPosition(QStringView(arguments[i + 1]).trimmed())) {
                position = arguments[++i].trimmed();
            }
            a.text = QStringLiteral("/j") + position.toLower();
            a.jump = ParseJumpPosition(position);
        } else if (*kind == ArgKind::Profile) {
            nameFollows = true;
        }
        cl.args.append(a);
    }
    return cl;
}

// Switches about profiles or a second program fall to the default case and are dropped. Paths go
// out absolute because the receiver may have a different current folder.
QStringList HandOverLines(const CommandLine& commandLine)
{
    QStringList lines;
    for (const CommandArg& a : commandLine.args) {
        switch (a.kind) {
        case ArgKind::File:
            // A name holding CR LF would arrive as several lines, the part
            // after the break taken for another file or a switch: such a name
            // is not handed over.
            if (!a.path.contains(QLatin1String("\r\n")))
                lines << a.path;
            break;
        case ArgKind::Src:
            lines << QStringLiteral("/src");
            break;
        case ArgKind::Jump:
            lines << a.text;
            break;
        default:
            break;
        }
    }
    if (lines.isEmpty())
        lines << QStringLiteral("None");
    return lines;
}

// html stays on once "/src" is met: "a.html /src b.html c.html" opens the first without it and the
// other two with it.
QList<StartupAction> ActionsFromCommandLine(const CommandLine& commandLine)
{
    QList<StartupAction> actions;
    bool html = false;
    for (const CommandArg& a : commandLine.args) {
        switch (a.kind) {
        case ArgKind::File:
            actions.append(StartupAction{StartupAction::Kind::Open, a.path, html, {}});
            break;
        case ArgKind::Src:
            html = true;
            break;
        case ArgKind::Jump:
            actions.append(StartupAction{StartupAction::Kind::Jump, QString(), false, a.jump});
            break;
        default:
            break;
        }
    }
    return actions;
}

QList<StartupAction> ActionsFromHandOver(const QStringList& lines)
{
    QList<StartupAction> actions;
    if (ipc::IsEmptyHandOver(lines))
        return actions;
    bool html = false;
    for (const QString& line : lines) {
        const std::optional<ArgKind> kind = SwitchKind(line);
        if (!kind) {
            // A relative name is dropped, as it would be resolved in this program's folder and not
            // in the sender's.
            if (QDir::isAbsolutePath(line))
                actions.append(StartupAction{StartupAction::Kind::Open, QDir::cleanPath(line), html, {}});
            continue;
        }
        if (*kind == ArgKind::Src)
            html = true;
        else if (*kind == ArgKind::Jump)
            actions.append(StartupAction{StartupAction::Kind::Jump, QString(), false,
                                         ParseJumpPosition(line.mid(2))});
    }
    return actions;
}

JumpPlacement PlaceJump(const JumpTarget& target, int lineCount, int visibleRows, int maxColumn)
{
    const int lines = std::max(1, lineCount);
    const int half = std::max(0, visibleRows) / 2;
    JumpPlacement p;
    const int caretLine = target.toEnd ? lines - 1 : std::clamp(target.line, 1, lines) - 1;
    p.caretLine = caretLine;
    // The upper bound is kept at 0 or more because std::clamp requires that its limits are not
    // reversed.
    p.caretColumn = target.toEnd ? -1 : std::clamp(target.column - 1, 0, std::max(0, maxColumn));
    p.topLine = std::clamp((target.toEnd ? lines : caretLine) - half, 0, lines - 1);
    return p;
}

} // namespace startup

// Relative paths are taken in the process's current folder at the time of the call, unlike
// AbsoluteArgumentPath, which is told the folder.
QString ExpandLongFileName(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}
