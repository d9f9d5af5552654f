#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <climits>
#include <optional>

// The program's command line:
//   file names               documents to open (relative names are taken in
//                            the folder the program was started in)
//   /src                     open the following files with the HTML highlighter
//   /j<line>,<column>, /je   jump in the active document (the line centred);
//                            "/j" alone may also be followed by the position as
//                            the next argument ("/j 10,5")
//   /double                  allow a second running program
//   /pdef                    the profile "Default"
//   /prof <name>             the profile <name>
//   /phome                   the profile folder in the per-user settings folder
// Only these switches, in any letter case, are switches; every other argument,
// also an absolute path beginning with "/", is a file.

namespace startup {

// A jump position: a line and a column, both counted from 1, or the end.
struct JumpTarget {
    bool toEnd = false;
    int line = 1;
    int column = 1;

    bool operator==(const JumpTarget&) const = default;
};

// Positions beyond this are taken as this (the editor clamps further).
inline constexpr int kMaxJumpValue = INT_MAX / 4;

enum class ArgKind {
    File,            // a document to open
    Src,             // "/src"
    Jump,            // "/j..."
    Double,          // "/double"
    ProfileDefault,  // "/pdef"
    Profile,         // "/prof"
    ProfileName,     // the name after "/prof"
    ProfileHome,     // "/phome"
};

struct CommandArg {
    ArgKind kind = ArgKind::File;
    QString text;     // the argument as given (for a jump: "/j" + the position, lower case)
    QString path;     // File: the absolute path
    JumpTarget jump;  // Jump: the position

    bool operator==(const CommandArg&) const = default;
};

struct CommandLine {
    QList<CommandArg> args;

    bool HasDouble() const;
};

// The switch an argument is, or nothing for a file. The jump switch is "/j"
// followed by "e" or by a position made of digits, signs and commas.
std::optional<ArgKind> SwitchKind(const QString& argument);

// The position of a jump switch "/j..." (the text after "/j"): "e" is the
// end; otherwise comma-separated line and column, where a missing or
// non-numeric item counts as 1 and values are clamped to 1..kMaxJumpValue.
JumpTarget ParseJumpPosition(const QString& afterSwitch);

// A path of a file argument: absolute as given, else taken in startFolder;
// "." and ".." parts and doubled slashes are resolved.
QString AbsoluteArgumentPath(const QString& argument, const QString& startFolder);

// Reads the arguments (without the program name). Empty arguments are
// dropped. After "/prof", the next argument that is no switch and does not
// begin with "/" is the profile name.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& startFolder);

// The lines handed to a running program: file names as absolute paths, "/src"
// and the jump switches in order; other switches, the profile name and file
// names holding CR LF (which would split into other lines) are left out;
// "None" when nothing is left.
QStringList HandOverLines(const CommandLine& commandLine);

// What the main window does with documents named on the command line or in a
// hand-over, in order.
struct StartupAction {
    enum class Kind { Open, Jump };
    Kind kind = Kind::Open;
    QString path;      // Open: absolute path
    bool html = false; // Open: with the HTML highlighter
    JumpTarget jump;   // Jump

    bool operator==(const StartupAction&) const = default;
};

// The documents and jumps of the command line (the profile name is skipped).
QList<StartupAction> ActionsFromCommandLine(const CommandLine& commandLine);

// The documents and jumps of a received hand-over. Nothing for no lines or
// "None" first; lines that are neither known switches nor absolute paths are
// ignored (a sender always gives absolute paths).
QList<StartupAction> ActionsFromHandOver(const QStringList& lines);

// Where the editor goes for a jump in a document of lineCount lines (at least
// 1) showing visibleRows rows: the caret line, its column (0-based, at most
// maxColumn; -1 for the end: the column stays) and the top line, so that the
// caret line is centred.
struct JumpPlacement {
    int topLine = 0;
    int caretLine = 0;
    int caretColumn = 0;

    bool operator==(const JumpPlacement&) const = default;
};
JumpPlacement PlaceJump(const JumpTarget& target, int lineCount, int visibleRows,
                        int maxColumn = INT_MAX);

} // namespace startup

// The full form of a path of the command line. Paths here have no short
// aliases: the absolute, cleaned path; an empty path stays empty.
QString ExpandLongFileName(const QString& path);
