/*
 * Holds the tables of element names and highlighter captions and answers look-ups in them. The
 * name checks share one linear search that ignores letter case, while the captions are split from
 * their comma text on each call. Table sizes come from the header's constants, so entries and
 * counts must be changed together.
 */
#include "foundation/lumocnst.h"

#include "foundation/utils.h"

#include <algorithm>
#include <cstring>

// Too many entries fail to compile, but too few leave null pointers at the end of the array.
const std::array<const char*, HTMLElementCount> HTMLElementNames = {
    "A", "ABBR", "ACRONYM", "ADDRESS", "APPLET", "AREA", "B", "BASE", "BASEFONT", "BDO",
    "BGSOUND", "BIG", "BLINK", "BLOCKQUOTE", "BODY", "BR", "BUTTON", "CAPTION", "CENTER", "CITE",
    "CODE", "COL", "COLGROUP", "COMMENT", "DD", "DEL", "DFN", "DIR", "DIV", "DL",
    "DT", "EM", "EMBED", "FIELDSET", "FONT", "FORM", "FRAME", "FRAMESET", "H1", "H2",
    "H3", "H4", "H5", "H6", "HEAD", "HR", "HTML", "I", "IFRAME", "ILAYER",
    "IMG", "INPUT", "INS", "ISINDEX", "KBD", "KEYGEN", "LABEL", "LAYER", "LEGEND", "LI",
    "LINK", "LISTING", "MAP", "MARQUEE", "MENU", "META", "MULTICOL", "NEXTID", "NOBR", "NOEMBED",
    "NOFRAMES", "NOLAYER", "NOSCRIPT", "OBJECT", "OL", "OPTGROUP", "OPTION", "P", "PARAM", "PLAINTEXT",
    "PRE", "Q", "RB", "RP", "RT", "RUBY", "S", "SAMP", "SCRIPT", "SELECT",
    "SERVER", "SMALL", "SPACER", "SPAN", "STRIKE", "STRONG", "STYLE", "SUB", "SUP", "TABLE",
    "TBODY", "TD", "TEXTAREA", "TFOOT", "TH", "THEAD", "TITLE", "TR", "TT", "U",
    "UL", "VAR", "WBR", "XMP",
};

// Each name here also stands in HTMLElementNames; keep it so when adding one, so that both checks
// accept it.
const std::array<const char*, EmptyElementCount> EmptyElementNames = {
    "AREA", "BASE", "BASEFONT", "BGSOUND", "BR", "EMBED", "FRAME", "HR", "IMG",
    "INPUT", "ISINDEX", "KEYGEN", "LINK", "META", "NEXTID", "PARAM", "SPACER", "WBR",
};

// One entry for each set, in the order of HighlighterStems. The Perl entry is several adjacent
// literals joined into one, so each piece but the last must end with a comma inside its quotes.
const std::array<const char*, HighlighterCount> HighlighterItemCaptions = {
    "予約語,タグの両端,タグの名前,タグの属性名,タグの属性値,SSI,<!DOCTYPE>,コメント,PHP,ASP,アンパサント,URL,メールアドレス",
    "予約語,半角文字,全角文字・半角カナ,シンボル,数値,\"Perl コメント\",\"Perl 変数\",シングルクォート,ダブルクォート,"
    "バッククォート,パターンマッチ,\"ヒア ドキュメント\",引用,HTMLタグの両端,HTMLタグの名前,HTMLタグの属性名,"
    "HTMLタグの属性値,HTMLの<!DOCTYPE>,HTMLコメント,HTMLアンパサント",
    "予約語,半角文字,全角文字・半角カナ,シンボル,数値,コメント,文字列",
    "予約語,半角文字,全角文字・半角カナ,シンボル,数値,コメント,プリプロセッサ,文字列",
    "予約語,半角文字,全角文字・半角カナ,シンボル,数値,コメント,\"アセンブラ ブロック\",文字列",
};

namespace {

// The length is compared with the original name because upper-casing can lengthen a text:
// "ﬁeldset" spelled with the ligature has seven characters but becomes the eight of FIELDSET, and
// is refused.
template <std::size_t N>
bool inTable(const std::array<const char*, N>& table, const QString& name)
{
    const QByteArray upper = name.toUpper().toLatin1();
    return std::any_of(table.begin(), table.end(),
                       [&](const char* entry) { return upper == QByteArray(entry) && name.size() == int(std::strlen(entry)); });
}

} // namespace

bool IsEmptyElementName(const QString& name)
{
    return inTable(EmptyElementNames, name);
}

bool IsHTMLElementName(const QString& name)
{
    return inTable(HTMLElementNames, name);
}

QStringList HighlighterItemCaptionList(int set)
{
    if (set < 0 || set >= HighlighterCount)
        return {};
    return CommaTextToList(QString::fromUtf8(HighlighterItemCaptions[std::size_t(set)]));
}

// Items count from 1 and the list from 0, so set 2, item 7 is list[6], "文字列". An invalid set gives
// an empty list, which the range check then refuses for every item.
QString HighlighterItemCaption(int set, int item)
{
    const QStringList list = HighlighterItemCaptionList(set);
    if (item < 1 || item > list.size())
        return QString();
    return list[item - 1];
}
