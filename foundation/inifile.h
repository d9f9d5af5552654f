#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The text of a settings file: UTF-16 after its byte-order mark (either byte
// order), UTF-8 when the bytes are valid UTF-8 (a byte-order mark is skipped),
// else code page 932. fault says why the text is not all of the file (a NUL
// byte, a malformed sequence, a character the decoder lost); empty when the
// decode was clean.
struct TSettingsText {
    QString text;
    bool cp932 = false;
    QString fault;
};
TSettingsText DecodeSettingsBytes(const QByteArray& bytes);
// The text alone; *wasCp932 tells whether it was read as code page 932.
QString DecodeSettingsText(const QByteArray& bytes, bool* wasCp932 = nullptr);

// A settings file that this run could not take as it stands: unreadable (a
// folder in its place, no permission: it is not written for the run) or read
// but not decoded cleanly (it is kept as it is; the program runs on defaults).
struct TSettingsFileProblem {
    QString path;
    QString reason;
    bool unreadable = false;
};
// The problems noted since the last call, each file once a run.
std::vector<TSettingsFileProblem> TakeSettingsFileProblems();
// Forgets every problem noted, told or not (tests that start the program more
// than once).
void ForgetSettingsFileProblems();

// An ini file held whole in memory: read when it is bound to a file name and
// written back whole by UpdateFile. Section and key names match without
// regard to letter case; a value is everything after the first "=".
//
// On disk: UTF-8 without byte-order mark, LF line ends. Reading decodes as
// DecodeSettingsBytes, so that a file written elsewhere still reads. A file
// that does not decode cleanly, or that holds text but no section, is kept:
// the object starts empty and never writes over it. Writing is atomic: a
// failed write leaves the old file as it was.
//
// Sections and keys are indexed (by their case-folded names), so that reading
// a file and looking a key up take time in proportion to the file.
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
    // written, or when the bound file exists but could not be read, or was not
    // read cleanly (so that a file this object never saw whole is not
    // overwritten). Unbound: true, nothing written.
    bool UpdateFile();

    // Why the bound file could not be read; empty when it was read or did not
    // exist.
    QString LoadError() const { return m_loadError; }
    // Why the bound file was read but kept (not taken, never written); empty
    // when it was read cleanly.
    QString KeptReason() const { return m_keptReason; }
    // Whether the file was read as code page 932 (not valid UTF-8).
    bool LoadedAsCp932() const { return m_loadedAsCp932; }

    // Parses bytes as read from a file (encoding decided as above); bytes
    // that are not read cleanly leave the object empty, with KeptReason set.
    void LoadFromBytes(const QByteArray& bytes);

    // Reads the file now and keeps what was read for the next object bound to
    // the same path while the file stays unchanged: a file looked at early in
    // the start (the splash check) is then not read a second time.
    static std::shared_ptr<const TMemIniFile> ReadAhead(const QString& path);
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
        QHash<QString, std::size_t> index;  // folded key -> position in entries

        const Entry* find(const QString& key) const;
        Entry* find(const QString& key);
        // Adds the key unless it is there; answers the entry that holds it.
        Entry& add(QString key, QString value);
        void reindex();
    };

    void load();
    void parseLine(QStringView raw, Section*& current);
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);
    void reindexSections();
    void clearSections();

    QString m_fileName;
    std::vector<Section> m_sections;
    QHash<QString, std::size_t> m_sectionIndex;  // folded name -> position
    QString m_loadError;
    QString m_keptReason;
    bool m_loadedAsCp932 = false;
};
