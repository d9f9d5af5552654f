/*
 * Cuts a document into tags and text and builds two kinds of list from it: link targets with their
 * class, and headings and comments to jump to. CheckDocumentLinks picks the wanted elements and
 * hands each attribute value to CheckLinkTarget or CheckPictureTarget, which classify it by its
 * spelling alone. A target that names a local file comes back pending with its candidate files;
 * FindLinkedFile tests those and SetLinkFound stores the answer in the row. LinkAdvice chooses its
 * wording by the state and kind strings set here, so these strings have to change together.
 */
#include "frame/linkcheck/linkmodel.h"

#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/tagtext.h"
#include "platform/text/cp932codec.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace {

// Raises only a to z, whatever the locale. The result serves comparisons; the text shown in a row
// is made from the original bytes.
std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The prefix has to be written in capitals, because only the value is raised. A value shorter than
// the prefix does not match.
bool startsUpper(std::string_view value, std::string_view prefix)
{
    return value.size() >= prefix.size() && upperAscii(value.substr(0, prefix.size())) == prefix;
}

std::string_view cutBefore(std::string_view value, char c)
{
    const std::size_t at = value.find(c);
    return at == std::string_view::npos ? value : value.substr(0, at);
}

// Addresses that name a place on the web, not a file beside the document.
// "https://" is one of them: looking it up on disk would always report NG.
bool isWebAddress(std::string_view value, bool picture)
{
    if (startsUpper(value, "HTTP:/") || startsUpper(value, "HTTPS://"))
        return true;
    return !picture && (startsUpper(value, "FTP://") || startsUpper(value, "NEWS:/"));
}

QString text(std::string_view bytes)
{
    return cp932::toUnicode(bytes);
}

// The files a local target may name. A file address of this computer names
// its path, not a file beside the document.
QStringList localFiles(std::string_view value, const QString& baseFolder)
{
    for (const std::string_view scheme : {std::string_view("FILE://LOCALHOST/"), std::string_view("FILE:///")})
        if (startsUpper(value, scheme))
            return LinkFileCandidates(SjisString(value.substr(scheme.size() - 1)), baseFolder);
    return LinkFileCandidates(SjisString(value), baseFolder);
}

TLinkRow row(QString target, QString state, QString kind, int position, int image)
{
    TLinkRow r;
    r.target = std::move(target);
    r.state = std::move(state);
    r.kind = std::move(kind);
    r.position = position;
    r.image = image;
    return r;
}

// A local target to be looked up; shown with the image of a found one meanwhile.
TLinkRow pendingRow(std::string_view value, const QString& kind, int position, bool picture, const QString& baseFolder)
{
    TLinkRow r = row(text(value), kLinkPendingState, kind, position, picture ? 5 : 0);
    r.pending = true;
    r.picture = picture;
    r.files = localFiles(value, baseFolder);
    return r;
}

struct LinkElement {
    const char* element;
    const char* attribute;
    const char* kind;
};

const LinkElement kAnchor = {"A", "HREF", "リンク"};
const LinkElement kOtherLinks[] = {
    {"AREA", "HREF", "クリッカブル"},
    {"EMBED", "SRC", "プラグイン"},
    {"FRAME", "SRC", "フレーム"},
    {"IFRAME", "SRC", "インラインフレーム"},
    {"BGSOUND", "SRC", "サウンド"},
    {"LINK", "HREF", "スタイル"},
    {"FORM", "ACTION", "フォーム"},
};

// The value of attribute of a parsed tag; false when the tag lacks it.
bool attributeValue(const THTMLAnalyzer& tag, const char* attribute, SjisString& value)
{
    const int index = tag.IndexOfName(SjisString(attribute));
    // Index 0 is refused along with a negative one, and the bound check covers a name that has no
    // entry in Values.
    if (index <= 0 || static_cast<std::size_t>(index) >= tag.Values.size())
        return false;
    value = tag.Values[static_cast<std::size_t>(index)];
    return true;
}

} // namespace

