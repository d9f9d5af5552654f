/*
 * Keeps settings files in memory as ordered sections and entries, found through hash indexes of
 * case-folded names. Bytes pass through DecodeSettingsBytes and parseLine into the sections, and
 * go back through GetStrings and SaveToBytes to UpdateFile. load first tries the slot filled by
 * ReadAhead, then the disk; what goes wrong is kept in the object, where it blocks UpdateFile, and
 * noted in a log for TakeSettingsFileProblems. The map of shared objects has one lock, the log and
 * the slot another; the objects themselves have none.
 */
#include "foundation/inifile.h"

#include "platform/text/cp932codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

// Section and key names match without regard to letter case.
QString folded(QStringView name)
{
    return name.toString().toCaseFolded();
}

// Whole-text number as the settings files hold them: decimal with an optional
// sign, or hexadecimal after "0x" or "$" (32 bits, wrapping like a colour).
bool parseInteger(const QString& text, int* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // digits is a view into t, so t must stay unchanged for the rest of the function.
    QStringView digits = t;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        base = 16;
    } else if (digits.startsWith(QLatin1Char('$'))) {
        digits = digits.mid(1);
        base = 16;
    }
    // A second sign is refused here because toLongLong takes a sign of its own: "--5" would
    // otherwise come out as 5.
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        return false;
    if (base == 16) {
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFull)
            return false;
        // The sign is applied in unsigned arithmetic, which wraps: "$FFFFFFFF" and "-$1" both end
        // as the bits FFFFFFFF, read as -1.
        const auto bits = static_cast<std::uint32_t>(v);
        *value = static_cast<int>(negative ? (0u - bits) : bits);
        return true;
    }
    const qlonglong v = digits.toLongLong(&ok, 10);
    if (!ok)
        return false;
    // The range is tested after the sign is applied, in 64 bits: "-2147483648" is first read as
    // 2147483648, which alone would not fit an int.
    const qlonglong signedValue = negative ? -v : v;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    *value = int(signedValue);
    return true;
}

std::mutex& sharedLock()
{
    static std::mutex m;
    return m;
}

// To be used only while sharedLock is held.
std::map<QString, std::shared_ptr<TMemIniFile>>& sharedFiles()
{
    static std::map<QString, std::shared_ptr<TMemIniFile>> files;
    return files;
}

// Works on the text of the path and does not resolve links, so a link and its target give
// different keys. A relative path depends on the current directory at the time of the call.
QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The problem log and the read-ahead slot have a lock of their own: Shared
// reads its file while it holds sharedLock.
std::mutex& stateLock()
{
    // The order is sharedLock first, then this one. Code that holds this lock must not go on to
    // take sharedLock, or two threads could wait for each other.
    static std::mutex m;
    return m;
}

struct ProblemLog {
    std::vector<TSettingsFileProblem> pending;
    QSet<QString> told;  // paths already noted in this run
};

ProblemLog& problemLog()
{
    static ProblemLog log;
    return log;
}

// Takes stateLock itself, so the caller must not hold it. Only the first reason for a path is
// kept, even after the pending list has been taken.
void noteProblem(const QString& path, const QString& reason, bool unreadable)
{
    std::lock_guard guard(stateLock());
    ProblemLog& log = problemLog();
    const QString key = cleanAbsolute(path);
    if (log.told.contains(key))
        return;
    log.told.insert(key);
    log.pending.push_back(TSettingsFileProblem{key, reason, unreadable});
}

// What identifies one state of a file on disk (a changed or replaced file
// differs in one of these).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // The change time also moves when a program sets the modification time back, and the inode
    // differs when another file is renamed into place.
    timespec changed{};

    static std::optional<FileStamp> of(const QString& path)
    {
        // stat follows links, so the stamp is that of the target file.
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return std::nullopt;
        return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
               && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
               && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The one file read ahead, waiting for the object that binds it next.
struct ReadAheadSlot {
    QString path;
    std::optional<FileStamp> stamp;
    // Const because the caller of ReadAhead holds the same object.
    std::shared_ptr<const TMemIniFile> file;
};

ReadAheadSlot& readAheadSlot()
{
    static ReadAheadSlot slot;
    return slot;
}

// The file read ahead for path when the file is still the one that was read;
// the slot is emptied either way.
std::shared_ptr<const TMemIniFile> takeReadAhead(const QString& path)
{
    std::lock_guard guard(stateLock());
    ReadAheadSlot& slot = readAheadSlot();
    std::shared_ptr<const TMemIniFile> file = std::move(slot.file);
    // slot.stamp has to be tested by itself: two empty optionals compare equal, so a file missing
    // both times would otherwise pass as unchanged.
    const bool same = file && slot.path == cleanAbsolute(path) && slot.stamp && FileStamp::of(path) == slot.stamp;
    slot = ReadAheadSlot{};
    return same ? std::move(file) : nullptr;
}

} // namespace

