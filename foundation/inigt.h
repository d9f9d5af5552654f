#pragma once

#include "foundation/inifile.h"
#include "platform/ui/colors.h"

#include <QObject>
#include <QString>
#include <memory>

// Where a file name without a folder lies: the program folder, the system's
// settings folder (here the user's application-data folder), or the current
// folder (the name used unchanged).
enum TIniGTDefaultDir { ddApplication, ddWindows, ddNone };

// How string values are enclosed on disk: in double quotes, in the half-width
// corner brackets U+FF62/U+FF63, reading both (writing the brackets), or bare.
enum TIniGTFence { fnDoubleQuote, fnParenthesis, fnVer11Mode, fnNone };

// The fenced settings file: an in-memory ini file plus the rules for how values
// look on disk. Remembers whether anything was written since the last
// UpdateFile, and writes the file when it is destroyed with unsaved changes.
class TIniGT : public QObject {
    Q_OBJECT
public:
    explicit TIniGT(QObject* owner = nullptr);
    ~TIniGT() override;

    QString FileName() const { return m_fileName; }
    // Binds to a file (read when it exists). Changes not yet written with
    // UpdateFile are dropped.
    void SetFileName(const QString& fileName);
    TIniGTDefaultDir DefaultDir() const { return m_defaultDir; }
    // Re-applies the current file name.
    void SetDefaultDir(TIniGTDefaultDir dir);
    TIniGTFence Fence() const { return m_fence; }
    void SetFence(TIniGTFence fence);

    // The path the file is read from and written to; empty when unbound.
    QString FullPath() const { return m_ini->FileName(); }

    bool Saved() const { return m_saved; }
    bool FenceUnset() const { return m_fenceUnset; }

    TMemIniFile& IniFile() { return *m_ini; }
    const TMemIniFile& IniFile() const { return *m_ini; }

    // Without a file name, binds to the program's name with ".ini" (first
    // letter upper case, the rest lower case).
    void Loaded();

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    QString ReadRawString(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteRawString(const QString& section, const QString& key, const QString& value);
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& key, bool value);
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    // "0x" and eight upper-case hexadecimal digits; on reading, characters 3 to
    // 10 of the stored value are the number (the default when they are none).
    int ReadHexInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteHexInteger(const QString& section, const QString& key, int value);
    TColor ReadColor(const QString& section, const QString& key, TColor defaultValue) const;
    void WriteColor(const QString& section, const QString& key, TColor value);

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    bool SectionExists(const QString& section) const { return m_ini->SectionExists(section); }
    bool ValueExists(const QString& section, const QString& key) const { return m_ini->ValueExists(section, key); }
    QStringList ReadSection(const QString& section) const { return m_ini->ReadSection(section); }

    // Writes the whole file and marks it saved; false (still unsaved) when the
    // file could not be written.
    bool UpdateFile();

    // The value as WriteString stores it, and as ReadString takes it apart.
    static QString FenceValue(const QString& value, TIniGTFence fence);
    static QString UnfenceValue(const QString& stored, TIniGTFence fence);

private:
    QString resolvedPath() const;

    QString m_fileName;
    TIniGTDefaultDir m_defaultDir = ddApplication;
    TIniGTFence m_fence = fnNone;
    bool m_saved = true;
    bool m_fenceUnset = true;
    std::unique_ptr<TMemIniFile> m_ini;
};