TLinkRow CheckLinkTarget(const SjisString& value, int position, const QString& kind, const QString& baseFolder)
{
    std::string_view v = value.view();
    // The empty value has to be handled first, since front() below needs at least one byte.
    if (v.empty())
        return row(QStringLiteral("(空リンク)"), QStringLiteral("NG"), QStringLiteral("空リンク"), position, 3);
    if (v.front() == '?')
        return row(text(v), QString(), QStringLiteral("自分") + kind, position, 0);
    // The query goes before the test for "#", the fragment after it, so "a.htm?x#y" continues as
    // "a.htm". As neither mark can stand first at its cut, v still holds a byte and front() and
    // back() below stay valid.
    v = cutBefore(v, '?');
    if (v.front() == '#')
        return row(text(v), QString(), QStringLiteral("自分") + kind, position, 0);
    v = cutBefore(v, '#');
    if (v.size() >= 7 && upperAscii(v.substr(0, 6)) + v[6] == "MAILTO:")
        return row(text(v), QString(), QStringLiteral("メール"), position, 2);
    if (isWebAddress(v, false))
        return row(text(v), QString(), QStringLiteral("URL") + kind, position, 1);
    // Tested before the folder case, so "/img/" counts as an absolute path and only a relative
    // value such as "img/" becomes a folder row.
    if (v.front() == '/')
        return row(text(v), QString(), QStringLiteral("絶対") + kind, position, 18);
    if (v.back() == '/')
        return row(text(v), QString(), QStringLiteral("DIR") + kind, position, 4);
    return pendingRow(v, kind, position, false, baseFolder);
}

TLinkRow CheckPictureTarget(const SjisString& value, int position, const QString& baseFolder)
{
    // The two cuts leave what stands before the first of the two marks. A value such as "?x"
    // therefore ends up empty and gets an NG row, while CheckLinkTarget takes the same value as a
    // link to the page itself.
    const std::string_view v = cutBefore(cutBefore(value.view(), '?'), '#');
    const QString kind = QStringLiteral("イメージ");
    if (isWebAddress(v, true))
        return row(text(v), QString(), QStringLiteral("URL") + kind, position, 6);
    if (!v.empty() && v.front() == '/')
        return row(text(v), QString(), QStringLiteral("絶対") + kind, position, 17);
    if (v.empty())
        return row(QString(), QStringLiteral("NG"), kind, position, 7);
    return pendingRow(v, kind, position, true, baseFolder);
}

QString FindLinkedFile(const QStringList& files)
{
    // The order of the list decides: the first candidate that is a file wins, and the later ones
    // are not looked at.
    for (const QString& file : files)
        if (QFileInfo(file).isFile())
            return file;
    return {};
}

void SetLinkFound(TLinkRow& row, bool found)
{
    // LinkAdvice tests pending before the state, so the flag has to go for the new state to show
    // there.
    row.pending = false;
    row.state = found ? QStringLiteral("OK") : QStringLiteral("NG");
    if (row.picture)
        row.image = found ? 5 : 7;
    else
        row.image = found ? 0 : 3;
}

std::vector<TLinkRow> CheckDocumentLinks(const SjisString& text, int target, const QString& baseFolder)
{
    std::vector<TLinkRow> rows;
    THTMLCutter cutter(text);
    cutter.Position = 0;
    const bool links = target == lcAll || target == lcLinks;
    const bool others = target == lcAll || target == lcOthers;
    const bool pictures = target == lcAll || target == lcPictures;
    // The end is tested after the piece was handled, so the last piece of the text still counts.
    do {
        cutter.Next();
        if (!cutter.IsTag)
            continue;
        THTMLAnalyzer tag(cutter.GetPiece());
        const std::string name = upperAscii(tag.ReadTagName().view());
        // PieceStart + 1 is the tag's offset counted from 0, so adding 2 gives the offset counted
        // from 1 that the rows carry.
        const int position = cutter.PieceStart + 2;
        auto parsed = false;
        // Attributes are parsed only for a tag that one of the branches below wants, and at most
        // once for each tag; other tags cost no more than reading their name.
        auto parse = [&] {
            if (!parsed)
                tag.Parse(false, false, -1);
            parsed = true;
        };
        SjisString value;
        if (links && name == kAnchor.element) {
            parse();
            if (attributeValue(tag, kAnchor.attribute, value))
                rows.push_back(CheckLinkTarget(value, position, QString::fromUtf8(kAnchor.kind), baseFolder));
        }
        if (others)
            for (const LinkElement& e : kOtherLinks)
                if (name == e.element) {
                    parse();
                    if (attributeValue(tag, e.attribute, value))
                        rows.push_back(CheckLinkTarget(value, position, QString::fromUtf8(e.kind), baseFolder));
                }
        if (pictures && (name == "IMG" || name == "BODY")) {
            parse();
            static const char* const kImg[] = {"SRC", "LOWSRC", "DYNSRC"};
            static const char* const kBody[] = {"BACKGROUND"};
            const auto attributes = name == "IMG" ? std::vector<const char*>(std::begin(kImg), std::end(kImg))
                                                  : std::vector<const char*>(std::begin(kBody), std::end(kBody));
            // One IMG tag can add up to three rows, all with the same position, one for each of
            // the attributes it has.
            for (const char* attribute : attributes)
                if (attributeValue(tag, attribute, value))
                    rows.push_back(CheckPictureTarget(value, position, baseFolder));
        }
    } while (!cutter.AtEnd);
    return rows;
}