std::vector<TSettingsFileProblem> TakeSettingsFileProblems()
{
    std::lock_guard guard(stateLock());
    // Only the pending list is emptied; the set of paths already told stays, which keeps a file
    // from being reported twice.
    return std::exchange(problemLog().pending, {});
}

void ForgetSettingsFileProblems()
{
    std::lock_guard guard(stateLock());
    problemLog() = ProblemLog{};
}

TMemIniFile::TMemIniFile(const QString& fileName) : m_fileName(fileName)
{
    load();
}

std::shared_ptr<const TMemIniFile> TMemIniFile::ReadAhead(const QString& path)
{
    // The stamp is taken before the file is read. If the file changes in between, the old stamp no
    // longer matches and the next object reads the disk; the other order could pair old contents
    // with a new stamp.
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    // The constructor runs load, which takes stateLock in takeReadAhead, so the object must be
    // built before the lock below is taken.
    auto file = std::make_shared<const TMemIniFile>(path);
    std::lock_guard guard(stateLock());
    ReadAheadSlot& slot = readAheadSlot();
    slot.path = cleanAbsolute(path);
    slot.stamp = stamp;
    slot.file = file;
    return file;
}

void TMemIniFile::Rename(const QString& fileName, bool reload)
{
    m_fileName = fileName;
    if (reload) {
        load();
    } else {
        // Both reasons belong to the old file; left in place, they would stop UpdateFile from
        // writing the new one.
        m_loadError.clear();
        m_keptReason.clear();
    }
}

void TMemIniFile::load()
{
    clearSections();
    m_loadError.clear();
    m_keptReason.clear();
    m_loadedAsCp932 = false;
    if (m_fileName.isEmpty())
        return;
    if (const std::shared_ptr<const TMemIniFile> ahead = takeReadAhead(m_fileName)) {
        // The assignment also brings over the name ReadAhead was given, which may be spelled
        // differently, so this object's own name is put back afterwards.
        const QString name = m_fileName;
        *this = *ahead;  // the texts and indexes are shared, not copied
        m_fileName = name;
        // No problem is noted here, as the load inside ReadAhead has already done so.
        return;
    }
    const QFileInfo info(m_fileName);
    // exists() follows links and is false for a link with no target. Such a link goes on to the
    // isFile test and becomes a load error instead of counting as a file not yet made.
    if (!info.exists() && !info.isSymLink())
        return;
    if (!info.isFile()) {
        m_loadError = info.isDir() ? QStringLiteral("同じ名前のフォルダーがあります") : QStringLiteral("通常のファイルではありません");
    } else {
        QFile f(m_fileName);
        if (!f.open(QIODevice::ReadOnly)) {
            m_loadError = f.error() == QFileDevice::PermissionsError ? QStringLiteral("読み取りが許可されていません")
                                                                     : f.errorString();
        } else {
            const QByteArray bytes = f.readAll();
            // readAll can return part of the file when reading fails, so the error state decides
            // whether the bytes are parsed.
            if (f.error() != QFileDevice::NoError)
                m_loadError = f.errorString();
            else
                LoadFromBytes(bytes);
        }
    }
    if (!m_loadError.isEmpty()) {
        clearSections();
        noteProblem(m_fileName, m_loadError, true);
    } else if (!m_keptReason.isEmpty()) {
        noteProblem(m_fileName, m_keptReason, false);
    }
}

