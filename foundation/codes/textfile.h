#pragma once

#include "foundation/codes/codeoptions.h"

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that could not be opened, read or written. Callers report it with the
// file name (the message is theirs).
class TextFileError : public std::runtime_error {
public:
    TextFileError(const QString& fileName, const QString& reason, const QString& backupPath = QString());
    const QString& fileName() const { return m_fileName; }
    const QString& reason() const { return m_reason; }
    // A write in place that could not put the old bytes back: where the copy
    // of the old file was left. Empty otherwise.
    const QString& backupPath() const { return m_backupPath; }

private:
    QString m_fileName;
    QString m_reason;
    QString m_backupPath;
};

// Load results of TTextfileManager::LoadFromFile.
enum TextLoadResult : int {
    tlPlain = 0,       // plain bytes
    tlUtf16Bom = 1,    // UTF-16LE with byte-order mark, converted
    tlUtf8Bom = 2,     // UTF-8 with byte-order mark, converted
    tlUtf8 = 3,        // UTF-8 without byte-order mark, converted
    tlNulReplaced = 4, // plain bytes in which NUL bytes were replaced by blanks
};

// Write kinds of TTextfileManager::SaveToFile.
enum TextWriteKind : int {
    twPlain = 0,
    twUtf16Bom = 1,
    twUtf8Bom = 2,
    twUtf8 = 3,
};

// The bytes of one document file on their way in or out. One object per load
// or save.
class TTextfileManager {
public:
    // The bytes: after LoadFromFile code page 932 text (results 1-3) or the
    // file's bytes (results 0 and 4).
    std::string Text;

    // What the last LoadFromFile could not carry over: characters code page 932
    // lacks (or malformed sequences) written as the default character, and NUL
    // bytes written as blanks. FirstLostLine is 1-based, 0 when nothing was lost.
    int Lost = 0;
    int FirstLostLine = 0;

    explicit TTextfileManager(const TextCodeOptions& options = CurrentTextCodeOptions());

    // The whole file, byte for byte. Only regular files are read (symlinks are
    // followed); anything else raises TextFileError.
    void LoadFromFileRaw(const QString& fileName);
    // Text byte for byte into the file, created or replaced atomically.
    void SaveToFileRaw(const QString& fileName) const;

    // Reads the file, recognising UTF-16LE and UTF-8 by byte-order mark or
    // (when the option allows) UTF-8 by a check of the whole file, and
    // converting them; NUL bytes of any other file become blanks.
    int LoadFromFile(const QString& fileName);
    // Writes Text (code page 932) as the given kind; *lost (when given) gets
    // the characters that could not be written.
    void SaveToFile(const QString& fileName, int kind, int* lost = nullptr) const;

    // The UTF-8 check; false at once when LoadToConvUTF is off.
    bool IsUtf8Stream(std::string_view stream) const;

    // The check alone, whatever the option.
    static bool IsUtf8Bytes(std::string_view stream);

private:
    TextCodeOptions m_options;
};

// 8 single byte, 9 trail byte, 2, 3, 5 lead of a 2-, 3- or 4-byte sequence.
int Utf8ByteClass(std::uint8_t b);

// Writes bytes to a file atomically: a failed write leaves the old file as it
// was. A symbolic link is followed and its target replaced; the permissions of
// an existing file are kept. A file whose folder takes no new file is
// rewritten in place, its old bytes kept meanwhile in the profile folder's
// Temp/ (WriteFileInPlace). Raises TextFileError.
void WriteFileAtomically(const QString& fileName, std::string_view bytes);

// Reads a regular file whole (following symlinks). Raises TextFileError.
std::string ReadRegularFile(const QString& fileName);
