#include "foundation/inifile.h"

#include "platform/text/cp932codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The entry of a section's list with the key, or null.
template <class Entries>
auto findEntry(Entries& entries, const QString& key) -> decltype(entries.data())
{
    for (auto& e : entries) {
        if (sameName(e.key, key))
            return &e;
    }
    return nullptr;
}

// Whole-text number as the settings files hold them: decimal with an optional
// sign, or hexadecimal after "0x" or "$" (32 bits, wrapping like a colour).
bool parseInteger(const QString& text, int* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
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
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        return false;
    if (base == 16) {
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFull)
            return false;
        const auto bits = static_cast<std::uint32_t>(v);
        *value = static_cast<int>(negative ? (0u - bits) : bits);
        return true;
    }
    const qlonglong v = digits.toLongLong(&ok, 10);
    if (!ok)
        return false;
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

std::map<QString, std::shared_ptr<TMemIniFile>>& sharedFiles()
{
    static std::map<QString, std::shared_ptr<TMemIniFile>> files;
    return files;
}

} // namespace

TMemIniFile::TMemIniFile(const QString& fileName) : m_fileName(fileName)
{
    load();
}

void TMemIniFile::Rename(const QString& fileName, bool reload)
{
    m_fileName = fileName;
    if (reload)
        load();
    else
        m_loadError.clear();
}

void TMemIniFile::load()
{
    m_sections.clear();
    m_loadError.clear();
    m_loadedAsCp932 = false;
    if (m_fileName.isEmpty())
        return;
    const QFileInfo info(m_fileName);
    if (!info.exists() && !info.isSymLink())
        return;
    if (!info.isFile()) {
        m_loadError = QStringLiteral("not a regular file");
        return;
    }
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        m_loadError = f.errorString();
        return;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        m_loadError = f.errorString();
        m_sections.clear();
        return;
    }
    LoadFromBytes(bytes);
}

QString DecodeSettingsText(const QByteArray& input, bool* wasCp932)
{
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    const bool cp932 = utf8.hasError();
    if (cp932)
        text = cp932::toUnicode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (wasCp932)
        *wasCp932 = cp932;
    return text;
}

void TMemIniFile::LoadFromBytes(const QByteArray& input)
{
    QString text = DecodeSettingsText(input, &m_loadedAsCp932);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    SetStrings(text.split(QLatin1Char('\n')));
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

void TMemIniFile::SetStrings(const QStringList& lines)
{
    m_sections.clear();
    Section* current = nullptr;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &sectionFor(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        if (!current)
            continue;  // a key before any section belongs to none
        // The value is everything after the first "="; only the line's own
        // leading blanks and the blanks around the key are dropped.
        const QString kept = raw.mid(raw.indexOf(line.at(0)));
        const qsizetype eq = kept.indexOf(QLatin1Char('='));
        Entry e;
        if (eq < 0) {
            e.key = line;
        } else {
            e.key = kept.left(eq).trimmed();
            e.value = kept.mid(eq + 1);
            // A carriage return left by another system is no part of the value.
            while (e.value.endsWith(QLatin1Char('\r')))
                e.value.chop(1);
        }
        bool replaced = false;
        for (Entry& existing : current->entries) {
            if (sameName(existing.key, e.key)) {
                replaced = true;  // the first of duplicated keys wins
                break;
            }
        }
        if (!replaced)
            current->entries.push_back(std::move(e));
    }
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

TMemIniFile::Section* TMemIniFile::findSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const TMemIniFile::Section* TMemIniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

TMemIniFile::Section& TMemIniFile::sectionFor(const QString& name)
{
    if (Section* s = findSection(name))
        return *s;
    m_sections.push_back(Section{name, {}});
    return m_sections.back();
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const Section* s = findSection(section)) {
        if (const Entry* e = findEntry(s->entries, key))
            return e->value;
    }
    return defaultValue;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Line breaks cannot be stored in a line; they are written as blanks.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section& s = sectionFor(section);
    if (Entry* e = findEntry(s.entries, key))
        e->value = v;
    else
        s.entries.push_back(Entry{key, v});
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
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
    return s && findEntry(s->entries, key);
}

void TMemIniFile::DeleteKey(const QString& section, const QString& key)
{
    if (Section* s = findSection(section)) {
        std::erase_if(s->entries, [&](const Entry& e) { return sameName(e.key, key); });
    }
}

void TMemIniFile::EraseSection(const QString& section)
{
    std::erase_if(m_sections, [&](const Section& s) { return sameName(s.name, section); });
}

void TMemIniFile::Clear()
{
    m_sections.clear();
}

bool TMemIniFile::UpdateFile()
{
    if (m_fileName.isEmpty())
        return true;
    if (!m_loadError.isEmpty())
        return false;
    const QFileInfo info(m_fileName);
    QDir().mkpath(info.absolutePath());
    // Write through a link to its target, so that the link stays a link.
    const QString path = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : m_fileName;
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
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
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
    sharedFiles().clear();
}