namespace {

// Whether the text holds half of a surrogate pair without the other half (the
// decoder keeps one that ends the input).
bool hasLoneSurrogate(QStringView text)
{
    // A high half followed by a low half is skipped as one pair; D83D DE00 passes, while D83D
    // alone or DE00 first does not.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

TSettingsText DecodeSettingsBytes(const QByteArray& bytes)
{
    TSettingsText out;
    const bool le = bytes.startsWith("\xFF\xFE");
    if (le || bytes.startsWith("\xFE\xFF")) {
        const QByteArrayView units = QByteArrayView(bytes).sliced(2);
        QStringDecoder utf16(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        out.text = utf16.decode(units);
        // An odd count means half a unit is left at the end: FF FE 41 00 42 leaves three bytes
        // after the mark and is a fault.
        if (utf16.hasError() || units.size() % 2 != 0 || hasLoneSurrogate(out.text))
            out.fault = QStringLiteral("UTF-16 として正しくない部分があります");
        return out;
    }
    QByteArrayView body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    // This test must come after the UTF-16 branch, where zero bytes are normal: "A" is 41 00
    // there.
    if (body.contains('\0'))
        out.fault = QStringLiteral("テキストではないデータが含まれています");
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out.text = utf8.decode(body);
    if (utf8.hasError()) {
        // One malformed sequence is enough to read the whole body again as code page 932. The
        // bytes 82 A0, for example, are not valid UTF-8 and become "あ".
        out.cp932 = true;
        int lost = 0;
        out.text = cp932::toUnicode(std::string_view(body.data(), std::size_t(body.size())), &lost);
        if (lost > 0 && out.fault.isEmpty())
            out.fault = QStringLiteral("文字コードを判別できない部分があります");
    }
    return out;
}

// The fault is not passed on; it is to be had from DecodeSettingsBytes only.
QString DecodeSettingsText(const QByteArray& bytes, bool* wasCp932)
{
    TSettingsText decoded = DecodeSettingsBytes(bytes);
    if (wasCp932)
        *wasCp932 = decoded.cp932;
    return std::move(decoded.text);
}

void TMemIniFile::LoadFromBytes(const QByteArray& input)
{
    clearSections();
    m_keptReason.clear();
    const TSettingsText decoded = DecodeSettingsBytes(input);
    m_loadedAsCp932 = decoded.cp932;
    Section* current = nullptr;
    bool hasText = false;
    const QStringView text = decoded.text;
    qsizetype start = 0;
    // The bound is inclusive so that text after the last break is handled like any line. "[A]\r\n"
    // has size 5: the first pass ends with start at 5, the second sees an empty line, which
    // parseLine skips.
    while (start <= text.size()) {
        // Lines end at CR LF, LF or CR.
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = text.mid(start, end - start);
        if (!hasText && !line.trimmed().isEmpty())
            hasText = true;
        parseLine(line, current);
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    QString kept = decoded.fault;
    // An empty or blank file is fine and can be written later. A file with only "note=1" or only
    // comments has text but no section, so it is kept.
    if (kept.isEmpty() && hasText && m_sections.empty())
        kept = QStringLiteral("設定ファイルの形式ではありません");
    if (!kept.isEmpty()) {
        // Sections that did parse are dropped too, so that nobody works with a part of the file.
        clearSections();
        m_keptReason = kept;
    }
}

QByteArray TMemIniFile::SaveToBytes() const
{
    QString text;
    for (const QString& line : GetStrings()) {
        text += line;
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

// Load and kept reasons stay as they are, so UpdateFile goes on refusing a file that was not
// taken.
void TMemIniFile::SetStrings(const QStringList& lines)
{
    clearSections();
    Section* current = nullptr;
    for (const QString& raw : lines)
        parseLine(raw, current);
}

void TMemIniFile::parseLine(QStringView raw, Section*& current)
{
    const QStringView line = raw.trimmed();
    // Blank and comment lines are not stored, so they do not appear in what GetStrings and
    // UpdateFile give back.
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
        return;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
        // The pointer goes into m_sections, which may move when a section is added. That happens
        // only here during parsing, and current is set anew at once. A repeated header resumes the
        // earlier section.
        current = &sectionFor(line.mid(1, line.size() - 2).trimmed().toString());
        return;
    }
    if (!current)
        return;  // a key before any section belongs to none
    // The value is everything after the first "="; only the line's own
    // leading blanks and the blanks around the key are dropped.
    const QStringView kept = raw.mid(raw.indexOf(line.at(0)));
    // For "  Key = a " kept is "Key = a " and eq is 4, giving the key "Key" and the value " a "
    // with both blanks.
    const qsizetype eq = kept.indexOf(QLatin1Char('='));
    if (eq < 0) {
        // A line without "=" becomes a key with an empty value and is written back as "key=".
        current->add(line.toString(), QString());
        return;
    }
    QStringView value = kept.mid(eq + 1);
    // A carriage return left by another system is no part of the value.
    while (value.endsWith(QLatin1Char('\r')))
        value.chop(1);
    current->add(kept.left(eq).trimmed().toString(), value.toString());  // the first of duplicated keys wins
}

QStringList TMemIniFile::GetStrings() const
{
    QStringList lines;
    bool first = true;
    for (const Section& s : m_sections) {
        if (!first)
            lines << QString();
        first = false;
        lines << QLatin1Char('[') + s.name + QLatin1Char(']');
        for (const Entry& e : s.entries)
            lines << e.key + QLatin1Char('=') + e.value;
    }
    return lines;
}

// The pointer holds only until an entry is added to or removed from the section.
const TMemIniFile::Entry* TMemIniFile::Section::find(const QString& key) const
{
    const auto it = index.constFind(folded(key));
    return it == index.cend() ? nullptr : &entries[*it];
}

TMemIniFile::Entry* TMemIniFile::Section::find(const QString& key)
{
    // as_const picks the const overload; without it this function would call itself without end.
    return const_cast<Entry*>(std::as_const(*this).find(key));
}

TMemIniFile::Entry& TMemIniFile::Section::add(QString key, QString value)
{
    const QString k = folded(key);
    auto it = index.constFind(k);
    if (it == index.cend()) {
        // The size before push_back is the position the new entry is about to get. An existing key
        // keeps its value, and the one passed in is dropped.
        it = index.insert(k, entries.size());
        entries.push_back(Entry{std::move(key), std::move(value)});
    }
    return entries[*it];
}

void TMemIniFile::Section::reindex()
{
    index.clear();
    for (std::size_t i = 0; i < entries.size(); ++i)
        index.insert(folded(entries[i].key), i);
}

TMemIniFile::Section* TMemIniFile::findSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const TMemIniFile::Section* TMemIniFile::findSection(const QString& name) const
{
    const auto it = m_sectionIndex.constFind(folded(name));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

// The spelling of the first use is kept as the section's name. The reference holds until sections
// are added or removed.
TMemIniFile::Section& TMemIniFile::sectionFor(const QString& name)
{
    const QString k = folded(name);
    auto it = m_sectionIndex.constFind(k);
    if (it == m_sectionIndex.cend()) {
        it = m_sectionIndex.insert(k, m_sections.size());
        m_sections.push_back(Section{name, {}, {}});
    }
    return m_sections[*it];
}

void TMemIniFile::reindexSections()
{
    m_sectionIndex.clear();
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(folded(m_sections[i].name), i);
}

// Both must be emptied together: an index left behind would point to positions that no longer
// exist.
void TMemIniFile::clearSections()
{
    m_sections.clear();
    m_sectionIndex.clear();
}

// A key that is there with an empty value gives the empty text, not the default.
QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const Section* s = findSection(section)) {
        if (const Entry* e = s->find(key))
            return e->value;
    }
    return defaultValue;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Line breaks cannot be stored in a line; they are written as blanks.
    QString v = value;
    // Each character is replaced by itself, so "a\r\nb" is stored with two blanks between "a" and
    // "b".
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // add finds or makes the entry, and the assignment then sets its value in both cases.
    sectionFor(section).add(key, QString()).value = std::move(v);
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    // The empty text is no number, so a missing key, an empty value and a malformed one all lead
    // to defaultValue.
    if (parseInteger(ReadString(section, key, QString()), &value))
        return value;
    return defaultValue;
}

void TMemIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Words are no numbers: a value such as "true" gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TMemIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries)
            keys << e.key;
    }
    return keys;
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries)
            lines << e.key + QLatin1Char('=') + e.value;
    }
    return lines;
}

