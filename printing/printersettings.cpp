/*
 * Stores a TStringsPrinter in an INI section and loads it back. Writing turns the properties into
 * a tagged binary stream, WritePrinterStream, then into hex text split over numbered keys; reading
 * joins the keys, decodes the hex and applies the properties one by one through the setters. The
 * stream is the signature TPF0, a class name and a component name, then pairs of property name and
 * typed value up to an empty name. Writer and Reader hold the encoding of the single values, and
 * the name tables must fit the enums on both ways.
 */
#include "printing/printersettings.h"

#include "foundation/inifile.h"
#include "platform/text/cp932codec.h"
#include "printing/stringsprinter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

// The value kinds of the stream.
enum ValueType : std::uint8_t {
    // The numbers are the tag bytes in stored streams and must not change. Writer uses a part of
    // them; Reader also parses most others, so that a property it does not need can be passed
    // over.
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6, vaIdent = 7,
    vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13, vaCollection = 14,
    vaSingle = 15, vaCurrency = 16, vaDate = 17, vaWString = 18, vaInt64 = 19, vaUTF8String = 20,
};

// Both names are written, but on reading they are skipped without comparison.
constexpr char kClassName[] = "TStringsPrinter";
constexpr char kComponentName[] = "StringsPrinter";

// The position in each table is the enum value: writing indexes with it and reading casts the
// found index back. Reordering a table would change the meaning of stored settings.
const char* const kAlignNames[] = {"haNone", "haLeft", "haCenter", "haRight"};
const char* const kRangeNames[] = {"roWhole", "roLimited"};
const char* const kPageNames[] = {"poBoth", "poOdd", "poEven"};

class Writer {
public:
    QByteArray out;
    // A length byte followed by the text, cut at 255 bytes because the length has no more room. An
    // empty text is a single 0 byte, the same byte that ends sets and the property list.
    void shortString(const std::string& s)
    {
        out.append(char(std::min<std::size_t>(s.size(), 255)));
        out.append(s.data(), qsizetype(std::min<std::size_t>(s.size(), 255)));
    }
    void name(const char* n) { shortString(n); }
    // Takes the smallest kind that holds the value: -13 becomes 02 F3, 300 becomes 03 2C 01, and
    // anything outside 16 bits takes four bytes.
    void integer(const char* n, int v)
    {
        name(n);
        if (v >= -128 && v <= 127) {
            out.append(char(vaInt8));
            out.append(char(std::int8_t(v)));
        } else if (v >= -32768 && v <= 32767) {
            out.append(char(vaInt16));
            // The sign survives because the low two bytes are kept: -200 is stored as 38 FF, which
            // Reader turns back through int16_t.
            appendLE(std::uint32_t(std::int16_t(v)), 2);
        } else {
            out.append(char(vaInt32));
            appendLE(std::uint32_t(v), 4);
        }
    }
    void boolean(const char* n, bool v)
    {
        name(n);
        out.append(char(v ? vaTrue : vaFalse));
    }
    void ident(const char* n, const char* v)
    {
        name(n);
        out.append(char(vaIdent));
        shortString(v);
    }
    // Text the document code can hold is stored as it, any other as UTF-8.
    void string(const char* n, const QString& v)
    {
        // An empty text is left out altogether, so reading the stream leaves that property of the
        // target as it was.
        if (v.isEmpty())
            return;
        name(n);
        std::string bytes;
        if (cp932::canEncode(v)) {
            bytes = cp932::fromUnicode(v).bytes();
            // The limit counts encoded bytes, not characters: 130 two-byte characters make 260
            // bytes and need the kind with a four-byte length.
            if (bytes.size() <= 255) {
                out.append(char(vaString));
                shortString(bytes);
                return;
            }
            out.append(char(vaLString));
        } else {
            bytes = v.toUtf8().toStdString();
            out.append(char(vaUTF8String));
        }
        appendLE(std::uint32_t(bytes.size()), 4);
        out.append(bytes.data(), qsizetype(bytes.size()));
    }
    // Writes the names of the members that are on, closed by an empty name. Bold alone gives the
    // set tag, 6, "fsBold" and 0; with nothing on, only the tag and the 0 remain.
    void set(const char* n, std::initializer_list<std::pair<bool, const char*>> members)
    {
        name(n);
        out.append(char(vaSet));
        for (const auto& [on, member] : members) {
            if (on)
                shortString(member);
        }
        out.append(char(0));
    }

private:
    // Lowest byte first, whatever the byte order of the machine; Reader::le is the counterpart.
    void appendLE(std::uint32_t v, int bytes)
    {
        for (int k = 0; k < bytes; ++k)
            out.append(char((v >> (8 * k)) & 0xFF));
    }
};

