#pragma once

// The plain line-list files of the profile folder (FontList.ini, UserTag.ini):
// one entry a line, no sections. Written as UTF-8 with CRLF after every line;
// read as the settings files are (UTF-8 when valid, else code page 932).

#include <QString>
#include <QStringList>

// Reads the lines of path as they stand (empty lines kept; CRLF, LF or CR end
// a line; a final line break adds no line). False, lines untouched, when the
// file is missing, not a regular file or cannot be read.
bool ReadLineListFile(const QString& path, QStringList& lines);
// Every line followed by CRLF, replacing the file whole (through a link to its
// target; the folder made when missing). False when it could not be written:
// the old file stays as it was.
bool WriteLineListFile(const QString& path, const QStringList& lines);
