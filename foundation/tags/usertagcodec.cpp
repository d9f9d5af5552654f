#include "foundation/tags/usertagcodec.h"

#include "foundation/tags/tagscan.h"
#include "platform/text/cp932codec.h"

#include <string>
#include <vector>

QString ShortcutToText(const QKeySequence& shortcut)
{
    if (shortcut.isEmpty())
        return {};
    // The keypad's Enter is the Return key to a shortcut: stored as Return,
    // since a stored "Enter" is read as Return.
    if (shortcut.count() == 1 && shortcut[0].key() == Qt::Key_Enter)
        return QKeySequence(QKeyCombination(shortcut[0].keyboardModifiers() & ~Qt::KeypadModifier, Qt::Key_Return))
            .toString(QKeySequence::PortableText);
    return shortcut.toString(QKeySequence::PortableText);
}

QKeySequence TextToShortcut(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Key names of shortcut texts written elsewhere that the portable form
    // spells otherwise. "Enter" is the main Return key there (the portable
    // form would take it for the keypad's Enter, which never fires it).
    static const struct {
        const char* from;
        const char* to;
    } aliases[] = { { "BkSp", "Backspace" }, { "PgDn", "PgDown" }, { "Enter", "Return" } };
    const qsizetype plus = t.lastIndexOf(QLatin1Char('+'), t.size() - 2);
    const QString key = t.mid(plus + 1);
    for (const auto& a : aliases) {
        if (key.compare(QLatin1String(a.from), Qt::CaseInsensitive) == 0)
            t = t.left(plus + 1) + QLatin1String(a.to);
    }
    const QKeySequence seq = QKeySequence::fromString(t, QKeySequence::PortableText);
    // One key combination, and a key that exists.
    if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown || seq[0].key() == 0)
        return {};
    return seq;
}

namespace {

// Escapes one field. A line break of any kind (CRLF, a lone CR, a lone LF) is
// written "\n" in the name as in the text, so that the line never breaks
// inside the settings file and a name pasted with a break comes back with it.
std::string encodeField(const SjisString& field, bool isText)
{
    const std::string_view v = field.view();
    std::string out;
    out.reserve(v.size() + 8);
    for (std::size_t i = 0; i < v.size();) {
        const std::size_t len = tagscan::charLen(v, i);
        if (len == 2) {
            out.append(v.substr(i, 2));
            i += 2;
            continue;
        }
        const char c = v[i];
        if (IsSjisLead(static_cast<std::uint8_t>(c))) {
            // A lead byte without its trail byte is not a character; kept, it
            // would pair with the backslash of a following escape when read.
            out.push_back(cp932::kDefaultChar);
        } else if (c == '\\') {
            out.append("\\y");
        } else if (c == '"') {
            out.append("\\q");
        } else if (c == '\r') {
            out.append("\\n");
            if (i + 1 < v.size() && v[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out.append("\\n");
        } else if (isText && c == '\t') {
            out.append("\\t");
        } else {
            out.push_back(c);
        }
        ++i;
    }
    return out;
}

struct Escape {
    const char* from;
    const char* to;
};

SjisString unescape(const SjisString& field, std::initializer_list<Escape> escapes)
{
    SjisString t = field;
    for (const Escape& e : escapes)
        t = tagscan::replaceAll(t, e.from, e.to);
    // The backslash itself always last, so that "\yn" comes back as "\n".
    return tagscan::replaceAll(t, "\\y", "\\");
}

SjisString fieldAt(const std::vector<SjisString>& fields, std::size_t i)
{
    return i < fields.size() ? fields[i] : SjisString();
}

} // namespace

SjisString EncodeUserTagLine(const SjisString& name, const SjisString& text, const QKeySequence& shortcut)
{
    std::string line;
    line.push_back('"');
    line.append(encodeField(name, false));
    line.append("\",\"");
    // The shortcut field in comma-text form: a double quote in it (the key of
    // Ctrl+Shift+") is written twice, so that the field does not end there.
    const SjisString shortcutText = cp932::fromUnicode(ShortcutToText(shortcut));
    for (char c : shortcutText.view()) {
        line.push_back(c);
        if (c == '"')
            line.push_back('"');
    }
    line.append("\",\"");
    line.append(encodeField(text, true));
    line.push_back('"');
    return SjisString(std::move(line));
}

TUserTagLine DecodeUserTagLine(const SjisString& line)
{
    const std::vector<SjisString> fields = tagscan::splitCommaText(line);
    TUserTagLine r;
    r.Name = unescape(fieldAt(fields, 0), { { "\\n", "\r\n" }, { "\\q", "\"" } });
    r.Shortcut = TextToShortcut(cp932::toUnicode(fieldAt(fields, 1)));
    r.Text = unescape(fieldAt(fields, 2), { { "\\n", "\r\n" }, { "\\t", "\t" }, { "\\q", "\"" } });
    return r;
}

TUserTagHead DecodeUserTagHead(const SjisString& line)
{
    const std::vector<SjisString> fields = tagscan::splitCommaText(line);
    TUserTagHead r;
    r.Name = unescape(fieldAt(fields, 0), { { "\\c", "," }, { "\\n", "\r\n" }, { "\\q", "\"" } });
    r.ShortcutText = cp932::toUnicode(fieldAt(fields, 1));
    return r;
}

SjisString RemoveUserTagShortcut(const SjisString& line)
{
    std::vector<SjisString> fields = tagscan::splitCommaText(line);
    if (fields.size() < 2)
        fields.resize(2);
    fields[1] = SjisString();
    // The other fields keep their stored bytes; a double quote in one is
    // written twice so that the field does not end there.
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        out.push_back('"');
        for (char c : fields[i].view()) {
            out.push_back(c);
            if (c == '"')
                out.push_back('"');
        }
        out.push_back('"');
    }
    return SjisString(std::move(out));
}