class Reader {
public:
    // Keeps a reference to the array, which must outlive the reader. The reading methods return
    // nullopt when the data runs out, and callers pass that up as a failure.
    explicit Reader(const QByteArray& b) : m_b(b) {}
    bool atEnd() const { return m_pos >= m_b.size(); }
    std::optional<std::uint8_t> byte()
    {
        if (m_pos >= m_b.size())
            return std::nullopt;
        return std::uint8_t(m_b[m_pos++]);
    }
    std::optional<std::string> bytes(qsizetype n)
    {
        // Checks before moving, so a length beyond the end of the data, as in a damaged stream,
        // fails without changing the position.
        if (n < 0 || m_pos + n > m_b.size())
            return std::nullopt;
        std::string s(m_b.constData() + m_pos, std::size_t(n));
        m_pos += n;
        return s;
    }
    std::optional<std::string> shortString()
    {
        const auto n = byte();
        if (!n)
            return std::nullopt;
        return bytes(*n);
    }
    // Used with 2 or 4 bytes; the result has no sign, so value() casts it to the signed type of
    // the kind.
    std::optional<std::uint32_t> le(int n)
    {
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) {
            const auto b = byte();
            if (!b)
                return std::nullopt;
            v |= std::uint32_t(*b) << (8 * k);
        }
        return v;
    }

    // One value of any kind, kept in the forms the printer's properties take.
    struct Value {
        // The type tells which field is filled. Booleans are carried by the type alone, and the
        // kinds that are merely skipped leave the other fields at their defaults.
        ValueType type = vaNull;
        long long integer = 0;
        QString text;          // strings and identifiers
        QStringList members;   // sets
    };
    // Reads the tag and then the data that belongs to it. It must consume the value completely
    // even if nobody wants it, as the next property name starts right behind.
    std::optional<Value> value()
    {
        const auto t = byte();
        if (!t)
            return std::nullopt;
        Value v;
        // Any byte can be cast, since the enum has a fixed underlying type; an unknown tag ends up
        // in the default branch and fails, because its length is not known.
        v.type = ValueType(*t);
        switch (v.type) {
        case vaNull: case vaNil: case vaFalse: case vaTrue:
            return v;
        case vaInt8: {
            const auto b = byte();
            if (!b)
                return std::nullopt;
            // The cast restores the sign: F3 is 243 as a byte and -13 as int8_t.
            v.integer = std::int8_t(*b);
            return v;
        }
        case vaInt16: {
            const auto x = le(2);
            if (!x)
                return std::nullopt;
            v.integer = std::int16_t(*x);
            return v;
        }
        case vaInt32: {
            const auto x = le(4);
            if (!x)
                return std::nullopt;
            v.integer = std::int32_t(*x);
            return v;
        }
        case vaInt64: {
            // Declarators of one declaration are initialised from left to right, so the low half
            // is read first.
            const auto lo = le(4), hi = le(4);
            if (!lo || !hi)
                return std::nullopt;
            v.integer = static_cast<long long>((std::uint64_t(*hi) << 32) | *lo);
            return v;
        }
        case vaSingle: case vaCurrency: case vaDate:
            // Passed over by size alone: 4 bytes for a single, 8 for currency and date, and 10 for
            // the extended kind below.
            return skip(v, v.type == vaSingle ? 4 : 8);
        case vaExtended:
            return skip(v, 10);
        case vaString: case vaIdent: {
            const auto s = shortString();
            if (!s)
                return std::nullopt;
            // Identifiers are read as Latin-1, texts in the document code, matching ident() and
            // string() in Writer.
            v.text = v.type == vaIdent ? QString::fromLatin1(s->data(), qsizetype(s->size())) : cp932::toUnicode(*s);
            return v;
        }
        case vaLString: case vaUTF8String: case vaBinary: {
            const auto n = le(4);
            if (!n)
                return std::nullopt;
            const auto s = bytes(qsizetype(*n));
            if (!s)
                return std::nullopt;
            // Binary data is consumed as well, but leaves the text empty.
            if (v.type == vaLString)
                v.text = cp932::toUnicode(*s);
            else if (v.type == vaUTF8String)
                v.text = QString::fromUtf8(s->data(), qsizetype(s->size()));
            return v;
        }
        case vaWString: {
            const auto n = le(4);
            if (!n)
                return std::nullopt;
            // The count is in UTF-16 units, two bytes each.
            const auto s = bytes(qsizetype(*n) * 2);
            if (!s)
                return std::nullopt;
            v.text = QString::fromUtf16(reinterpret_cast<const char16_t*>(s->data()), qsizetype(*n));
            return v;
        }
        case vaSet:
            while (true) {
                const auto s = shortString();
                if (!s)
                    return std::nullopt;
                // The empty name is the end mark of the set, not a member.
                if (s->empty())
                    return v;
                v.members << QString::fromLatin1(s->data(), qsizetype(s->size()));
            }
        case vaList:
            while (true) {
                const auto b = byte();
                if (!b)
                    return std::nullopt;
                if (*b == vaNull)
                    return v;
                // The byte was only looked at to find the end of the list; stepping back lets
                // value() read it as the element's tag. The elements themselves are dropped.
                --m_pos;
                if (!value())
                    return std::nullopt;
            }
        case vaCollection: // not a property of the printer: the rest is not read
        default:
            return std::nullopt;
        }
        return std::nullopt;
    }