bool TMemIniFile::SectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && s->find(key);
}

void TMemIniFile::DeleteKey(const QString& section, const QString& key)
{
    if (Section* s = findSection(section)) {
        if (const Entry* e = s->find(key)) {
            s->entries.erase(s->entries.begin() + (e - s->entries.data()));
            // The entries behind the erased one have moved down by one, so their stored positions
            // must be rebuilt. The section stays, even without keys.
            s->reindex();
        }
    }
}

void TMemIniFile::EraseSection(const QString& section)
{
    if (const Section* s = findSection(section)) {
        m_sections.erase(m_sections.begin() + (s - m_sections.data()));
        reindexSections();
    }
}

void TMemIniFile::Clear()
{
    clearSections();
}

bool TMemIniFile::UpdateFile()
{
    if (m_fileName.isEmpty())
        return true;
    // This comes before anything touches the disk, so a file that was not taken is left as it is.
    if (!m_loadError.isEmpty() || !m_keptReason.isEmpty())
        return false;
    const QFileInfo info(m_fileName);
    QDir().mkpath(info.absolutePath());
    // Write through a link to its target, so that the link stays a link.
    const QString path = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : m_fileName;
    // QSaveFile writes to a temporary file and puts it in place of the old one only in commit, so
    // an early return leaves the old file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = SaveToBytes();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

std::shared_ptr<TMemIniFile> TMemIniFile::Shared(const QString& path)
{
    const QString key = cleanAbsolute(path);
    // Held from the lookup to the insertion, so that two threads asking for the same path cannot
    // each make an object.
    std::lock_guard guard(sharedLock());
    auto& files = sharedFiles();
    auto it = files.find(key);
    if (it != files.end())
        return it->second;
    auto file = std::make_shared<TMemIniFile>(key);
    files.emplace(key, file);
    return file;
}

void TMemIniFile::ForgetShared()
{
    std::lock_guard guard(sharedLock());
    // Only the map's references go. An object that a caller still holds lives on, while the next
    // Shared call for its path makes a new one.
    sharedFiles().clear();
}
