/*
 * Keeps settings in an in-memory ini file and decides where that file lies and how string values
 * are enclosed in it. A name and a default folder become a path in resolvedPath, and SetFileName
 * loads a new TMemIniFile from it. Reads and writes then pass through m_ini, with the fence put on
 * and taken off around plain strings only. The writing and deleting methods clear m_saved, and
 * UpdateFile sets it again once the file is written. Choose folder and name before writing values,
 * because binding again drops pending changes.
 */
#include "foundation/inigt.h"

#include "foundation/folders.h"
#include "platform/sys/sysenv.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kCornerOpen = QChar(0xFF62);   // ｢
const QChar kCornerClose = QChar(0xFF63);  // ｣

// The cast to unsigned gives negative numbers their 32-bit pattern: -1 becomes 0xFFFFFFFF and 255
// becomes 0x000000FF. Only the digits are put in upper case, so the prefix stays a small x.
QString hex8(int value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(static_cast<std::uint32_t>(value), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TIniGT::TIniGT(QObject* owner) : QObject(owner), m_ini(std::make_unique<TMemIniFile>()) {}

// Changes made directly through IniFile() do not clear m_saved, so they cause no write here; such
// callers must call UpdateFile themselves.
TIniGT::~TIniGT()
{
    if (!m_saved)
        UpdateFile();
}

QString TIniGT::resolvedPath() const
{
    if (m_fileName.isEmpty())
        return QString();
    // A name with a slash already says where it lies, so the default folder is not applied.
    if (m_fileName.contains(QLatin1Char('/')))
        return m_fileName;
    switch (m_defaultDir) {
    case ddApplication:
        // No separator is added here, so GetExeFolder must end with one; the application-data
        // folder below gets its slash explicitly.
        return GetExeFolder() + m_fileName;
    case ddWindows: {
        const QString folder = sys::AppDataFolder();
        return folder.isEmpty() ? m_fileName : folder + QLatin1Char('/') + m_fileName;
    }
    case ddNone:
        break;
    }
    return m_fileName;
}

void TIniGT::SetFileName(const QString& fileName)
{
    m_fileName = fileName;
    // m_fileName must be set first, since resolvedPath reads it. The old ini object is destroyed
    // here, so references obtained from IniFile() become invalid.
    m_ini = std::make_unique<TMemIniFile>(resolvedPath());
    m_saved = true;
}

void TIniGT::SetDefaultDir(TIniGTDefaultDir dir)
{
    m_defaultDir = dir;
    SetFileName(m_fileName);
}

// Values already held keep the fence they were written with; the new one applies to later reads
// and writes.
void TIniGT::SetFence(TIniGTFence fence)
{
    m_fence = fence;
    m_fenceUnset = false;
}

void TIniGT::Loaded()
{
    if (!m_fileName.isEmpty())
        return;
    QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("quorvane-creator");
    base = base.toLower();
    // Indexing needs a non-empty string, which the fallback name above ensures. A program called
    // myApp is bound to Myapp.ini.
    base[0] = base[0].toUpper();
    SetFileName(base + QStringLiteral(".ini"));
}

// Quotes inside the value are not escaped. This still reads back correctly, because UnfenceValue
// removes just the outermost pair.
QString TIniGT::FenceValue(const QString& value, TIniGTFence fence)
{
    switch (fence) {
    case fnDoubleQuote:
        return kQuote + value + kQuote;
    case fnParenthesis:
    case fnVer11Mode:
        return kCornerOpen + value + kCornerClose;
    case fnNone:
        break;
    }
    return value;
}

QString TIniGT::UnfenceValue(const QString& stored, TIniGTFence fence)
{
    // A lone quote is both first and last character; without this check it would be taken for a
    // fenced empty value.
    if (stored.size() > 1) {
        const bool quotes = fence == fnDoubleQuote || fence == fnVer11Mode;
        const bool corners = fence == fnParenthesis || fence == fnVer11Mode;
        if ((quotes && stored.front() == kQuote && stored.back() == kQuote)
            || (corners && stored.front() == kCornerOpen && stored.back() == kCornerClose))
            return stored.mid(1, stored.size() - 2);
    }
    return stored;
}

QString TIniGT::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    // The default is fenced too, so that unfencing gives it back whole. A default of "%1" with its
    // own quotes would otherwise lose them under fnDoubleQuote.
    return UnfenceValue(m_ini->ReadString(section, key, FenceValue(defaultValue, m_fence)), m_fence);
}

void TIniGT::WriteString(const QString& section, const QString& key, const QString& value)
{
    m_ini->WriteString(section, key, FenceValue(value, m_fence));
    m_saved = false;
}

QString TIniGT::ReadRawString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return m_ini->ReadString(section, key, defaultValue);
}

void TIniGT::WriteRawString(const QString& section, const QString& key, const QString& value)
{
    m_ini->WriteString(section, key, value);
    m_saved = false;
}

bool TIniGT::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return m_ini->ReadBool(section, key, defaultValue);
}

void TIniGT::WriteBool(const QString& section, const QString& key, bool value)
{
    m_ini->WriteBool(section, key, value);
    m_saved = false;
}

int TIniGT::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    return m_ini->ReadInteger(section, key, defaultValue);
}

void TIniGT::WriteInteger(const QString& section, const QString& key, int value)
{
    m_ini->WriteInteger(section, key, value);
    m_saved = false;
}

int TIniGT::ReadHexInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString stored = m_ini->ReadString(section, key, hex8(defaultValue));
    // The first two characters are skipped whatever they are; a stored 0x alone leaves no digits
    // and gives the default.
    const QString digits = stored.mid(2, 8);
    if (digits.isEmpty())
        return defaultValue;
    // Checked one by one because toUInt would also accept blanks or a sign.
    for (const QChar c : digits) {
        if (!c.isDigit() && !((c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return defaultValue;
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // Eight digits fill 32 bits, so FFFFFFFF comes back as -1, the reverse of hex8.
    return ok ? static_cast<int>(value) : defaultValue;
}

void TIniGT::WriteHexInteger(const QString& section, const QString& key, int value)
{
    m_ini->WriteString(section, key, hex8(value));
    m_saved = false;
}

TColor TIniGT::ReadColor(const QString& section, const QString& key, TColor defaultValue) const
{
    return ReadHexInteger(section, key, defaultValue);
}

void TIniGT::WriteColor(const QString& section, const QString& key, TColor value)
{
    WriteHexInteger(section, key, value);
}

void TIniGT::EraseSection(const QString& section)
{
    m_ini->EraseSection(section);
    m_saved = false;
}

void TIniGT::DeleteKey(const QString& section, const QString& key)
{
    m_ini->DeleteKey(section, key);
    m_saved = false;
}

bool TIniGT::UpdateFile()
{
    if (!m_ini->UpdateFile())
        return false;
    // Set only after a successful write, so that after a failure the destructor tries again.
    m_saved = true;
    return true;
}