private:
    std::optional<Value> skip(Value v, qsizetype n)
    {
        if (!bytes(n))
            return std::nullopt;
        return v;
    }
    const QByteArray& m_b;
    qsizetype m_pos = 0;
};

// Finds a stored identifier regardless of case and returns its position, which is the enum value,
// or -1 for an unknown name.
template <std::size_t N>
int indexOf(const char* const (&names)[N], const QString& name)
{
    for (std::size_t k = 0; k < N; ++k) {
        if (name.compare(QLatin1String(names[k]), Qt::CaseInsensitive) == 0)
            return int(k);
    }
    return -1;
}

} // namespace

QByteArray WritePrinterStream(const TStringsPrinter& p)
{
    Writer w;
    w.out.append("TPF0");
    w.shortString(kClassName);
    w.shortString(kComponentName);
    w.integer("ColumnCount", p.ColumnCount());
    w.integer("ColumnSpace", p.ColumnSpace());
    w.string("FileName", p.FileName());
    w.integer("FirstLineNumber", p.FirstLineNumber());
    w.integer("FirstPageNumber", p.FirstPageNumber());
    // Character set and colour are constants, not settings of the printer; ReadPrinterStream has
    // no branch for them and passes over them.
    w.ident("Font.Charset", "SHIFTJIS_CHARSET");
    w.ident("Font.Color", "clWindowText");
    w.integer("Font.Height", p.FontHeight());
    w.string("Font.Name", p.FontName());
    w.set("Font.Style", {{p.FontBold(), "fsBold"}, {p.FontItalic(), "fsItalic"}});
    w.string("Footer", p.Footer());
    w.ident("FooterAlign", kAlignNames[p.FooterAlign()]);
    w.string("Header", p.Header());
    w.ident("HeaderAlign", kAlignNames[p.HeaderAlign()]);
    w.integer("LastLine", p.LastLine());
    w.integer("LastPage", p.LastPage());
    w.boolean("LineNumber", p.LineNumber());
    w.ident("LineRangeOption", kRangeNames[p.LineRangeOption()]);
    w.integer("MarginBottom", p.MarginBottom());
    w.integer("MarginLeft", p.MarginLeft());
    w.integer("MarginRight", p.MarginRight());
    w.integer("MarginTop", p.MarginTop());
    w.ident("PageOption", kPageNames[p.PageOption()]);
    w.ident("RangeOption", kRangeNames[p.RangeOption()]);
    w.integer("StartLine", p.StartLine());
    w.integer("StartPage", p.StartPage());
    w.integer("TabSize", p.TabSize());
    w.out.append(char(0)); // end of the properties
    w.out.append(char(0)); // end of the (no) child components
    return w.out;
}

