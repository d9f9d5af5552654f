#pragma once

// The saved font lists: one comma-separated list of font names a line,
// loaded at start-up from FontList.ini in the profile folder (a plain CRLF
// line list, not an ini file) and written only by the font-list editor.

#include <QString>
#include <QStringList>

// The program-wide lists, empty until LoadFontLists runs.
extern QStringList FontLists;

// The eight lists used when FontList.ini is missing or unreadable.
QStringList DefaultFontLists();

// <profile folder>FontList.ini
QString FontListFileName();

// Reads the lines of path as they stand (empty lines kept; CRLF, LF or CR end
// a line; a final line break adds no line; UTF-8 when valid, else code page
// 932). False, lines untouched, when the file is missing, not a regular file
// or cannot be read.
bool ReadFontListFile(const QString& path, QStringList& lines);
// Every line followed by CRLF, UTF-8, replacing the file whole. False when it
// could not be written (the old file stays).
bool WriteFontListFile(const QString& path, const QStringList& lines);

// FontLists from FontList.ini, or the eight built-in lists (nothing written).
void LoadFontLists();
// FontLists to FontList.ini; throws std::runtime_error with the message of a
// failed file creation when it cannot be written.
void SaveFontLists();
