#include "frame/tagcommands/tagcommandtable.h"

#include <iterator>

namespace tagcommands {
namespace {

constexpr const char* kFont = "タグ (フォント)";
constexpr const char* kLogical = "タグ (論理)";
constexpr const char* kLayout = "タグ (レイアウト)";
constexpr const char* kStructure = "タグ (文書構造)";
constexpr const char* kLink = "タグ (リンク・画像)";
constexpr const char* kTable = "タグ (テーブル・箇条書き)";
constexpr const char* kForm = "タグ (フォーム)";
constexpr const char* kScript = "タグ (スクリプト)";
constexpr const char* kStyle = "タグ (スタイルシート)";
constexpr const char* kPage = "タグ (ページ設定)";
constexpr const char* kSymbol = "特殊記号";
constexpr const char* kTool = "ツール";

using H = Handler;

const TagCommand kCommands[] = {
    // Font
    { "ActTagFONT", "文字のサイズと色(&F)... - <FONT>", "Ctrl+Alt+F", H::Dialog, 0, "TFormTagFont", kFont },
    { "ActTagB", "太字(&B) - <B>", "Ctrl+Alt+B", H::Pair, 0, "B", kFont },
    { "ActTagI", "斜体(&I) - <I>", "Ctrl+Alt+I", H::Pair, 0, "I", kFont },
    { "ActTagS", "打ち消し線(&S) - <S>", "", H::Pair, 0, "S", kFont },
    { "ActTagU", "下線(&U) - <U>", "Ctrl+Alt+U", H::Pair, 0, "U", kFont },
    { "ActTagTT", "等幅フォント(&TT) - <TT>", "", H::Pair, 0, "TT", kFont },
    { "ActTagBIG", "大きめの文字(&G) - <BIG>", "", H::Pair, 0, "BIG", kFont },
    { "ActTagSMALL", "小さめの文字(&S) - <SMALL>", "", H::Pair, 0, "SMALL", kFont },
    { "ActTagSUP", "上付き文字(&P) - <SUP>", "", H::Pair, 0, "SUP", kFont },
    { "ActTagSUB", "下付き文字(&D) - <SUB>", "", H::Pair, 0, "SUB", kFont },
    { "ActTagFontSize1", "フォントサイズ &1 ↑小", "", H::FontSize, 1, "FONT", kFont },
    { "ActTagFontSize2", "フォントサイズ &2", "", H::FontSize, 2, "FONT", kFont },
    { "ActTagFontSize3", "フォントサイズ &3 (標準)", "", H::FontSize, 3, "FONT", kFont },
    { "ActTagFontSize4", "フォントサイズ &4", "", H::FontSize, 4, "FONT", kFont },
    { "ActTagFontSize5", "フォントサイズ &5", "", H::FontSize, 5, "FONT", kFont },
    { "ActTagFontSize6", "フォントサイズ &6", "", H::FontSize, 6, "FONT", kFont },
    { "ActTagFontSize7", "フォントサイズ &7 ↓大", "", H::FontSize, 7, "FONT", kFont },
    // Logical
    { "ActTagEM", "強調(&E) - <EM>", "Ctrl+Alt+E", H::Pair, 0, "EM", kLogical },
    { "ActTagSTRONG", "より強調(&S) - <STRONG>", "Ctrl+Alt+W", H::Pair, 0, "STRONG", kLogical },
    { "ActTagCODE", "プログラムコード(&C) - <CODE>", "", H::Pair, 0, "CODE", kLogical },
    { "ActTagCITE", "参照(&I) - <CITE>", "", H::Pair, 0, "CITE", kLogical },
    { "ActTagDFN", "例示定義(&D) - <DFN>", "", H::Pair, 0, "DFN", kLogical },
    { "ActTagKBD", "キーボード入力(&K) - <KBD>", "", H::Pair, 0, "KBD", kLogical },
    { "ActTagSAMP", "メッセージ(&A) - <SAMP>", "", H::Pair, 0, "SAMP", kLogical },
    { "ActTagVAR", "変数(&V) - <VAR>", "", H::Pair, 0, "VAR", kLogical },
    { "ActTagADDRESS", "アドレス/文責(&R) - <ADDRESS>", "", H::Pair, 0, "ADDRESS", kLogical },
    // Layout
    { "ActTagPDoubleL", "一段落左揃え(&Q) - <P ALIGN=\"LEFT\">", "", H::PDouble, 1, "P", kLayout },
    { "ActTagPDoubleC", "一段落中央揃え(&S) - <P ALIGN=\"CENTER\">", "", H::PDouble, 2, "P", kLayout },
    { "ActTagPDoubleR", "一段落右揃え(&T) - <P ALIGN=\"RIGHT\">", "", H::PDouble, 3, "P", kLayout },
    { "ActTagDivL", "左揃え(&L) - <DIV ALIGN=\"LEFT\">", "Ctrl+Alt+L", H::Div, 0, "DIV", kLayout },
    { "ActTagDivC", "中央揃え(&C) - <DIV ALIGN=\"CENTER\">", "Ctrl+Alt+C", H::Div, 1, "DIV", kLayout },
    { "ActTagDivR", "右揃え(&R) - <DIV ALIGN=\"RIGHT\">", "Ctrl+Alt+R", H::Div, 2, "DIV", kLayout },
    { "ActTagHR", "水平線(&H) - <HR>", "Ctrl+Alt+G", H::Empty, 0, "HR", kLayout },
    { "ActTagHRSP", "いろいろな水平線(&M)... - <HR>", "Ctrl+Alt+H", H::Dialog, 0, "TFormTagHR", kLayout },
    { "ActTagBR", "改行(&B) - <BR>", "Shift+Return", H::BR, 0, "BR", kLayout },
    { "ActTagNOBR", "改行無効(&N) - <NOBR>", "", H::Pair, 0, "NOBR", kLayout },
    { "ActTagWBR", "改行候補(&W) - <WBR>", "", H::Empty, 0, "WBR", kLayout },
    { "ActTagPRE", "整形済みテキスト(&P) - <PRE>", "", H::Pair, 0, "PRE", kLayout },
    // Document structure
    { "ActTagH", "見出し(&D)... - <H>", "Ctrl+H", H::Dialog, 0, "TFormTagH", kStructure },
    { "ActTagH1", "見出しレベル &1", "Ctrl+1", H::HDirect, 1, "H", kStructure },
    { "ActTagH2", "見出しレベル &2", "Ctrl+2", H::HDirect, 2, "H", kStructure },
    { "ActTagH3", "見出しレベル &3", "Ctrl+3", H::HDirect, 3, "H", kStructure },
    { "ActTagH4", "見出しレベル &4", "Ctrl+4", H::HDirect, 4, "H", kStructure },
    { "ActTagH5", "見出しレベル &5", "Ctrl+5", H::HDirect, 5, "H", kStructure },
    { "ActTagH6", "見出しレベル &6", "Ctrl+6", H::HDirect, 6, "H", kStructure },
    { "ActTagP", "段落(&P) - <P>", "Ctrl+Return", H::P, 0, "P", kStructure },
    { "ActTagPDouble", "一段落(&D) - <P></P>", "Ctrl+Shift+Return", H::PDouble, 0, "P", kStructure },
    { "ActTagBLOCKQUOTE", "引用文(&K) - <BLOCKQUOTE>", "Ctrl+Alt+K", H::Pair, 0, "BLOCKQUOTE", kStructure },
    { "ActTagQ", "短い引用(&Q) - <Q>", "Ctrl+Alt+Q", H::Pair, 0, "Q", kStructure },
    { "ActTagABBR", "略語(&A) - <ABBR>", "", H::Pair, 0, "ABBR", kStructure },
    { "ActTagACRONYM", "頭字語(&Y) - <ACRONYM>", "", H::Pair, 0, "ACRONYM", kStructure },
    { "ActTagIns", "追加(&I) - <INS>", "", H::Ins, 0, "INS", kStructure },
    { "ActTagDel", "削除(&D) - <DEL>", "", H::Del, 0, "DEL", kStructure },
    { "ActTagComment", "コメント(&C) - <!-- -->", "Ctrl+K", H::Comment, 0, "", kStructure },
    // Links and pictures
    { "ActTagAHref", "ハイパーリンク(&L)... - <A HREF>", "Ctrl+L", H::AHref, 0, "TFormTagAHref", kLink },
    { "ActTagAName", "アンカーの設定(&A)... - <A NAME>", "", H::Dialog, 0, "TFormTagAName", kLink },
    { "ActTagIMG", "画像の挿入(&I)... - <IMG>", "Ctrl+I", H::Dialog, 0, "TFormTagIMG", kLink },
    { "ActTagBRClear", "回り込みの解除(&E) - <BR CLEAR>", "", H::Dialog, 0, "TFormTagBRClear", kLink },
    // Tables and lists
    { "ActTagTable", "テーブル(&T)... - <TABLE>", "Ctrl+T", H::Dialog, 0, "TFormTagTable", kTable },
    { "ActTagTR", "セルの列(&R)... - <TR>", "", H::Dialog, 0, "TFormTagTR", kTable },
    { "ActTagTD", "セル(&D)... - <TD><TH>", "", H::Dialog, 0, "TFormTagTD", kTable },
    { "ActTagCaption", "テーブルの表題(&C)... - <CAPTION>", "", H::Dialog, 0, "TFormTagCaption", kTable },
    { "ActTagListUL", "箇条書き(&L)", "Ctrl+Alt+P", H::Dialog, 0, "TFormTagListUL", kTable },
    { "ActTagListOL", "箇条書き/番号付き(&N)... - <OL>", "Ctrl+Alt+O", H::Dialog, 0, "TFormTagListOL", kTable },
    { "ActTagListLI", "箇条書き項目(&I) - <LI>", "Ctrl+Alt+Y", H::ListLI, 0, "LI", kTable },
    { "ActTagListDL", "箇条書き/用語解説(&N)... - <DL>", "", H::Dialog, 0, "TFormTagListDL", kTable },
    { "ActTagListDI", "箇条書き/用語解説項目(&T) - <DT><DD>", "", H::ListDI, 0, "DT", kTable },
    // Forms
    { "ActTagForm", "フォーム領域(&F)... - <FORM>", "", H::Dialog, 0, "TFormTagForm", kForm },
    { "ActTagLabel", "ラベル(&L)... - <LABEL>", "", H::Dialog, 0, "TFormTagLabel", kForm },
    { "ActTagInputFieldSet", "フィールド セット(&F)... - <FIELDSET>", "", H::Dialog, 0, "TFormTagFieldSet", kForm },
    { "ActTagInputLegend", "フィールドの説明(&L)... - <LEGEND>", "", H::Dialog, 0, "TFormTagLegend", kForm },
    { "ActTagInputButton", "送信ボタン(&B)... - <INPUT>", "", H::InputItem, 0, "TFormTagInput", kForm },
    { "ActTagInputExButton", "装飾ボタン(&S)... - <BUTTON>", "", H::InputItem, 1, "TFormTagInput", kForm },
    { "ActTagInputImage", "イメージボタン(&I)... - <INPUT>", "", H::InputItem, 2, "TFormTagInput", kForm },
    { "ActTagInputTextBox", "テキストボックス(&T)... - <INPUT>", "", H::InputItem, 3, "TFormTagInput", kForm },
    { "ActTagInputTextArea", "テキストエリア(&X)... - <TEXTAREA>", "", H::InputItem, 4, "TFormTagInput", kForm },
    { "ActTagInputFile", "ファイル送信フィールド(&E)... - <INPUT>", "", H::InputItem, 5, "TFormTagInput", kForm },
    { "ActTagInputCheck", "チェックボックス(&C)... - <INPUT>", "", H::InputItem, 6, "TFormTagInput", kForm },
    { "ActTagInputList", "項目選択ボックス(&L)... - <SELECT>", "", H::InputItem, 7, "TFormTagInput", kForm },
    { "ActTagInputHidden", "隠しフィールド(&H)... - <INPUT>", "", H::InputItem, 8, "TFormTagInput", kForm },
    { "ActTagInputOption", "選択項目(&O)... - <OPTION>", "", H::Dialog, 0, "TFormTagOption", kForm },
    // Scripts
    { "ActTagScript", "スクリプト(&S)... - <SCRIPT>", "", H::Dialog, 0, "TFormTagScript", kScript },
    { "ActTagJavaScript", "JavaSCRIPT(&J) - <SCRIPT>", "", H::JavaScript, 0, "SCRIPT", kScript },
    { "ActTagVBScript", "VBScript(&V) - <SCRIPT>", "", H::VBScript, 0, "SCRIPT", kScript },
    { "ActTagNoScript", "スクリプト無効時(&N) - <NOSCRIPT>", "", H::Pair, 0, "NOSCRIPT", kScript },
    { "ActTagPHP", "PHP(&P) - <?php ?>", "", H::PHP, 0, "", kScript },
    { "ActTagASP", "ASP(&A) - <% %>", "", H::ASP, 0, "", kScript },
    // Style sheets
    { "ActTagStyle", "スタイル シート(&S) - <STYLE>", "Ctrl+Y", H::Style, 0, "STYLE", kStyle },
    { "ActCSSLink", "CSSファイルにリンク(&L)... - <LINK>", "", H::CSSLink, 0, "LINK", kStyle },
    { "ActCSSInsert", "セレクタの挿入(&S)...", "Ctrl+U", H::Dialog, 0, "TFormCSSInsert", kStyle },
    { "ActTagSpan", "インライン要素(&I)... - <SPAN>", "Ctrl+Alt+S", H::Span, 0, "SPAN", kStyle },
    { "ActTagDiv", "ブロック要素(&B)... - <DIV>", "", H::Div, -1, "DIV", kStyle },
    // Page
    { "ActTagBodyAdvance", "HTMLの骨組み(&B)...", "Ctrl+Alt+D", H::Dialog, 0, "TFormTagBody", kPage },
    { "ActTagHtml", "HTML文書の宣言(&H) - <HTML>", "", H::JumpOrInsert, 0, "HTML", kPage },
    { "ActTagHead", "HTML文書のヘッダ部(&E) - <HEAD>", "", H::JumpOrInsert, 0, "HEAD", kPage },
    { "ActTagTitle", "HTML文書のタイトル(&T) - <TITLE>", "", H::JumpOrInsert, 0, "TITLE", kPage },
    { "ActTagBody", "HTML文書の本文部(&O)... - <BODY>", "", H::Body, 0, "TFormTagBodyOnly", kPage },
    { "ActTagMeta", "メタ宣言(&M) - <META>", "", H::Empty, 0, "META", kPage },
    { "ActTagFrameSet", "フレーム セット(&S)... - <FRAMESET>", "", H::Dialog, 0, "TFormTagFrameSet", kPage },
    { "ActTagFrame", "フレーム(&F)... - <FRAME>", "", H::Dialog, 0, "TFormTagFrame", kPage },
    { "ActTagNoFrames", "フレーム無効時(&N) - <NOFRAMES>", "", H::Pair, 0, "NOFRAMES", kPage },
    { "ActTagIFrame", "インライン フレーム(&I)... - <IFRAME>", "", H::Dialog, 0, "TFormTagIFrame", kPage },
    { "ActTagMIMEScript", "スクリプト言語の指定(&C) - <META>", "", H::MIMEScript, 0, "META", kPage },
    { "ActTagMIMEStyle", "スタイルシートの指定(&Y) - <META>", "", H::MIMEStyle, 0, "META", kPage },
    // Entities
    { "ActTagExCharLT", "< - &&lt;", "Ctrl+Shift+,", H::ExChar, 0, "&lt;", kSymbol },
    { "ActTagExCharGT", "> - &&gt;", "Ctrl+Shift+.", H::ExChar, 1, "&gt;", kSymbol },
    { "ActTagExCharQuot", "” - &&quot;", "Ctrl+Shift+2", H::ExChar, 2, "&quot;", kSymbol },
    { "ActTagExCharAmp", "&& - &&amp;", "Ctrl+Shift+6", H::ExChar, 3, "&amp;", kSymbol },
    { "ActTagExCharSpace", "スペース - &&nbsp;", "Ctrl+Shift+S", H::ExChar, 4, "&nbsp;", kSymbol },
    { "ActTagExCharCopy", "コピーライト - &&copy;", "Ctrl+Shift+C", H::ExChar, 5, "&copy;", kSymbol },
    { "ActTagExCharReg", "登録商標 - &&reg;", "Ctrl+Shift+R", H::ExChar, 6, "&reg;", kSymbol },
    // Tools
    { "ActToolInsertColor", "カラーコードの挿入(&C)...", "Ctrl+W", H::Dialog, 0, "TFormColorIns", kTool },
    { "ActToolInsertFont", "フォント名の挿入(&F)...", "Ctrl+Alt+X", H::Dialog, 0, "TFormFontIns", kTool },
};

} // namespace

const TagCommand* tagCommandTable(int* count)
{
    *count = static_cast<int>(std::size(kCommands));
    return kCommands;
}

const char* dialogOf(const TagCommand& command)
{
    switch (command.handler) {
    case Handler::Dialog:
    case Handler::AHref:
    case Handler::Body:
    case Handler::InputItem:
        return command.element;
    default:
        return nullptr;
    }
}

} // namespace tagcommands