// Applies the properties as they come, so after a false return those read before the damaged place
// stay set. A property with an unknown name, or with a kind that does not fit its name, is
// ignored.
bool ReadPrinterStream(const QByteArray& stream, TStringsPrinter& p)
{
    if (!stream.startsWith("TPF0"))
        return false;
    Reader r(stream);
    // Steps over the signature checked above.
    r.bytes(4);
    if (!r.shortString() || !r.shortString())
        return false;
    while (true) {
        const auto name = r.shortString();
        if (!name)
            return false;
        // The empty name ends the properties; the second 0, for the child components, is not read.
        if (name->empty())
            return true;
        const auto v = r.value();
        if (!v)
            return false;
        const QString n = QString::fromLatin1(name->data(), qsizetype(name->size()));
        // Meaningful for the integer kinds only; it is 0 for others, and a 64-bit value is
        // narrowed to int.
        const int i = int(v->integer);
        const bool isInt = v->type == vaInt8 || v->type == vaInt16 || v->type == vaInt32 || v->type == vaInt64;
        const bool isText = v->type == vaString || v->type == vaLString || v->type == vaUTF8String
            || v->type == vaWString;
        // The kind is tested first, then the name. Property names must match exactly, while the
        // identifiers looked up by indexOf may differ in case.
        if (isInt) {
            if (n == u"ColumnCount") p.SetColumnCount(i);
            else if (n == u"ColumnSpace") p.SetColumnSpace(i);
            else if (n == u"FirstLineNumber") p.SetFirstLineNumber(i);
            else if (n == u"FirstPageNumber") p.SetFirstPageNumber(i);
            else if (n == u"Font.Height") p.SetFontHeight(i);
            else if (n == u"LastLine") p.SetLastLine(i);
            else if (n == u"LastPage") p.SetLastPage(i);
            else if (n == u"MarginBottom") p.SetMarginBottom(i);
            else if (n == u"MarginLeft") p.SetMarginLeft(i);
            else if (n == u"MarginRight") p.SetMarginRight(i);
            else if (n == u"MarginTop") p.SetMarginTop(i);
            else if (n == u"StartLine") p.SetStartLine(i);
            else if (n == u"StartPage") p.SetStartPage(i);
            else if (n == u"TabSize") p.SetTabSize(i);
        } else if (isText) {
            if (n == u"FileName") p.SetFileName(v->text);
            else if (n == u"Font.Name") p.SetFontName(v->text);
            else if (n == u"Footer") p.SetFooter(v->text);
            else if (n == u"Header") p.SetHeader(v->text);
        } else if (v->type == vaIdent) {
            if (n == u"FooterAlign" || n == u"HeaderAlign") {
                const int k = indexOf(kAlignNames, v->text);
                // An identifier missing from the table leaves the property unchanged; the same
                // goes for the range and page options.
                if (k >= 0 && n == u"FooterAlign") p.SetFooterAlign(TStringsPrinterHeaderAlign(k));
                if (k >= 0 && n == u"HeaderAlign") p.SetHeaderAlign(TStringsPrinterHeaderAlign(k));
            } else if (n == u"LineRangeOption" || n == u"RangeOption") {
                const int k = indexOf(kRangeNames, v->text);
                if (k >= 0 && n == u"LineRangeOption") p.SetLineRangeOption(TStringsPrinterRangeOption(k));
                if (k >= 0 && n == u"RangeOption") p.SetRangeOption(TStringsPrinterRangeOption(k));
            } else if (n == u"PageOption") {
                const int k = indexOf(kPageNames, v->text);
                if (k >= 0)
                    p.SetPageOption(TStringsPrinterPageOption(k));
            }
        } else if (v->type == vaTrue || v->type == vaFalse) {
            if (n == u"LineNumber")
                p.SetLineNumber(v->type == vaTrue);
        } else if (v->type == vaSet && n == u"Font.Style") {
            // The set states the complete style: a member that is absent switches its flag off.
            p.SetFontBold(v->members.contains(QStringLiteral("fsBold")));
            p.SetFontItalic(v->members.contains(QStringLiteral("fsItalic")));
        }
    }
}