TLinkAdvice LinkAdvice(const TLinkRow& row)
{
    const QString none = QStringLiteral("(なし)");
    // Pending comes first because its state is neither OK nor NG and would otherwise fall through
    // to the texts chosen by kind.
    if (row.pending)
        return {row.state, QStringLiteral("リンク先を確認しています。")};
    if (row.state == QLatin1String("OK"))
        return {row.state, QStringLiteral("このリンクは、正常です。")};
    if (row.state == QLatin1String("NG"))
        return {row.state, QStringLiteral("リンク先が見つかりませんでした。リンク項目を右クリックし、「タグの再編集」を選び、修正を行ってください。")};
    if (row.kind == QStringLiteral("メール"))
        return {none, QStringLiteral("リンク先は、メール アドレスです。このリンクをクリックすると、このメール アドレスへメールを送ることができます。")};
    // CheckLinkTarget puts its class word before the kind of the tag, so these tests look at the
    // beginning only. What matches none of them gets the text for web addresses.
    if (row.kind.startsWith(QLatin1String("DIR")))
        return {none, QStringLiteral("リンク先がディレクトリのため、リンク チェックは行いませんでした。リンク先が正常かは、各自チェックを行ってください。")};
    if (row.kind.startsWith(QStringLiteral("絶対")))
        return {none, QStringLiteral("リンク先が絶対パスのため、リンク チェックは行いませんでした。リンク先が正常かは、各自チェックを行ってください。")};
    if (row.kind.startsWith(QStringLiteral("自分")))
        return {none, QStringLiteral("このリンクは、自分自身へのリンクです。")};
    return {none, QStringLiteral("リンク先がURLのため、リンク チェックは行いませんでした。リンク先をブラウザで開いて、正しいかチェックを行ってください。")};
}

std::vector<TJumpLine> ListQuickJump(const SjisString& text, int target)
{
    std::vector<TJumpLine> lines;
    THTMLCutter cutter(text);
    cutter.Position = 0;
    const bool headings = target == qjAll || target == qjHeadings;
    const bool comments = target == qjAll || target == qjComments;
    do {
        cutter.Next();
        if (!cutter.IsTag)
            continue;
        const SjisString piece = cutter.GetPiece();
        const SjisString name = THTMLAnalyzer(piece).ReadTagName();
        // A heading name and the start of a comment both need at least two bytes, which also makes
        // n[1] below valid.
        if (name.size() < 2)
            continue;
        const int position = cutter.PieceStart + 2;
        const std::string_view n = name.view();
        if (headings && n.size() == 2 && (n[0] == 'H' || n[0] == 'h') && n[1] >= '1' && n[1] <= '6') {
            // Collects the text up to the matching end tag and leaves out the tags between, so
            // "<h2>A<b>B</b></h2>" becomes the line "2AB". The loop moves the shared cutter on, so
            // a comment inside the heading gets no line of its own, and a heading that is not
            // closed runs to the end of the text.
            const std::string endName = std::string("/H") + n[1];
            SjisString body;
            while (!cutter.AtEnd) {
                cutter.Next();
                const SjisString inner = cutter.GetPiece();
                if (!cutter.IsTag) {
                    body.append(inner.view());
                    continue;
                }
                const SjisString innerName = THTMLAnalyzer(inner).ReadTagName();
                if (innerName.size() >= 3 && upperAscii(innerName.view().substr(0, 3)) == endName)
                    break;
            }
            // A heading written over several lines is one line of the list.
            QString line = cp932::toUnicode(UnescapeHTML(body));
            // The pair goes first; otherwise one line break would turn into two spaces.
            line.replace(QLatin1String("\r\n"), QLatin1String(" "));
            line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            lines.push_back({QString(QLatin1Char(n[1])) + line, position});
        } else if (comments && n.substr(0, 3) == "!--") {
            const std::string_view p = piece.view();
            // Takes off the 4 bytes of "<!--" and the 3 of "-->": the 11 bytes of "<!-- ab -->"
            // leave 4, trimmed to "ab". A piece under 7 bytes cannot hold both marks and gives an
            // empty text, which keeps the subtraction from wrapping round.
            const std::string_view inside = p.size() >= 7 ? p.substr(4, p.size() - 7) : std::string_view();
            lines.push_back({QStringLiteral("C") + cp932::toUnicode(inside).trimmed(), position});
        }
    } while (!cutter.AtEnd);
    return lines;
}
