#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The text of a settings file: UTF-8 when the bytes are valid UTF-8 (a
// byte-order mark is skipped), else code page 932. *wasCp932 tells which.
QString DecodeSettingsText(const QByteArray& bytes, bool* wasCp932 = nullptr);

// An ini file held whole in memory: read when it is bound to a file name and
// written back whole by UpdateFile. Section and key names match without
// regard to letter case; a value is everything after the first "=".
//
// On disk: UTF-8 without byte-order mark, LF line ends. Reading takes UTF-8
// when the bytes are valid UTF-8 (a byte-order mark is skipped), else code
// page 932, so that a file written elsewhere still reads. Writing is atomic:
// a failed write leaves the old file as it was.
class TMemIniFile {
public:
    // Bound to no file when fileName is empty; otherwise the file is read when
    // it exists.
    explicit TMemIniFile(const QString& fileName = QString());

    QString FileName() const { return m_fileName; }
    // Binds to another file; with reload the contents are read from it,
    // otherwise the current contents stay and are written there next time.
    void Rename(const QString& fileName, bool reload);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Decimal (or "0x"/"$" hexadecimal) numbers; the default when the key is
    // missing or the value is no number.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    // A number other than 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& key, bool value);

    // Key names of a section, in file order.
    QStringList ReadSection(const QString& section) const;
    // Section names, in file order.
    QStringList ReadSections() const;
    // "key=value" lines of a section.
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);
    void Clear();

    // The whole file as lines, and back (parsed as on reading).
    QStringList GetStrings() const;
    void SetStrings(const QStringList& lines);

    // Writes the file (creating missing folders). False when it could not be
    // written, or when the bound file exists but could not be read (so that a
    // file this object never saw is not overwritten). Unbound: true, nothing
    // written.
    bool UpdateFile();

    // Why the bound file could not be read; empty when it was read or did not
    // exist.
    QString LoadError() const { return m_loadError; }
    // Whether the file was read as code page 932 (not valid UTF-8).
    bool LoadedAsCp932() const { return m_loadedAsCp932; }

    // Parses bytes as read from a file (encoding decided as above).
    void LoadFromBytes(const QByteArray& bytes);
    // The bytes UpdateFile writes.
    QByteArray SaveToBytes() const;

    // One object per file for files that several parts of the program write
    // (Misc.ini): every caller of the same path gets the same object, so that
    // no writer wipes another's section. The path is made absolute first.
    static std::shared_ptr<TMemIniFile> Shared(const QString& path);
    // Forgets all shared objects (tests; unsaved changes are dropped).
    static void ForgetShared();

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };

    void load();
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);

    QString m_fileName;
    std::vector<Section> m_sections;
    QString m_loadError;
    bool m_loadedAsCp932 = false;
};