// Stores the hex text under prefix_d0, prefix_d1 and so on, with the number of lines under
// prefix_c. The result is that of UpdateFile.
bool WritePrinterSettings(const TStringsPrinter& printer, TMemIniFile& ini, const QString& section,
                          const QString& prefix)
{
    const QByteArray hex = WritePrinterStream(printer).toHex().toUpper();
    // Rounds up to lines of 64 digits, or 32 bytes: 600 bytes give 1200 digits and 19 lines, the
    // last one shorter.
    const int lines = int((hex.size() + 63) / 64);
    const QString countKey = prefix + QStringLiteral("_c");
    const int old = ini.ReadInteger(section, countKey, 0);
    if (lines < old) {
        // Removes the lines a longer earlier value left behind: going from 20 to 19 lines deletes
        // _d19.
        for (int k = old - 1; k >= lines; --k)
            ini.DeleteKey(section, prefix + QStringLiteral("_d%1").arg(k));
        if (lines == 0)
            ini.DeleteKey(section, countKey);
    }
    ini.WriteInteger(section, countKey, lines);
    for (int k = 0; k < lines; ++k)
        ini.WriteString(section, prefix + QStringLiteral("_d%1").arg(k), QString::fromLatin1(hex.mid(k * 64, 64)));
    return ini.UpdateFile();
}

void ReadPrinterSettings(TStringsPrinter& printer, const TMemIniFile& ini, const QString& section,
                         const QString& prefix)
{
    bool ok = false;
    const int count = ini.ReadString(section, prefix + QStringLiteral("_c"), QString()).trimmed().toInt(&ok);
    // A count that is missing, not a number or not positive means nothing is stored, and the
    // printer keeps its settings.
    if (!ok || count <= 0)
        return;
    QByteArray hex;
    for (int k = 0; k < count; ++k)
        hex += ini.ReadString(section, prefix + QStringLiteral("_d%1").arg(k), QString()).toLatin1();
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // Two digits make a byte; a single digit left at the end is dropped.
    for (qsizetype k = 0; k + 1 < hex.size(); k += 2) {
        bool pairOk = false;
        const int b = QByteArray(hex.constData() + k, 2).toInt(&pairOk, 16);
        // A pair that is not hex becomes a 0 byte instead of being left out, so the bytes after it
        // keep their positions.
        bytes.append(char(pairOk ? b : 0));
    }
    // The result is not passed on, so callers cannot tell a damaged stream from a complete one;
    // what was read up to the damage stays applied.
    ReadPrinterStream(bytes, printer);
}
