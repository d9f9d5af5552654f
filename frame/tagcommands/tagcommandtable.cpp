/*
 * Holds the fixed list of tag commands as data and answers two questions about it: where the rows
 * are, and which dialog a row depends on. TTagCommands reads the list once to create its actions
 * and later hands the triggered row to Execute, which branches on the handler and reads tag and
 * element as that handler needs them. dialogOf looks at the same handler to tell whether the
 * element names a dialog, and the command is then enabled only while that dialog is registered.
 * The rows are constant and hold no state, so a new command that fits an existing handler needs
 * just a new row.
 */
#include "frame/tagcommands/tagcommandtable.h"

#include <iterator>

namespace tagcommands {
namespace {

using H = Handler;

// A row gives the action name, caption, shortcut, handler, tag and element, in this order. The
// name is the key of the action map and has to be unique, or the later row replaces the earlier
// one there. In captions one ampersand marks the access key and two show a real one. An empty
// shortcut means none. The tag is a level for HDirect (1 to 6), a size for FontSize (1 to 7), an
// alignment for Div (-1 to 2) and PDouble (0 to 3), an entity for ExChar (0 to 6), a page for
// InputItem (0 to 8), and 0 elsewhere.
const TagCommand kCommands[] = {
    // Font
    { "ActTagFONT", "文字のサイズと色(&F)... - <FONT>", "Ctrl+Alt+F", H::Dialog, 0, "TFormTagFont" },
    { "ActTagB", "太字(&B) - <B>", "Ctrl+Alt+B", H::Pair, 0, "B" },
    { "ActTagI", "斜体(&I) - <I>", "Ctrl+Alt+I", H::Pair, 0, "I" },
    { "ActTagS", "打ち消し線(&S) - <S>", "", H::Pair, 0, "S" },
    { "ActTagU", "下線(&U) - <U>", "Ctrl+Alt+U", H::Pair, 0, "U" },
    { "ActTagTT", "等幅フォント(&TT) - <TT>", "", H::Pair, 0, "TT" },
    { "ActTagBIG", "大きめの文字(&G) - <BIG>", "", H::Pair, 0, "BIG" },
    { "ActTagSMALL", "小さめの文字(&S) - <SMALL>", "", H::Pair, 0, "SMALL" },
    { "ActTagSUP", "上付き文字(&P) - <SUP>", "", H::Pair, 0, "SUP" },
    { "ActTagSUB", "下付き文字(&D) - <SUB>", "", H::Pair, 0, "SUB" },
    { "ActTagFontSize1", "フォントサイズ &1 ↑小", "", H::FontSize, 1, "FONT" },
    { "ActTagFontSize2", "フォントサイズ &2", "", H::FontSize, 2, "FONT" },
    { "ActTagFontSize3", "フォントサイズ &3 (標準)", "", H::FontSize, 3, "FONT" },
    { "ActTagFontSize4", "フォントサイズ &4", "", H::FontSize, 4, "FONT" },
    { "ActTagFontSize5", "フォントサイズ &5", "", H::FontSize, 5, "FONT" },
    { "ActTagFontSize6", "フォントサイズ &6", "", H::FontSize, 6, "FONT" },
    { "ActTagFontSize7", "フォントサイズ &7 ↓大", "", H::FontSize, 7, "FONT" },
    // Logical
    { "ActTagEM", "強調(&E) - <EM>", "Ctrl+Alt+E", H::Pair, 0, "EM" },
    { "ActTagSTRONG", "より強調(&S) - <STRONG>", "Ctrl+Alt+W", H::Pair, 0, "STRONG" },
    { "ActTagCODE", "プログラムコード(&C) - <CODE>", "", H::Pair, 0, "CODE" },
    { "ActTagCITE", "参照(&I) - <CITE>", "", H::Pair, 0, "CITE" },
    { "ActTagDFN", "例示定義(&D) - <DFN>", "", H::Pair, 0, "DFN" },
    { "ActTagKBD", "キーボード入力(&K) - <KBD>", "", H::Pair, 0, "KBD" },
    { "ActTagSAMP", "メッセージ(&A) - <SAMP>", "", H::Pair, 0, "SAMP" },
    { "ActTagVAR", "変数(&V) - <VAR>", "", H::Pair, 0, "VAR" },
    { "ActTagADDRESS", "アドレス/文責(&R) - <ADDRESS>", "", H::Pair, 0, "ADDRESS" },
    // Layout
    { "ActTagPDoubleL", "一段落左揃え(&Q) - <P ALIGN=\"LEFT\">", "", H::PDouble, 1, "P" },
    { "ActTagPDoubleC", "一段落中央揃え(&S) - <P ALIGN=\"CENTER\">", "", H::PDouble, 2, "P" },
    { "ActTagPDoubleR", "一段落右揃え(&T) - <P ALIGN=\"RIGHT\">", "", H::PDouble, 3, "P" },
    { "ActTagDivL", "左揃え(&L) - <DIV ALIGN=\"LEFT\">", "Ctrl+Alt+L", H::Div, 0, "DIV" },
    { "ActTagDivC", "中央揃え(&C) - <DIV ALIGN=\"CENTER\">", "Ctrl+Alt+C", H::Div, 1, "DIV" },
    { "ActTagDivR", "右揃え(&R) - <DIV ALIGN=\"RIGHT\">", "Ctrl+Alt+R", H::Div, 2, "DIV" },
    { "ActTagHR", "水平線(&H) - <HR>", "Ctrl+Alt+G", H::Empty, 0, "HR" },
    { "ActTagHRSP", "いろいろな水平線(&M)... - <HR>", "Ctrl+Alt+H", H::Dialog, 0, "TFormTagHR" },
    { "ActTagBR", "改行(&B) - <BR>", "Shift+Return", H::BR, 0, "BR" },
    { "ActTagNOBR", "改行無効(&N) - <NOBR>", "", H::Pair, 0, "NOBR" },
    { "ActTagWBR", "改行候補(&W) - <WBR>", "", H::Empty, 0, "WBR" },
    { "ActTagPRE", "整形済みテキスト(&P) - <PRE>", "", H::Pair, 0, "PRE" },
    // Document structure
    { "ActTagH", "見出し(&D)... - <H>", "Ctrl+H", H::Dialog, 0, "TFormTagH" },
    { "ActTagH1", "見出しレベル &1", "Ctrl+1", H::HDirect, 1, "H" },
    { "ActTagH2", "見出しレベル &2", "Ctrl+2", H::HDirect, 2, "H" },
    { "ActTagH3", "見出しレベル &3", "Ctrl+3", H::HDirect, 3, "H" },
    { "ActTagH4", "見出しレベル &4", "Ctrl+4", H::HDirect, 4, "H" },
    { "ActTagH5", "見出しレベル &5", "Ctrl+5", H::HDirect, 5, "H" },
    { "ActTagH6", "見出しレベル &6", "Ctrl+6", H::HDirect, 6, "H" },
    { "ActTagP", "段落(&P) - <P>", "Ctrl+Return", H::P, 0, "P" },
    { "ActTagPDouble", "一段落(&D) - <P></P>", "Ctrl+Shift+Return", H::PDouble, 0, "P" },
    { "ActTagBLOCKQUOTE", "引用文(&K) - <BLOCKQUOTE>", "Ctrl+Alt+K", H::Pair, 0, "BLOCKQUOTE" },
    { "ActTagQ", "短い引用(&Q) - <Q>", "Ctrl+Alt+Q", H::Pair, 0, "Q" },
    { "ActTagABBR", "略語(&A) - <ABBR>", "", H::Pair, 0, "ABBR" },
    { "ActTagACRONYM", "頭字語(&Y) - <ACRONYM>", "", H::Pair, 0, "ACRONYM" },
    { "ActTagIns", "追加(&I) - <INS>", "", H::Ins, 0, "INS" },
    { "ActTagDel", "削除(&D) - <DEL>", "", H::Del, 0, "DEL" },
    { "ActTagComment", "コメント(&C) - <!-- -->", "Ctrl+K", H::Comment, 0, "" },
    // Links and pictures
    { "ActTagAHref", "ハイパーリンク(&L)... - <A HREF>", "Ctrl+L", H::AHref, 0, "TFormTagAHref" },
    { "ActTagAName", "アンカーの設定(&A)... - <A NAME>", "", H::Dialog, 0, "TFormTagAName" },
    { "ActTagIMG", "画像の挿入(&I)... - <IMG>", "Ctrl+I", H::Dialog, 0, "TFormTagIMG" },
    { "ActTagBRClear", "回り込みの解除(&E) - <BR CLEAR>", "", H::Dialog, 0, "TFormTagBRClear" },
    // Tables and lists
    { "ActTagTable", "テーブル(&T)... - <TABLE>", "Ctrl+T", H::Dialog, 0, "TFormTagTable" },
    { "ActTagTR", "セルの列(&R)... - <TR>", "", H::Dialog, 0, "TFormTagTR" },
    { "ActTagTD", "セル(&D)... - <TD><TH>", "", H::Dialog, 0, "TFormTagTD" },
    { "ActTagCaption", "テーブルの表題(&C)... - <CAPTION>", "", H::Dialog, 0, "TFormTagCaption" },
    { "ActTagListUL", "箇条書き(&L)", "Ctrl+Alt+P", H::Dialog, 0, "TFormTagListUL" },
    { "ActTagListOL", "箇条書き/番号付き(&N)... - <OL>", "Ctrl+Alt+O", H::Dialog, 0, "TFormTagListOL" },
    { "ActTagListLI", "箇条書き項目(&I) - <LI>", "Ctrl+Alt+Y", H::ListLI, 0, "LI" },
    { "ActTagListDL", "箇条書き/用語解説(&N)... - <DL>", "", H::Dialog, 0, "TFormTagListDL" },
    { "ActTagListDI", "箇条書き/用語解説項目(&T) - <DT><DD>", "", H::ListDI, 0, "DT" },
    // Forms
    { "ActTagForm", "フォーム領域(&F)... - <FORM>", "", H::Dialog, 0, "TFormTagForm" },
    { "ActTagLabel", "ラベル(&L)... - <LABEL>", "", H::Dialog, 0, "TFormTagLabel" },
    { "ActTagInputFieldSet", "フィールド セット(&F)... - <FIELDSET>", "", H::Dialog, 0, "TFormTagFieldSet" },
    { "ActTagInputLegend", "フィールドの説明(&L)... - <LEGEND>", "", H::Dialog, 0, "TFormTagLegend" },
    { "ActTagInputButton", "送信ボタン(&B)... - <INPUT>", "", H::InputItem, 0, "TFormTagInput" },
    { "ActTagInputExButton", "装飾ボタン(&S)... - <BUTTON>", "", H::InputItem, 1, "TFormTagInput" },
    { "ActTagInputImage", "イメージボタン(&I)... - <INPUT>", "", H::InputItem, 2, "TFormTagInput" },
    { "ActTagInputTextBox", "テキストボックス(&T)... - <INPUT>", "", H::InputItem, 3, "TFormTagInput" },
    { "ActTagInputTextArea", "テキストエリア(&X)... - <TEXTAREA>", "", H::InputItem, 4, "TFormTagInput" },
    { "ActTagInputFile", "ファイル送信フィールド(&E)... - <INPUT>", "", H::InputItem, 5, "TFormTagInput" },
    { "ActTagInputCheck", "チェックボックス(&C)... - <INPUT>", "", H::InputItem, 6, "TFormTagInput" },
    { "ActTagInputList", "項目選択ボックス(&L)... - <SELECT>", "", H::InputItem, 7, "TFormTagInput" },
    { "ActTagInputHidden", "隠しフィールド(&H)... - <INPUT>", "", H::InputItem, 8, "TFormTagInput" },
    { "ActTagInputOption", "選択項目(&O)... - <OPTION>", "", H::Dialog, 0, "TFormTagOption" },
    // Scripts
    { "ActTagScript", "スクリプト(&S)... - <SCRIPT>", "", H::Dialog, 0, "TFormTagScript" },
    { "ActTagJavaScript", "JavaSCRIPT(&J) - <SCRIPT>", "", H::JavaScript, 0, "SCRIPT" },
    { "ActTagVBScript", "VBScript(&V) - <SCRIPT>", "", H::VBScript, 0, "SCRIPT" },
    { "ActTagNoScript", "スクリプト無効時(&N) - <NOSCRIPT>", "", H::Pair, 0, "NOSCRIPT" },
    { "ActTagPHP", "PHP(&P) - <?php ?>", "", H::PHP, 0, "" },
    { "ActTagASP", "ASP(&A) - <% %>", "", H::ASP, 0, "" },
    // Style sheets
    { "ActTagStyle", "スタイル シート(&S) - <STYLE>", "Ctrl+Y", H::Style, 0, "STYLE" },
    { "ActCSSLink", "CSSファイルにリンク(&L)... - <LINK>", "", H::CSSLink, 0, "LINK" },
    { "ActCSSInsert", "セレクタの挿入(&S)...", "Ctrl+U", H::Dialog, 0, "TFormCSSInsert" },
    { "ActTagSpan", "インライン要素(&I)... - <SPAN>", "Ctrl+Alt+S", H::Span, 0, "SPAN" },
    { "ActTagDiv", "ブロック要素(&B)... - <DIV>", "", H::Div, -1, "DIV" },
    // Page
    { "ActTagBodyAdvance", "HTMLの骨組み(&B)...", "Ctrl+Alt+D", H::Dialog, 0, "TFormTagBody" },
    { "ActTagHtml", "HTML文書の宣言(&H) - <HTML>", "", H::JumpOrInsert, 0, "HTML" },
    { "ActTagHead", "HTML文書のヘッダ部(&E) - <HEAD>", "", H::JumpOrInsert, 0, "HEAD" },
    { "ActTagTitle", "HTML文書のタイトル(&T) - <TITLE>", "", H::JumpOrInsert, 0, "TITLE" },
    { "ActTagBody", "HTML文書の本文部(&O)... - <BODY>", "", H::Body, 0, "TFormTagBodyOnly" },
    { "ActTagMeta", "メタ宣言(&M) - <META>", "", H::Empty, 0, "META" },
    { "ActTagFrameSet", "フレーム セット(&S)... - <FRAMESET>", "", H::Dialog, 0, "TFormTagFrameSet" },
    { "ActTagFrame", "フレーム(&F)... - <FRAME>", "", H::Dialog, 0, "TFormTagFrame" },
    { "ActTagNoFrames", "フレーム無効時(&N) - <NOFRAMES>", "", H::Pair, 0, "NOFRAMES" },
    { "ActTagIFrame", "インライン フレーム(&I)... - <IFRAME>", "", H::Dialog, 0, "TFormTagIFrame" },
    { "ActTagMIMEScript", "スクリプト言語の指定(&C) - <META>", "", H::MIMEScript, 0, "META" },
    { "ActTagMIMEStyle", "スタイルシートの指定(&Y) - <META>", "", H::MIMEStyle, 0, "META" },
    // Entities
    { "ActTagExCharLT", "< - &&lt;", "Ctrl+Shift+,", H::ExChar, 0, "&lt;" },
    { "ActTagExCharGT", "> - &&gt;", "Ctrl+Shift+.", H::ExChar, 1, "&gt;" },
    { "ActTagExCharQuot", "” - &&quot;", "Ctrl+Shift+2", H::ExChar, 2, "&quot;" },
    { "ActTagExCharAmp", "&& - &&amp;", "Ctrl+Shift+6", H::ExChar, 3, "&amp;" },
    { "ActTagExCharSpace", "スペース - &&nbsp;", "Ctrl+Shift+S", H::ExChar, 4, "&nbsp;" },
    { "ActTagExCharCopy", "コピーライト - &&copy;", "Ctrl+Shift+C", H::ExChar, 5, "&copy;" },
    { "ActTagExCharReg", "登録商標 - &&reg;", "Ctrl+Shift+R", H::ExChar, 6, "&reg;" },
    // Tools
    { "ActToolInsertColor", "カラーコードの挿入(&C)...", "Ctrl+W", H::Dialog, 0, "TFormColorIns" },
    { "ActToolInsertFont", "フォント名の挿入(&F)...", "Ctrl+Alt+X", H::Dialog, 0, "TFormFontIns" },
};

} // namespace

// Gives the first row and writes the number of rows to count, which must not be null. The array is
// static, so the pointer and the strings in the rows stay valid for the whole run. The actions
// rely on this: their handlers keep references to rows, and the state rules keep pointers to the
// dialog names.
const TagCommand* tagCommandTable(int* count)
{
    *count = static_cast<int>(std::size(kCommands));
    // The array turns into a plain pointer here and loses its length, which is why the count
    // travels separately. It is computed from the array, so adding or removing a row needs no
    // change in this function.
    return kCommands;
}

// Tells which registered dialog a command needs, or null when it needs none. The constructor of
// TTagCommands makes an enabling rule from a name it gets here and skips the row on null. The
// command ActTagIMG, for example, gives TFormTagIMG and is disabled while that dialog is not
// registered, whereas ActTagB gives null and gets no such rule.
const char* dialogOf(const TagCommand& command)
{
    switch (command.handler) {
    case Handler::Dialog:
    // For this handler and the two below, Execute opens the dialog by a name written in its own
    // code, while the enabling rule uses the row's element. The two names have to agree, or the
    // command would be enabled according to a different dialog than the one it opens.
    case Handler::AHref:
    // The rule covers the whole command, so it is also disabled without its dialog when the
    // document already has a BODY tag that would be re-edited.
    case Handler::Body:
    // The nine rows of this handler share one dialog and differ in the page, so they are enabled
    // and disabled together.
    case Handler::InputItem:
        return command.element;
    // In the remaining rows the element is a tag name, an entity or empty, and must not be taken
    // for a dialog name. Span, the DIV block command and the style sheet link do ask the user
    // something, but they do not open their windows by a dialog name from the table, so they get
    // no rule either.
    default:
        return nullptr;
    }
}

} // namespace tagcommands
