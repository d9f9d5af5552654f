#pragma once

#include <QByteArray>
#include <QString>

// File names on Linux are bytes; most are UTF-8, some are not. A path held in
// a QString keeps every byte: a byte that is not part of valid UTF-8 is held
// as the lone surrogate U+DC80 + byte and written back as that byte, so that
// a name read from a folder can be opened, renamed or deleted again exactly.
namespace shell {

// "." or "..": the entries of a folder that are not its items.
inline bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The bytes of a path as a QString, lossless.
QString PathFromBytes(const QByteArray& bytes);
// The bytes of a path held as above (valid text becomes UTF-8).
QByteArray PathToBytes(const QString& path);
// A name as it is shown: a byte held as a surrogate appears as "\xNN".
QString ShowableName(const QString& name);

} // namespace shell

namespace shell {

// The file URI of a path (its bytes percent-encoded, "/" kept), as
// text/uri-list and the desktop's copied-files list carry it.
QByteArray FileUriOf(const QString& path);
// The path of a file URI ("file:///..." or "file://localhost/..."); '' for
// any other URI.
QString PathOfFileUri(const QByteArray& uri);

} // namespace shell
