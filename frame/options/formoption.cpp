/*
 * Builds, fills and reads back the application options dialog from one table, in which each row
 * ties a control to an option key. The constructor makes the pages from the table, the first show
 * fills them from LumoOption, and confirming collects them into a copy that is saved if asked and
 * then applied to the main window. The browser page stands outside the table: its edits go at once
 * into m_browsers, with a guard flag telling filling from editing. Controls are found again by
 * object name, so names in the table, the enabling rules and the handlers have to agree.
 */
#include "frame/options/formoption.h"

#include "explorer/formfolderdialog.h"
#include "foundation/controls/cpcconfigtreeview.h"
#include "foundation/controls/dialedit.h"
#include "foundation/controls/ellipsisedit.h"
#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/inifile.h"
#include "foundation/inigt.h"
#include "foundation/messages.h"
#include "frame/commands/imagelist.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/options/applyoptions.h"
#include "frame/options/formsetdateformat.h"
#include "platform/sys/beep.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using K = TOptionControl;

// Tool tip for rows whose items column reads "hint-list"; the kHintArg text belongs to "hint-arg"
// and to the browser page's option box.
const char* const kHintList = "複数入力するときは、半角のコンマ「，」で区切ってください";
const char* const kHintArg = "「%1」と指定すると、ファイル名(編集中の文書など)に置き換えます";

// Shared by the four date combos. The text is split at the bars, so a format containing a bar
// cannot be listed here.
const char* const kDateItems =
    "mm/dd|yyyy/mm/dd|m'月'd'日'|m'月'd'日('aaa')'|yyyy'年'm'月'd'日'|yyyy'年'm'月'd'日('aaa')'|"
    "yyyy'年'm'月'd'日('aaaa')'|aaaa|hh:nn|hh:nn:ss|h'時'n'分'|h'時'n'分's'秒'|ampmh'時'n'分'|"
    "'最終更新日: 'm'月'd'日('ddd')'|'現在の時刻は: 'h'時'nn'分'ss'秒'|"
    "' datetime=\"'yyyy'-'mm'-'dd'T'hh':'nn':'ss'+09:00\"'";
// The position is the stored value, and tagNameChange relies on it: 0 upper case, 1 lower case, 2
// capitalised.
const char* const kCaseItems = "大文字|小文字|頭だけ大文字";

// Row order is screen order, and rows of one group must stand together, since a change of group
// opens a new box. Tree parents must come before their children. Names, captions and values
// separated by bars run in parallel. The column after the key depends on the kind: stored values
// for Radio, entries for combos, or a marker such as "folder", "hint-list" or "browsers". A Combo
// stores its index, so reordering its entries changes the meaning of settings already saved. The
// last two numbers are a dial's limits.
const QList<TOptionBinding> kBindings = {
    // 全般
    { "全般", "ファイル履歴", K::Dial, "EditHistCount", "ファイル履歴の数(&Y)", "HistoryNum", nullptr, 1, 32 },
    { "全般", "フォルダを開くとき", K::Radio, "RadioFldExplorer|RadioFldDialog", "ファイルエクスプローラで開く(&H)|ファイルダイアログで開く(&P)", "AutoExplorer", "1|0" },
    { "全般", "文字コード", K::Check, "CheckLoadCv", "文書を開くときに文字コードを自動識別(&A)", "LoadToConv", nullptr },
    { "全般", "文字コード", K::Check, "CheckLoadCvUTF8", "UTF-8Nも自動識別(&U)", "LoadToConvUTF", nullptr },
    { "全般", "保存と読み込み", K::Check, "CheckAutoExt", "保存/読み込み時に拡張子を自動で付加(&V)", "AutoExtAdd", nullptr },
    { "全般", "保存と読み込み", K::EditCombo, "ComboAutoExt", nullptr, "AutoExtStr", "htm|html|shtml|php|asp|cgi|pl|txt" },
    { "全般", "保存と読み込み", K::Check, "CheckExtraWrap", "エクストラ バーのツール バーを改行して表示(&W)", "ExtraWrap", nullptr },
    { "全般", "保存と読み込み", K::Check, "CheckPrevAutoSave", "ブラウザでプレビュー時に自動保存(&S)", "PrevAutoSave", nullptr },
    { "全般", "新規作成時", K::Radio, "RadioNewActionNone|RadioNewActionBone|RadioNewActionSelTemp|RadioNewActionTemplate",
      "なし(&N)|HTMLの骨組みを作成(&B)|テンプレートを選択(&T)|テンプレートを開く(&E)", "NewAction", "0|1|2|3" },
    { "全般", "新規作成時", K::Path, "EditNewActionTemplate", nullptr, "NewActionTmp", "template" },
    { "全般", "新規作成時", K::Check, "CheckNewSaveAs", "新規作成時に名前を付けて保存(&V)", "NewSaveAs", nullptr },
    { "全般", "スタイル シート", K::Check, "CheckAutoCSS", "スタイル シートのクラスとIDを自動的に取得(&C)", "AutoCSS", nullptr },
    // 読み込みと保存
    { "読み込みと保存", "ファイル選択ウインドウ", K::Check, "CheckDlgFilter", "ファイル選択ウインドウにユーザー定義フィルタを追加(&F)", "DlgFilterUse", nullptr },
    { "読み込みと保存", "ファイル選択ウインドウ", K::Edit, "EditDlgFilter", "フィルタ:", "DlgFilter", "hint-list" },
    { "読み込みと保存", "最初に開くフォルダ", K::Radio, "RadioDlgFolder|RadioDlgPrev", "特定のフォルダ(&U)|指定しない(&R)", "DlgDefault", "1|0" },
    { "読み込みと保存", "最初に開くフォルダ", K::Path, "EditDlgFolder", "フォルダ:", "DlgFolder", "folder" },
    { "読み込みと保存", "文字コード", K::Combo, "ComboCharConvNew", "新規作成時:", "ConvKind", "ShiftJIS|JIS|EUC|UTF-8|UTF-8N|Unicode" },
    { "読み込みと保存", "文字コード", K::Combo, "ComboCharConvLoad", "読み込み時:", "ConvKindLoad", "元のコード|ShiftJIS|JIS|EUC|UTF-8|UTF-8N|Unicode" },
    { "読み込みと保存", "改行コード", K::Combo, "ComboRetConvNew", "新規作成時:", "ConvRetKind", "CRLF|CR|LF" },
    { "読み込みと保存", "改行コード", K::Combo, "ComboRetConvLoad", "読み込み時:", "ConvRetKindLoad", "元のコード|CRLF|CR|LF" },
    { "読み込みと保存", nullptr, K::Check, "CheckDlgNewStyle", "Vista 以降で新しいスタイルのファイル選択ウインドウを使う(&N)", "DlgNewStyle", nullptr },
    // HTML リファレンス
    { "HTML リファレンス", "ブラウザ", K::Combo, "ComboRefferenceBrowser", "使用するブラウザ:", "RefwebBrowser", "browsers" },
    { "HTML リファレンス", "参照先", K::Radio, "RadioRefferenceLocal|RadioRefferenceWeb|RadioRefferenceNouse",
      "ローカルディスクから参照(&D)|Webから参照(&W)|使用しない(&N)", "RefwebUse", "0|1|2" },
    { "HTML リファレンス", "参照先", K::Path, "EditRefferenceFolder", "フォルダ:", "RefwebFolder", "folder" },
    { "HTML リファレンス", "参照先", K::EditCombo, "ComboRefferenceURL", "URL:", "RefwebURL", "refweb" },
    // 画面のデザイン
    { "画面のデザイン", "スタイル", K::Combo, "ComboStyleToolbar", "ツール バー:", "StyleToolbar",
      "スタンダード タイプ|Office 2000 タイプ|Office XP タイプ|Office 2003 タイプ|Office 2007 タイプ|ストライプ タイプ|アルミニウム タイプ" },
    { "画面のデザイン", "スタイル", K::Combo, "ComboStyleMenu", "メニュー:", "StyleMenu", "オート|フラット|クラシック" },
    { "画面のデザイン", "タブ", K::Check, "CheckTabIcon", "タブにアイコンを表示(&I)", "TabIcon", nullptr },
    { "画面のデザイン", "タブ", K::Combo, "ComboTabDesign", "デザイン:", "TabDesign", "タブ|ボタン|フラットボタン" },
    { "画面のデザイン", "タブ", K::Combo, "ComboTabPos", "位置:", "TabPos", "上|下|左|右" },
    { "画面のデザイン", "タブ", K::Check, "CheckTabWrap", "タブを複数行で表示(&U)", "TabWrap", nullptr },
    { "画面のデザイン", "タブ", K::Check, "CheckTabExt", "ファイル名に拡張子をつける(&E)", "TabExt", nullptr },
    { "画面のデザイン", "エクストラ バー", K::Combo, "ComboExtraTabPos", "タブの位置:", "ExtraTabPos", "上|下" },
    { "画面のデザイン", "タグ パレット", K::Combo, "ComboTagPalTabPos", "タブの位置:", "TagPalTabPos", "上|下" },
    // 起動
    { "起動", nullptr, K::Check, "CheckBootSprash", "起動時にスプラッシュ ウインドウを表示(&S)", "BootSprash", nullptr },
    { "起動", "起動時の動作", K::BootAction, "RadioBootOpenNew|RadioBootOpenHist|RadioBootOpenBefore|EditBootHistCnt",
      "新規作成(&N)|履歴からファイルを開く(&H)|前回終了時の編集ファイルを開く(&B)", "BootAction", nullptr, 1, 32 },
    // タグ
    { "タグ", nullptr, K::TreeGroup, "HTML", "基本設定", nullptr, nullptr },
    { "タグ", nullptr, K::TreeBox, "HTML\\AutoLower", "参照するファイル名を小文字に変換", "AutoLower", nullptr },
    { "タグ", nullptr, K::TreeBox, "HTML\\SotaiPath", "ファイル名参照時に相対パスを取得", "AutoRelative", nullptr },
    { "タグ", nullptr, K::TreeBox, "HTML\\GuideHint", "タグの挿入ダイアログで属性ヒントを有効", "GuideHint", nullptr },
    { "タグ", nullptr, K::TreeBox, "HTML\\PictureDialog", "画像ファイル選択ウインドウで画像のプレビューを行う", "PictureDialog", nullptr },
    { "タグ", nullptr, K::TreeBox, "HTML\\ColorName", "主要16色は色コードに色名を使用", "ColorName", nullptr },
    { "タグ", nullptr, K::TreeBox, "HTML\\MetaConv", "タグの挿入/再編集時にメタ文字(&amp;など)を自動で変換", "AutoMeta", nullptr },
    { "タグ", nullptr, K::TreeBox, "HTML\\SingleQuote", "属性名を囲むのにシングルクォート ( ' ) を使用", "SingleQuote", nullptr },
    { "タグ", nullptr, K::TreeGroup, "Tag", "タグごとの設定", nullptr, nullptr },
    { "タグ", nullptr, K::TreeGroup, "Tag\\Ret", "タグの挿入時に改行を付加", nullptr, nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\Ret\\BR", "<BR> (改行)", "RetBR", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\Ret\\P", "<P> (段落)", "RetP", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\Ret\\PD", "<P></P> (一段落)", "RetPD", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\Ret\\LI", "<LI> (箇条書き)", "RetLI", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\Ret\\DT", "<DT><DD> (箇条書き)", "RetDT", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\Ret\\OPTION", "<OPTION> (リストボックス項目)", "RetOPTION", nullptr },
    { "タグ", nullptr, K::TreeGroup, "Tag\\End", "タグの挿入時に終端のタグ </xxx> を付加", nullptr, nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\End\\LI", "<LI> (箇条書き)", "EndLI", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\End\\DT", "<DT><DD> (箇条書き)", "EndDT", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\End\\OPTION", "<OPTION> (リストボックス項目)", "EndOPTION", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\ScriptLang", "<SCRIPT> タグで LANGUAGE 属性を常に考慮する", "ScriptLang", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\BodyColor", "<BODY> タグで、ページの配色を常に指定する", "BodyColor", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\BodyGene", "HTML の骨組みで、GENERATOR を常に指定する", "BodyGene", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\InsDate", "<INS> タグに、現在日時を付加する", "InsDate", nullptr },
    { "タグ", nullptr, K::TreeBox, "Tag\\DelDate", "<DEL> タグに、現在日時を付加する", "DelDate", nullptr },
    { "タグ", nullptr, K::TreeGroup, "XHTML", "XHTMLの設定", nullptr, nullptr },
    { "タグ", nullptr, K::TreeBox, "XHTML\\DefaultXHTML", "新規作成・開いたときは常にXHTMLモードに設定", "DefaultXHTML", nullptr },
    { "タグ", nullptr, K::TreeBox, "XHTML\\AutoXHTML", "文書を開くときにXML宣言を自動判別してモードを設定", "AutoXHTML", nullptr },
    // タグの形式
    { "タグの形式", "日付の形式", K::EditCombo, "ComboDate1", "(&1)", "DateFormat1", kDateItems },
    { "タグの形式", "日付の形式", K::EditCombo, "ComboDate2", "(&2)", "DateFormat2", kDateItems },
    { "タグの形式", "日付の形式", K::EditCombo, "ComboDate3", "(&3)", "DateFormat3", kDateItems },
    { "タグの形式", "日付の形式", K::EditCombo, "ComboDate4", "(&4)", "DateFormat4", kDateItems },
    { "タグの形式", "大文字/小文字", K::Combo, "ComboBoxTagName", "要素名(&T)", "TagCase1", kCaseItems },
    { "タグの形式", "大文字/小文字", K::Combo, "ComboBoxTagOption", "属性(&P)", "TagCase2", kCaseItems },
    { "タグの形式", "大文字/小文字", K::Combo, "ComboBoxTagValue", "属性値(&V)", "TagCase3", kCaseItems },
    { "タグの形式", "インデント", K::Combo, "ComboTagIndentStr", "使用する文字(&I)", "TagIndent", "なし|タブ|スペース" },
    { "タグの形式", "インデント", K::Dial, "DialtagIndentCnt", "文字数(&C)", "TagIndentCnt", nullptr, 1, 99 },
    { "タグの形式", "インデント", K::Check, "CheckTagAIndent", "タグ挿入時にオートインデント(&I)", "TagAIndent", nullptr },
    { "タグの形式", "インデント", K::Check, "CheckTagAIndentTab", "オート インデントにタブを使用(&U)", "TagAITab", nullptr },
    // タグの編集
    { "タグの編集", "HTMLモードでダブルクリックしたとき", K::Radio, "RadioTagDblClkWord|RadioTagDblClkTag|RadioTagDblClkModify|RadioTagDblClkBlock",
      "単語を選択する(&W)|タグ全体を選択する(&G)|タグの再編集を行う(&M)|ブロック セレクトを行う(&B)", "TagDoubleClk", "0|1|2|3" },
    { "タグの編集", "タグ挿入後のカーソル状態", K::Radio, "RadioTagBack|RadioTagAll|RadioTagKeep",
      "挿入前の選択状態を保持(&K)|挿入したタグ全体を選択(&A)|挿入したタグの後ろへ移動(&B)", "TagCursor", "0|1|2" },
    // タグの入力補完
    { "タグの入力補完", nullptr, K::Check, "CheckAutoCompEnable", "入力補完機能を有効(&E)", "TagAutoComp", nullptr },
    { "タグの入力補完", nullptr, K::Check, "CheckAutoClose", "タグを自動で閉じる(&L)", "TagAutoClose", nullptr },
    // ファイル エクスプローラ
    { "ファイル エクスプローラ", "ファイル", K::Check, "CheckExViewer", "画像ファイルダブルクリック時はイメージ ビューアで開く(&V)", "AutoViewer", nullptr },
    { "ファイル エクスプローラ", "ファイル", K::Check, "CheckExFilter", "ユーザー定義フィルタを追加する(&F)", "ExpFilterUse", nullptr },
    { "ファイル エクスプローラ", "ファイル", K::Edit, "EditExFilter", "フィルタ:", "ExpFilter", "hint-list" },
    { "ファイル エクスプローラ", "最初に開くフォルダ", K::Radio, "RadioExFolder|RadioExPrev", "特定のフォルダを開く(&U)|前回開いていたフォルダを開く(&R)", "ExpDefault", "1|0" },
    { "ファイル エクスプローラ", "最初に開くフォルダ", K::Path, "EditExFolder", "フォルダ:", "ExpFolder", "folder" },
    { "ファイル エクスプローラ", "メニュー", K::Check, "CheckMenuDelete", "「ファイルの削除」を追加(&D)", "IncDelete", nullptr },
    { "ファイル エクスプローラ", "メニュー", K::Check, "CheckMenuApp", "「アプリケーションから開く」を追加(&L)", "IncAppOpen", nullptr },
    { "ファイル エクスプローラ", "メニュー", K::Check, "CheckMenuAppChk", "開く前に確認(&H)", "AppOpenChk", nullptr },
    { "ファイル エクスプローラ", "フォルダ", K::Radio, "RadioExFolderSingle|RadioExFolderDouble", "シングルクリックでフォルダを移動(&S)|ダブルクリックでフォルダを移動(&D)", "ExpFolderDbl", "0|1" },
    { "ファイル エクスプローラ", "フォルダ", K::Check, "CheckExFolderTop", "カレント フォルダを上部に表示(&C)", "ExpFolderTop", nullptr },
    // ファイルの種類
    { "ファイルの種類", nullptr, K::Check, "CheckOpenApp", "次の拡張子のファイルの選択時はアプリケーションから開く(&A)", "AutoExtOpen", nullptr },
    { "ファイルの種類", nullptr, K::Edit, "EditOpenApp", "拡張子:", "AutoExt", "hint-list" },
    { "ファイルの種類", nullptr, K::Check, "CheckOpenAppChk", "これらのファイルを開く前に確認(&C)", "AutoExtChk", nullptr },
    { "ファイルの種類", nullptr, K::Check, "CheckIgnore", "次の拡張子のファイルは無視(&I)", "IgnoreExtOpen", nullptr },
    { "ファイルの種類", nullptr, K::Edit, "EditIgnore", "拡張子:", "IgnoreExt", "hint-list" },
    // 外部ツール
    { "外部ツール", "外部ツールAの設定", K::Edit, "EditExtToolName1", "名前:", "ExtToolName1", nullptr },
    { "外部ツール", "外部ツールAの設定", K::Path, "EditExtToolPath1", "場所:", "ExtToolPath1", "program" },
    { "外部ツール", "外部ツールAの設定", K::Edit, "EditExtToolOpt1", "オプション:", "ExtToolOpt1", "hint-arg" },
    { "外部ツール", "外部ツールBの設定", K::Edit, "EditExtToolName2", "名前:", "ExtToolName2", nullptr },
    { "外部ツール", "外部ツールBの設定", K::Path, "EditExtToolPath2", "場所:", "ExtToolPath2", "program" },
    { "外部ツール", "外部ツールBの設定", K::Edit, "EditExtToolOpt2", "オプション:", "ExtToolOpt2", "hint-arg" },
    { "外部ツール", "外部ツールCの設定", K::Edit, "EditExtToolName3", "名前:", "ExtToolName3", nullptr },
    { "外部ツール", "外部ツールCの設定", K::Path, "EditExtToolPath3", "場所:", "ExtToolPath3", "program" },
    { "外部ツール", "外部ツールCの設定", K::Edit, "EditExtToolOpt3", "オプション:", "ExtToolOpt3", "hint-arg" },
};

// "Parent|Child" hangs a page under the top-level page before it, so a child must follow its
// parent. The last part is the caption; it must equal the page column of the table and be unique,
// because pages are picked by caption.
const QStringList kPages = {
    QStringLiteral("全般"), QStringLiteral("読み込みと保存"), QStringLiteral("HTML リファレンス"),
    QStringLiteral("画面のデザイン"), QStringLiteral("起動"), QStringLiteral("タグ"),
    QStringLiteral("タグ|タグの形式"), QStringLiteral("タグ|タグの編集"), QStringLiteral("タグ|タグの入力補完"),
    QStringLiteral("ファイル エクスプローラ"), QStringLiteral("ファイル エクスプローラ|ファイルの種類"),
    QStringLiteral("外部ツール"), QStringLiteral("ブラウザ"),
};

// A null text gives an empty list, so rows without captions or items need no test of their own
// before splitting.
QStringList split(const char* text)
{
    return text ? QString::fromUtf8(text).split(u'|') : QStringList();
}

// The literals hold Japanese text in UTF-8, which QLatin1String would garble; that class serves
// here for the plain object names and markers.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The radio button of a group that shows v: the one of that value, else the last.
int radioIndexOf(const QStringList& values, int v)
{
    // Values are compared as text: with "1|0" the value 1 gives button 0 and the value 0 gives
    // button 1. A stored 7 is not in the list and selects the last button, so one button is chosen
    // in any case.
    const int i = values.indexOf(QString::number(v));
    return i < 0 ? int(values.size()) - 1 : i;
}

// Null when no option field has this key; showRow and readRow then pass over the row.
const TLumoOptionField* fieldOf(const char* key)
{
    for (const TLumoOptionField& f : LumoOptionFields())
        if (f.key == QLatin1String(key))
            return &f;
    return nullptr;
}

// Browsers are numbered from 1, so entry 0 only fills the gap and the number can be used as the
// index.
const char* const kBrowserLetters[] = { "", "A", "B", "C", "D" };

// The image of each browser icon choice in the main image list.
const int kBrowserIconImages[15] = { 237, 108, 109, 252, 249, 234, 253, 251, 250, 233, 106, 107, 232, 235, 236 };

// The browsers the "簡単設定(&E)" menu fills in. A program stands where
// that browser's command is installed here; the DDE kind is stored as it
// stands (it is not read from the DDE combo's captions).
struct BrowserPreset {
    // Shown in the menu, with its shortcut key; the plain name below is what goes into the
    // browser's name box.
    const char* caption;
    const char* name;
    const char* program;
    // Goes into the option box as it stands, where "%1" marks the place of the file name.
    const char* options;
    // An index into the entries of ComboBrowseDDE, from 0 to 3.
    int dde;
    // A choice in the icon combo, not an image number: Firefox has 4, which kBrowserIconImages
    // turns into image 249.
    int icon;
};
// The position of a preset matters beyond the menu order: BrowserClickQuick picks the conversion
// checks by index, and the menu draws its separator before index 5. Inserting or moving an entry
// means adjusting both.
const BrowserPreset kBrowserPresets[] = {
    { "Internet Explorer(&I)", "Internet Explorer", "/usr/bin/iexplore", "\"%1\"", 1, 3 },
    { "Mozilla Firefox(&F)", "Mozilla Firefox", "/usr/bin/firefox", "\"%1\"", 2, 4 },
    { "Opera(&O)", "Opera", "/usr/bin/opera", "-url \"%1\"", 1, 5 },
    { "Safari(&S)", "Safari", "/usr/bin/safari", "-url \"%1\"", 0, 7 },
    { "Seamonkey(&M)", "Seamonkey", "/usr/bin/seamonkey", "-url \"%1\"", 3, 8 },
    { "Mozilla Suite(&U)", "Mozilla Suite", "/usr/bin/mozilla", "\"%1\"", 2, 9 },
    { "Netscape Navigator 4(&N)", "Netscape Navigator 4", "/usr/bin/netscape", "\"%1\"", 1, 14 },
    { "Netscape 6(&6)", "Netscape 6", "/usr/bin/netscp6", "-url \"%1\"", 3, 11 },
    { "Netscape 7(&7)", "Netscape 7", "/usr/bin/netscp", "-url \"%1\"", 0, 12 },
};
const int kBrowserPresetCount = int(std::size(kBrowserPresets));

} // namespace

// Turns an icon choice into an image number: 3 gives 252, while -1 or 15 gives -1. browserIcon
// answers a -1 with an empty icon.
int BrowserIconImage(int choice)
{
    return choice >= 0 && choice < 15 ? kBrowserIconImages[choice] : -1;
}

// The list is built when the program starts, so a static initialiser in another source file must
// not rely on it being filled yet.
const QList<TOptionBinding>& OptionBindings()
{
    return kBindings;
}

const QStringList& OptionPages()
{
    return kPages;
}

// ------------------------------------------------------------------ dialog

TFormOption::TFormOption(TFormVandrelMain& form) : QDialog(&form), m_form(form)
{
    setObjectName(QStringLiteral("FormOption"));
    setWindowTitle(QStringLiteral("動作環境 オプション"));
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    TreeViewCategory = new QTreeWidget(this);
    TreeViewCategory->setObjectName(QStringLiteral("TreeViewCategory"));
    TreeViewCategory->setHeaderHidden(true);
    TreeViewCategory->setFixedWidth(170);
    body->addWidget(TreeViewCategory);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    LabelTitle = new QLabel(this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    QFont bold = LabelTitle->font();
    bold.setBold(true);
    LabelTitle->setFont(bold);
    LabelTitle->setFrameShape(QFrame::StyledPanel);
    right->addWidget(LabelTitle);
    m_stack = new QStackedWidget(this);
    right->addWidget(m_stack, 1);

    // The most recent top-level item; entries with a bar become its children. "タグ|タグの形式" is thus
    // captioned タグの形式 and placed under タグ.
    QTreeWidgetItem* parentItem = nullptr;
    for (const QString& entry : kPages) {
        const QString caption = entry.section(u'|', -1);
        auto* item = new QTreeWidgetItem(QStringList(caption));
        if (entry.contains(u'|') && parentItem)
            parentItem->addChild(item);
        else {
            TreeViewCategory->addTopLevelItem(item);
            parentItem = item;
        }
        QWidget* page = caption == QStringLiteral("ブラウザ") ? buildBrowserPage() : buildPage(caption);
        // The caption is stored on whatever widget the builder returned, which may be the scroll
        // area around the page; ShowPage compares against this property.
        page->setProperty("caption", caption);
        m_pages << page;
        m_stack->addWidget(page);
    }
    TreeViewCategory->expandAll();
    connect(TreeViewCategory, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            ShowPage(item->text(0));
    });
    // Selected after the connection is made, so that the change signal brings up the first page
    // and its title.
    TreeViewCategory->setCurrentItem(TreeViewCategory->topLevelItem(0));

    // The buttons close the dialog on a true result, so a failed save keeps it open with the
    // entries intact.
    outer->addLayout(CreateOptionButtons(*this, [this](bool save) { return ButtonOkClick(save); }));

    // The tag-case sample follows the three case combos.
    for (const char* name : { "ComboBoxTagName", "ComboBoxTagOption", "ComboBoxTagValue" })
        if (auto* combo = findChild<QComboBox*>(QLatin1String(name)))
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { tagNameChange(); });
    resize(740, 640);
}

TFormOption::~TFormOption() = default;

void TFormOption::ShowPage(const QString& text)
{
    // m_pages and the stack are filled side by side in the constructor, so an index in one is
    // valid in the other. A text that matches no page changes nothing.
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->property("caption").toString() == text) {
            m_stack->setCurrentIndex(i);
            LabelTitle->setText(text);
        }
}

QWidget* TFormOption::buildPage(const QString& page)
{
    // The page has no parent yet: the dialog's own findChild cannot see these controls until the
    // constructor puts the page into the stack. Lookups during building therefore go through w.
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    QGroupBox* group = nullptr;
    QString groupCaption;
    // The whole table is walked for each page and rows of other pages are skipped. The open group
    // box is carried from row to row until the group caption changes or a row has none.
    for (const TOptionBinding& row : kBindings) {
        if (U(row.page) != page)
            continue;
        if (row.kind == K::TreeGroup || row.kind == K::TreeBox) {
            // The first tree row creates the tree; the following ones add their nodes to it.
            if (!TreeViewTag) {
                TreeViewTag = new TCPCConfigTreeView(w);
                TreeViewTag->setObjectName(QStringLiteral("TreeViewTag"));
                TreeViewTag->setIndentation(19);
                TreeViewTag->setRootIsDecorated(false);
                layout->addWidget(TreeViewTag, 1);
            }
            const QString path = U(row.name);
            // "Tag\\Ret\\BR" is cut at its last separator into the parent path Tag\Ret and the key
            // BR. A path without a separator gives -1: there is no parent, and mid(0) keeps the
            // whole name as the key. The parent is looked up among nodes already added, hence the
            // order of the table rows.
            const int cut = path.lastIndexOf(u'\\');
            TCPCTreeNode* parent = cut < 0 ? nullptr : TreeViewTag->FindNodeByPath(path.left(cut));
            const QString key = path.mid(cut + 1);
            if (row.kind == K::TreeGroup)
                TreeViewTag->AddGroupNode(parent, U(row.caption), key);
            else
                TreeViewTag->AddCheckBoxNode(parent, U(row.caption), key);
            TreeViewTag->expandAll();
            continue;
        }
        const QString gc = row.group ? U(row.group) : QString();
        // A row without a group also closes the current box, so the same caption further down
        // would start a fresh one.
        if (gc.isEmpty()) {
            group = nullptr;
        } else if (!group || gc != groupCaption) {
            group = new QGroupBox(gc, w);
            // Close-set groups, so that the longest page fits the dialog.
            auto* inner = new QVBoxLayout(group);
            inner->setContentsMargins(9, 4, 9, 6);
            inner->setSpacing(4);
            layout->addWidget(group);
            groupCaption = gc;
        }
        QWidget* parent = group ? static_cast<QWidget*>(group) : w;
        bindRow(row, parent, static_cast<QBoxLayout*>(parent == w ? layout : group->layout()));
    }
    if (page == QStringLiteral("全般")) {
        // This button has no row in the table because it stores no option: once confirmed, it acts
        // immediately, and cancelling the dialog does not bring the history back.
        auto* del = new QPushButton(QStringLiteral("履歴をすべて削除(&D)"), w);
        del->setObjectName(QStringLiteral("ButtonHistDel"));
        connect(del, &QPushButton::clicked, this, [this] { clearHistory(); });
        // The button stands on the line of the history count.
        if (auto* count = w->findChild<TDialEdit*>(QStringLiteral("EditHistCount")))
            for (QBoxLayout* line : w->findChildren<QBoxLayout*>())
                if (line->indexOf(count) >= 0)
                    line->addWidget(del);
    }
    if (page == QStringLiteral("タグの形式")) {
        auto* sample = new QLabel(w);
        sample->setObjectName(QStringLiteral("PanelTagCase"));
        sample->setFrameShape(QFrame::Panel);
        sample->setFrameShadow(QFrame::Sunken);
        sample->setAlignment(Qt::AlignCenter);
        // The groups stand at 0 (dates), 1 (letter case) and 2 (indent), so index 2 puts the
        // sample directly below the case combos it illustrates. A group added before them in the
        // table would shift this.
        layout->insertWidget(2, sample);
    }
    if (page == QStringLiteral("タグ"))
        return w;  // the tree fills the page
    // The stretch gathers the groups at the top. The scroll area takes ownership of the page and
    // becomes the widget that stands in the stack.
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(w);
    return scroll;
}

// Creates the control or controls of one row and gives them the object names by which showRow,
// readRow and EnableRefresh find them later. Values are not set here; FormShow does that.
void TFormOption::bindRow(const TOptionBinding& row, QWidget* parent, QBoxLayout* into)
{
    const QStringList names = split(row.name);
    const QStringList captions = split(row.caption);
    // Puts a control on a line with its label and an optional button. A check box carries its
    // caption itself, so it gets no label, and a control with neither caption nor button goes
    // straight into the layout.
    auto labelled = [&](QWidget* control, QWidget* after = nullptr) {
        if ((row.caption && row.kind != K::Check) || after) {
            auto* line = new QHBoxLayout;
            if (row.caption) {
                auto* label = new QLabel(U(row.caption), parent);
                // EnableRefresh depends on this name to grey the label with its control:
                // EditDlgFilter gets LabelEditDlgFilter.
                label->setObjectName(QStringLiteral("Label") + names[0]);
                label->setBuddy(control);
                line->addWidget(label);
            }
            line->addWidget(control, 1);
            if (after)
                line->addWidget(after);
            into->addLayout(line);
        } else {
            into->addWidget(control);
        }
    };
    const QString extra = row.items ? U(row.items) : QString();
    auto hinted = [&](QWidget* control) {
        if (extra == QLatin1String("hint-list"))
            control->setToolTip(U(kHintList));
        else if (extra == QLatin1String("hint-arg"))
            control->setToolTip(U(kHintArg));
    };
    switch (row.kind) {
    case K::Check: {
        auto* c = new QCheckBox(U(row.caption), parent);
        c->setObjectName(names[0]);
        // The state of dependent controls follows each click. The signal also fires while showRow
        // fills the dialog, which is harmless because EnableRefresh works from the current states
        // alone.
        connect(c, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
        into->addWidget(c);
        break;
    }
    case K::Radio:
    case K::BootAction: {
        // The group makes the row's buttons exclusive among themselves. Without it Qt would join
        // the radio buttons that share a parent, and two rows in one box would switch each other
        // off.
        auto* g = new QButtonGroup(parent);
        // The choices stand two by two, so that a page's groups fit the dialog.
        QGridLayout* grid = nullptr;
        if (row.kind == K::Radio) {
            grid = new QGridLayout;
            into->addLayout(grid);
        }
        // The loop runs over the captions, not the names: a BootAction row has a fourth name,
        // which belongs to the dial and not to a button.
        for (int i = 0; i < captions.size(); ++i) {
            auto* r = new QRadioButton(captions[i], parent);
            r->setObjectName(names[i]);
            g->addButton(r, i);
            connect(r, &QRadioButton::toggled, this, [this] { EnableRefresh(); });
            if (grid) {
                // Two to a row: the button with index 3 lands in row 1, column 1.
                grid->addWidget(r, i / 2, i % 2);
            } else if (i == 1) {
                // The second start-up choice, opening files from the history, carries the dial for
                // how many to open on its own line.
                auto* line = new QHBoxLayout;
                line->addWidget(r);
                auto* dial = new TDialEdit(parent);
                dial->setObjectName(names[3]);
                dial->SetMinValue(row.min);
                dial->SetMaxValue(row.max);
                line->addWidget(dial);
                line->addStretch(1);
                into->addLayout(line);
            } else {
                into->addWidget(r);
            }
        }
        break;
    }
    case K::Combo:
    case K::EditCombo: {
        auto* c = new QComboBox(parent);
        c->setObjectName(names[0]);
        // The two kinds differ in what is stored: a plain combo gives its index, an editable one
        // its text, which need not be among the entries.
        c->setEditable(row.kind == K::EditCombo);
        if (extra == QLatin1String("browsers")) {
            // The default browser is entry 0 and the four configurable ones follow, so the stored
            // index is also the browser's number. A browser without a name is listed under its
            // letter.
            c->addItem(QStringLiteral("標準のブラウザ"));
            for (int n = 1; n <= 4; ++n)
                c->addItem(LumoOption.BrowserName[n].isEmpty() ? QStringLiteral("ブラウザ") + U(kBrowserLetters[n])
                                                               : LumoOption.BrowserName[n]);
        } else if (extra == QLatin1String("refweb")) {
            c->addItem(DefaultRefwebURL);
        } else {
            c->addItems(extra.split(u'|'));
        }
        // Connected after the entries are added, so that filling the combo does not call the
        // handler.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { EnableRefresh(); });
        if (QByteArray(row.name).startsWith("ComboDate")) {
            // The "…" button beside each date combo builds its format in the date-format dialog.
            auto* ref = new QToolButton(parent);
            // The prefix has 9 characters, so "ComboDate3" leaves "3" and the tag becomes 2. The
            // button is named with the 1-based number again, and the handler adds the 1 back to
            // find its combo.
            const int tag = QByteArray(row.name).mid(9).toInt() - 1;
            ref->setObjectName(QStringLiteral("SpeedButtonDateRef%1").arg(tag + 1));
            ref->setText(QStringLiteral("…"));
            connect(ref, &QToolButton::clicked, this, [this, tag] { SpeedButtonDateRefClick(tag); });
            labelled(c, ref);
        } else {
            labelled(c);
        }
        break;
    }
    case K::Edit: {
        auto* e = new QLineEdit(parent);
        e->setObjectName(names[0]);
        hinted(e);
        labelled(e);
        break;
    }
    case K::Path: {
        auto* e = new TEllipsisEdit(parent);
        e->setObjectName(names[0]);
        // The lambda runs long after this function has returned, so the box pointer and the marker
        // are captured by value.
        connect(e, &TEllipsisEdit::OnEllipsisClick, this, [this, e, extra] {
            if (extra == QLatin1String("folder")) {
                TFormFolderDialog dialog(this);
                // The dialog starts in the entered folder only when that exists; a cancelled
                // dialog leaves the text as it was.
                if (QFileInfo(e->text()).isDir())
                    dialog.SetFolder(e->text());
                if (dialog.exec() == QDialog::Accepted)
                    e->setText(dialog.Folder());
                return;
            }
            // Folders are dealt with above. Of the remaining markers, "template" goes to the main
            // window's text dialog, and "program" to the dialog that offers all files.
            if (extra == QLatin1String("template"))
                getTemplatePath(*e);
            else
                getExePath(*e);
        });
        labelled(e);
        break;
    }
    case K::Dial: {
        auto* d = new TDialEdit(parent);
        d->setObjectName(names[0]);
        d->SetMinValue(row.min);
        d->SetMaxValue(row.max);
        d->setMaximumWidth(80);
        labelled(d);
        break;
    }
    // Tree rows are turned into nodes by buildPage and do not reach this function; the cases
    // complete the switch.
    case K::TreeGroup:
    case K::TreeBox:
        break;
    }
}

// Puts one option into its control. The kind of a row has to fit the type of its field: std::get
// throws when, for instance, a Check row names a number. The controls are used without a null
// test, so each row that has a field must have been built before.
void TFormOption::showRow(const TOptionBinding& row, const TLumoOption& o)
{
    const TLumoOptionField* f = fieldOf(row.key);
    if (!f)
        return;
    const TLumoOptionField::Value v = f->get(o);
    const QStringList names = split(row.name);
    switch (row.kind) {
    case K::Check:
        findChild<QCheckBox*>(names[0])->setChecked(std::get<bool>(v));
        break;
    case K::Radio: {
        // A radio row may stand for a bool or a number. A bool is taken as 1 or 0 and then looked
        // up among the row's values like a number.
        const int value = std::holds_alternative<bool>(v) ? int(std::get<bool>(v)) : std::get<int>(v);
        findChild<QRadioButton*>(names[radioIndexOf(split(row.items), value)])->setChecked(true);
        break;
    }
    case K::BootAction: {
        const int value = std::get<int>(v);
        // One number holds both choice and count: 0 is a new document, a negative value reopens
        // the last files, and a positive one opens that many from the history. So 5 selects the
        // second button with 5 in the dial, and -1 selects the third with the dial at 1.
        const int i = value == 0 ? 0 : value < 0 ? 2 : 1;
        findChild<QRadioButton*>(names[i])->setChecked(true);
        findChild<TDialEdit*>(names[3])->SetValue(value > 0 ? value : 1);
        break;
    }
    case K::Combo: {
        auto* c = findChild<QComboBox*>(names[0]);
        // A stored index beyond the entries selects the last one and a negative index the first,
        // so the combo does not end up blank.
        c->setCurrentIndex(qBound(0, std::get<int>(v), c->count() - 1));
        break;
    }
    case K::EditCombo:
        findChild<QComboBox*>(names[0])->setEditText(std::get<QString>(v));
        break;
    case K::Edit:
    case K::Path:
        // TEllipsisEdit is a QLineEdit, so one lookup serves both kinds.
        findChild<QLineEdit*>(names[0])->setText(std::get<QString>(v));
        break;
    case K::Dial:
        findChild<TDialEdit*>(names[0])->SetValue(std::get<int>(v));
        break;
    case K::TreeBox:
        if (TCPCTreeNode* n = TreeViewTag->FindNodeByPath(names[0]))
            n->SetChecked(std::get<bool>(v));
        break;
    case K::TreeGroup:
        break;
    }
}

// The counterpart of showRow: takes the control's state into o. The two switches must be changed
// together, or a value would be shown in one form and stored in another.
void TFormOption::readRow(const TOptionBinding& row, TLumoOption& o) const
{
    const TLumoOptionField* f = fieldOf(row.key);
    if (!f)
        return;
    const QStringList names = split(row.name);
    // The field's present value tells which type it holds, so that a radio row writes back a bool
    // where a bool was read and a number otherwise.
    const bool isBool = std::holds_alternative<bool>(f->get(o));
    switch (row.kind) {
    case K::Check:
        f->set(o, findChild<QCheckBox*>(names[0])->isChecked());
        break;
    case K::Radio: {
        const QStringList values = split(row.items);
        // The buttons are exclusive, so at most one value is written. With none checked, the field
        // keeps what the copy of LumoOption already held.
        for (int i = 0; i < names.size(); ++i)
            if (findChild<QRadioButton*>(names[i])->isChecked()) {
                const int value = values[i].toInt();
                f->set(o, isBool ? TLumoOptionField::Value(value != 0) : TLumoOptionField::Value(value));
            }
        break;
    }
    case K::BootAction: {
        // The reverse of the split in showRow: the history button gives the dial's count, the
        // previous files give -1, and otherwise 0 remains for a new document.
        int value = 0;
        if (findChild<QRadioButton*>(names[1])->isChecked())
            value = findChild<TDialEdit*>(names[3])->IntValue();
        else if (findChild<QRadioButton*>(names[2])->isChecked())
            value = -1;
        f->set(o, value);
        break;
    }
    case K::Combo:
        f->set(o, findChild<QComboBox*>(names[0])->currentIndex());
        break;
    case K::EditCombo:
        f->set(o, findChild<QComboBox*>(names[0])->currentText());
        break;
    case K::Edit:
    case K::Path:
        f->set(o, findChild<QLineEdit*>(names[0])->text());
        break;
    case K::Dial:
        f->set(o, findChild<TDialEdit*>(names[0])->IntValue());
        break;
    case K::TreeBox:
        if (TCPCTreeNode* n = TreeViewTag->FindNodeByPath(names[0]))
            f->set(o, n->Checked());
        break;
    case K::TreeGroup:
        break;
    }
}

void TFormOption::showEvent(QShowEvent* event)
{
    // Filled on the first show only: hiding and showing the dialog again must not overwrite
    // entries that are not confirmed yet.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFormOption::FormShow()
{
    for (const TOptionBinding& row : kBindings)
        showRow(row, LumoOption);
    // The browser page works on its own copies, so its edits stay out of LumoOption until the
    // dialog is confirmed. They are taken before the list is filled, because browserLine and
    // browserIcon read them.
    for (int n = 1; n <= 4; ++n) {
        BrowserCopy& b = m_browsers[n];
        b.name = LumoOption.BrowserName[n];
        b.path = LumoOption.BrowserPath[n];
        b.options = LumoOption.BrowserOpt[n];
        b.dde = LumoOption.BrowserDDE[n];
        b.icon = LumoOption.BrowserIcon[n];
        for (int m = 1; m <= 3; ++m)
            b.conv[m] = LumoOption.BrowserConv[n][m];
    }
    ListBrowser->clear();
    for (int n = 1; n <= 4; ++n) {
        ListBrowser->addItem(browserLine(n));
        ListBrowser->item(n - 1)->setIcon(browserIcon(n));
    }
    // The four browsers are seen at once.
    ListBrowser->setFixedHeight(4 * ListBrowser->sizeHintForRow(0) + 2 * ListBrowser->frameWidth());
    // Called explicitly although the controls are connected: setting a control to the state it
    // already has sends no signal, and the dependent controls would keep their initial state. The
    // same holds for the letter-case sample below.
    EnableRefresh();
    tagNameChange();
    ListBrowser->setCurrentRow(0);
    // Selecting the row normally fills the boxes through its signal; the direct call makes sure of
    // it even if the current row did not change.
    listBrowserClick();
}

bool TFormOption::ButtonOkClick(bool save)
{
    // Starts from a copy, so that options without a control here keep their values, and a failed
    // save leaves the running settings untouched.
    TLumoOption o = LumoOption;
    for (const TOptionBinding& row : kBindings)
        readRow(row, o);
    for (int n = 1; n <= 4; ++n) {
        const BrowserCopy& b = m_browsers[n];
        o.BrowserName[n] = b.name;
        o.BrowserPath[n] = b.path;
        o.BrowserOpt[n] = b.options;
        o.BrowserDDE[n] = b.dde;
        o.BrowserIcon[n] = b.icon;
        for (int m = 1; m <= 3; ++m)
            o.BrowserConv[n][m] = b.conv[m];
    }
    // With save false the settings file is not written at all: the values are applied and last for
    // this run, unless something saves them later.
    if (save && !SaveOptions(o)) {
        // Nothing is applied from a record the settings file does not hold.
        MessageDlg(QStringLiteral("設定ファイルに書き込めませんでした。\n") + m_form.Ini().FileName(), mtError, mbOK, this);
        return false;
    }
    // The global must be replaced first, since ApplyOptionsToMainForm takes its values from it.
    LumoOption = o;
    ApplyOptionsToMainForm(m_form);
    return true;
}

// ------------------------------------------------------------- enabling

void TFormOption::EnableRefresh()
{
    // The common button base class lets a rule be steered by a check box or a radio button alike.
    // A name that is not found counts as off.
    auto on = [this](const char* name) {
        auto* b = findChild<QAbstractButton*>(QLatin1String(name));
        return b && b->isChecked();
    };
    // Names without a widget are passed over.
    auto enable = [this](std::initializer_list<const char*> names, bool state) {
        for (const char* name : names)
            if (auto* w = findChild<QWidget*>(QLatin1String(name)))
                w->setEnabled(state);
    };
    struct Rule {
        const char* steering;
        std::initializer_list<const char*> dependents;
    };
    // Each row makes its dependents follow one button. A control listed in two rows would simply
    // take the state of the later one, so a dependent should appear once. Labels are listed by the
    // name bindRow gives them.
    static const Rule rules[] = {
        { "CheckLoadCv", { "CheckLoadCvUTF8" } },
        { "CheckDlgFilter", { "EditDlgFilter", "LabelEditDlgFilter" } },
        { "CheckAutoExt", { "ComboAutoExt" } },
        { "RadioDlgFolder", { "EditDlgFolder", "LabelEditDlgFolder" } },
        { "RadioNewActionTemplate", { "EditNewActionTemplate" } },
        { "RadioBootOpenHist", { "EditBootHistCnt" } },
        { "RadioRefferenceLocal", { "EditRefferenceFolder", "LabelEditRefferenceFolder" } },
        { "RadioRefferenceWeb", { "ComboRefferenceURL", "LabelComboRefferenceURL" } },
        { "CheckTagAIndent", { "CheckTagAIndentTab" } },
        { "CheckAutoCompEnable", { "CheckAutoClose" } },
        { "CheckOpenApp", { "EditOpenApp", "LabelEditOpenApp", "CheckOpenAppChk" } },
        { "CheckIgnore", { "EditIgnore", "LabelEditIgnore" } },
        { "CheckMenuApp", { "CheckMenuAppChk" } },
        { "CheckExFilter", { "EditExFilter", "LabelEditExFilter" } },
        { "RadioExFolder", { "EditExFolder", "LabelEditExFolder" } },
    };
    // Disabling affects operation only: readRow still reads a greyed control, so its value is kept
    // and saved for when the steering button is switched on again.
    for (const Rule& r : rules)
        enable(r.dependents, on(r.steering));
    auto* design = findChild<QComboBox*>(QStringLiteral("ComboTabDesign"));
    auto* pos = findChild<QComboBox*>(QStringLiteral("ComboTabPos"));
    auto* wrap = findChild<QCheckBox*>(QStringLiteral("CheckTabWrap"));
    // The order counts. With a button design and the tabs at the left, the position goes to the
    // top first, and the side test then sees 0 and leaves wrapping free. Setting the combo or the
    // check calls this function again through their signals; that run finds the values already in
    // place and goes no further.
    if (design && pos && wrap) {
        // Only plain tabs stand at every side; buttons stay on top.
        if (design->currentIndex() != 0)
            pos->setCurrentIndex(0);
        pos->setEnabled(design->currentIndex() == 0);
        // Positions 0 and 1 are top and bottom. At the left or right, 2 and 3, wrapping is
        // switched on and locked.
        const bool topOrBottom = pos->currentIndex() <= 1;
        if (!topOrBottom)
            wrap->setChecked(true);
        wrap->setEnabled(topOrBottom);
    }
    // Entry 0 means no indent character, so a character count has no use.
    if (auto* indent = findChild<QComboBox*>(QStringLiteral("ComboTagIndentStr")))
        enable({ "DialtagIndentCnt" }, indent->currentIndex() != 0);
}

void TFormOption::tagNameChange()
{
    auto index = [this](const char* name) {
        auto* c = findChild<QComboBox*>(QLatin1String(name));
        return c ? c->currentIndex() : 0;
    };
    // Kind 0 returns the text as given, 1 in lower case, and anything else with just the first
    // letter capital. With the combos at 1, 2 and 0 the sample reads <tagname Option="VALUE">.
    auto cased = [](const QString& upper, int kind) {
        if (kind == 0)
            return upper;
        const QString lower = upper.toLower();
        return kind == 1 ? lower : lower.left(1).toUpper() + lower.mid(1);
    };
    const QString sample = QStringLiteral("<") + cased(QStringLiteral("TAGNAME"), index("ComboBoxTagName")) + QStringLiteral(" ")
                           + cased(QStringLiteral("OPTION"), index("ComboBoxTagOption")) + QStringLiteral("=\"")
                           + cased(QStringLiteral("VALUE"), index("ComboBoxTagValue")) + QStringLiteral("\">");
    if (auto* panel = findChild<QLabel*>(QStringLiteral("PanelTagCase")))
        panel->setText(sample);
}

void TFormOption::getExePath(QLineEdit& box)
{
    // Programs here carry no extension of their own: every file is offered.
    TCoolOpenDialog dialog(this);
    dialog.Filter = QStringLiteral("すべてのファイル (*.*)|*");
    dialog.PlaceBar = true;
    // An existing entry opens its own folder with the file preselected; an empty box leaves the
    // dialog's starting folder alone, since an empty path would resolve to the current directory.
    if (!box.text().isEmpty()) {
        const QFileInfo info(box.text());
        dialog.InitialDir = info.absolutePath();
        dialog.FileName = info.fileName();
    }
    if (dialog.Execute())
        box.setText(dialog.FileName);
}

void TFormOption::getTemplatePath(QLineEdit& box)
{
    const QString folder = m_form.TemplateFolder();
    // Creates the template folder, with any missing parents, so that the dialog has a place to
    // start in. An existing folder is no error.
    QDir().mkpath(folder);
    // The main window's shared dialog, not a local one: the folder, name and filter are set on an
    // object that is also used outside this function.
    TCoolOpenDialog* dialog = m_form.TextOpenDialog;
    dialog->InitialDir = folder;
    dialog->FileName.clear();
    dialog->FilterIndex = 7;  // the template files
    if (dialog->Execute())
        box.setText(dialog->FileName);
}

void TFormOption::SpeedButtonDateRefClick(int tag)
{
    if (tag < 0 || tag > 3)
        return;
    // The entries offered come from the first date combo, as the four share one list, while the
    // text to edit comes from the combo whose button was clicked. The chosen format goes back to
    // that combo alone, and only on acceptance.
    auto* first = findChild<QComboBox*>(QStringLiteral("ComboDate1"));
    auto* chosen = findChild<QComboBox*>(QStringLiteral("ComboDate%1").arg(tag + 1));
    TFormSetDateFormat dialog(this);
    for (int i = 0; i < first->count(); ++i)
        dialog.ComboFormat->addItem(first->itemText(i));
    dialog.ComboFormat->setEditText(chosen->currentText());
    if (dialog.exec() == QDialog::Accepted)
        chosen->setEditText(dialog.ComboFormat->currentText());
}

void TFormOption::clearHistory()
{
    sys::Beep();
    if (MessageDlg(QStringLiteral("ファイルの履歴を削除します。よろしいですか?"), mtConfirmation, mbOKCancel, this) != mrOk)
        return;
    TMemIniFile& misc = m_form.MiscIni();
    // The stored history and the list in memory are both cleared, and the file is written straight
    // away. The menu is rebuilt last because it shows the list.
    misc.EraseSection(QStringLiteral("History"));
    misc.UpdateFile();
    m_form.MRUList.clear();
    m_form.RebuildRecentMenu();
}

// ---------------------------------------------------------------- browsers

QString TFormOption::browserLine(int n) const
{
    // Built from the dialog's copy, so a name being typed appears in the list at once. Browser 2
    // named Opera reads "B: Opera".
    return U(kBrowserLetters[n]) + QStringLiteral(": ") + m_browsers[n].name;
}

QWidget* TFormOption::buildBrowserPage()
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(new QLabel(QStringLiteral("設定するブラウザ"), w));
    ListBrowser = new QListWidget(w);
    ListBrowser->setObjectName(QStringLiteral("ListBrowser"));
    ListBrowser->setIconSize(QSize(16, 16));
    layout->addWidget(ListBrowser);
    auto* form = new QGridLayout;
    layout->addLayout(form);
    // The lambda works on this function's local grid and page, so it may be used only while the
    // page is being built.
    auto addLine = [&](int row, const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, w);
        label->setBuddy(control);
        form->addWidget(label, row, 0);
        form->addWidget(control, row, 1);
    };
    auto* name = new QLineEdit(w);
    name->setObjectName(QStringLiteral("EditBrowseName"));
    addLine(0, QStringLiteral("名前(&N)"), name);
    auto* path = new TEllipsisEdit(w);
    path->setObjectName(QStringLiteral("EditBrowsePath"));
    addLine(1, QStringLiteral("場所(&L)"), path);
    connect(path, &TEllipsisEdit::OnEllipsisClick, this, [this, path] { getExePath(*path); });
    auto* opt = new QLineEdit(w);
    opt->setObjectName(QStringLiteral("EditBrowseOption"));
    opt->setToolTip(U(kHintArg));
    addLine(2, QStringLiteral("オプション(&R)"), opt);
    // The index is what is stored as the browser's DDE kind, so the order of these entries must
    // stay as it is.
    auto* dde = new QComboBox(w);
    dde->setObjectName(QStringLiteral("ComboBrowseDDE"));
    dde->addItems({ QStringLiteral("使用しない"), QStringLiteral("使用する (Internet Explorer / Firefox / Netscape 6)"),
                    QStringLiteral("使用する (Netscape 4 / Opera)"), QStringLiteral("使用する (Mozilla)") });
    addLine(3, QStringLiteral("DDE(&D)"), dde);
    auto* icon = new QComboBox(w);
    icon->setObjectName(QStringLiteral("ComboBrowseIcon"));
    // The entries have no text, just a picture; the index is the stored choice. The count must
    // match the image table, and the bound of 14 in listBrowserClick goes with it.
    for (int i = 0; i < 15; ++i)
        icon->addItem(commands::ImageListIcon(commands::ImageIndex { BrowserIconImage(i) }), QString());
    icon->setMaximumWidth(70);
    auto* iconLine = new QHBoxLayout;
    iconLine->addWidget(icon);
    iconLine->addStretch(1);
    auto* quick = new QPushButton(QStringLiteral("簡単設定(&E)"), w);
    quick->setObjectName(QStringLiteral("ButtonBrowseQuick"));
    auto* presets = new QMenu(quick);
    presets->setObjectName(QStringLiteral("PopupMenuBrowser"));
    for (int i = 0; i < kBrowserPresetCount; ++i) {
        // Separates the first five presets from the older browsers after them.
        if (i == 5)
            presets->addSeparator();
        QAction* a = presets->addAction(U(kBrowserPresets[i].caption), this, [this, i] { BrowserClickQuick(i); });
        a->setData(i);
    }
    quick->setMenu(presets);
    iconLine->addWidget(quick);
    auto* iconLabel = new QLabel(QStringLiteral("アイコン"), w);
    iconLabel->setBuddy(icon);
    form->addWidget(iconLabel, 4, 0);
    form->addLayout(iconLine, 4, 1);
    auto* conv = new QGroupBox(QStringLiteral("変換(&C)"), w);
    auto* convLayout = new QVBoxLayout(conv);
    const char* const convCaptions[] = { "ファイル名を URL エンコードする", "ファイル名を file:// プロコトルに変換する",
                                         "半角スペースを「+」に変換する" };
    // Conversions count from 1, like the conv array and the object names, so the caption array,
    // which starts at 0, is read at m - 1.
    for (int m = 1; m <= 3; ++m) {
        auto* c = new QCheckBox(U(convCaptions[m - 1]), conv);
        c->setObjectName(QStringLiteral("CheckListBrowseConv%1").arg(m));
        convLayout->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { browseChange(); });
    }
    layout->addWidget(conv);
    layout->addStretch(1);
    // Connected after the combos have their entries. Adding the first entry changes the current
    // index, and browseChange could not find the boxes by name while the page is still outside the
    // dialog.
    connect(ListBrowser, &QListWidget::currentRowChanged, this, [this] { listBrowserClick(); });
    connect(name, &QLineEdit::textChanged, this, [this] { browseChange(); });
    connect(path, &QLineEdit::textChanged, this, [this] { browseChange(); });
    connect(opt, &QLineEdit::textChanged, this, [this] { browseChange(); });
    connect(dde, &QComboBox::currentIndexChanged, this, [this] { browseChange(); });
    connect(icon, &QComboBox::currentIndexChanged, this, [this] { browseChange(); });
    return w;
}

void TFormOption::listBrowserClick()
{
    // Row -1, with nothing selected, becomes 0 and is turned away; the copies are numbered 1 to 4.
    const int n = ListBrowser->currentRow() + 1;
    if (n < 1 || n > 4)
        return;
    const BrowserCopy& b = m_browsers[n];
    // Each setter below sends a change signal. Without the guard, the first one would make
    // browseChange copy all boxes into this browser while most of them still show the previous
    // one, and its path and options would be lost.
    m_browserGuard = true;
    findChild<QLineEdit*>(QStringLiteral("EditBrowseName"))->setText(b.name);
    findChild<QLineEdit*>(QStringLiteral("EditBrowsePath"))->setText(b.path);
    findChild<QLineEdit*>(QStringLiteral("EditBrowseOption"))->setText(b.options);
    // Values outside the combo's entries are shown as the nearest valid one. The copy itself keeps
    // the old number until the user changes something on the page.
    findChild<QComboBox*>(QStringLiteral("ComboBrowseDDE"))->setCurrentIndex(qBound(0, b.dde, 3));
    findChild<QComboBox*>(QStringLiteral("ComboBrowseIcon"))->setCurrentIndex(qBound(0, b.icon, 14));
    for (int m = 1; m <= 3; ++m)
        findChild<QCheckBox*>(QStringLiteral("CheckListBrowseConv%1").arg(m))->setChecked(b.conv[m]);
    m_browserGuard = false;
}

// Takes over the whole page whichever control changed, so a single handler serves all of them.
// Changes are ignored while the guard is set or no browser is selected.
void TFormOption::browseChange()
{
    const int n = ListBrowser ? ListBrowser->currentRow() + 1 : 0;
    if (m_browserGuard || n < 1 || n > 4)
        return;
    BrowserCopy& b = m_browsers[n];
    b.name = findChild<QLineEdit*>(QStringLiteral("EditBrowseName"))->text();
    b.path = findChild<QLineEdit*>(QStringLiteral("EditBrowsePath"))->text();
    b.options = findChild<QLineEdit*>(QStringLiteral("EditBrowseOption"))->text();
    b.dde = findChild<QComboBox*>(QStringLiteral("ComboBrowseDDE"))->currentIndex();
    b.icon = findChild<QComboBox*>(QStringLiteral("ComboBrowseIcon"))->currentIndex();
    for (int m = 1; m <= 3; ++m)
        b.conv[m] = findChild<QCheckBox*>(QStringLiteral("CheckListBrowseConv%1").arg(m))->isChecked();
    // The line and its picture are refreshed from the copy, so they have to follow the assignments
    // above.
    ListBrowser->item(n - 1)->setText(browserLine(n));
    ListBrowser->item(n - 1)->setIcon(browserIcon(n));
}

QIcon TFormOption::browserIcon(int n) const
{
    const int image = BrowserIconImage(m_browsers[n].icon);
    return image < 0 ? QIcon() : commands::ImageListIcon(commands::ImageIndex { image });
}

void TFormOption::BrowserClickQuick(int preset)
{
    // A preset is written into the selected browser, so without a selected row there is nothing to
    // fill.
    if (preset < 0 || preset >= kBrowserPresetCount || !ListBrowser || ListBrowser->currentRow() < 0)
        return;
    const BrowserPreset& p = kBrowserPresets[preset];
    // The controls take the preset as one change of the browser's copy.
    m_browserGuard = true;
    findChild<QComboBox*>(QStringLiteral("ComboBrowseDDE"))->setCurrentIndex(p.dde);
    findChild<QComboBox*>(QStringLiteral("ComboBrowseIcon"))->setCurrentIndex(p.icon);
    findChild<QLineEdit*>(QStringLiteral("EditBrowseName"))->setText(U(p.name));
    findChild<QLineEdit*>(QStringLiteral("EditBrowsePath"))->setText(U(p.program));
    findChild<QLineEdit*>(QStringLiteral("EditBrowseOption"))->setText(U(p.options));
    // The checks go by preset index: URL encoding for Opera, Safari, Seamonkey and Netscape 7, and
    // file URLs for everything after Internet Explorer and Firefox.
    const bool encode = preset == 2 || preset == 3 || preset == 4 || preset == 8;
    const bool fileUrl = preset >= 2;
    findChild<QCheckBox*>(QStringLiteral("CheckListBrowseConv1"))->setChecked(encode);
    findChild<QCheckBox*>(QStringLiteral("CheckListBrowseConv2"))->setChecked(fileUrl);
    findChild<QCheckBox*>(QStringLiteral("CheckListBrowseConv3"))->setChecked(false);
    // The guard must be off before the call, or browseChange would return at once and the preset
    // would show in the boxes without reaching the browser's copy.
    m_browserGuard = false;
    browseChange();
}

// Makes the row of closing buttons for an options dialog. The buttons belong to the dialog, but
// the returned layout has no parent yet and must be added by the caller.
QHBoxLayout* CreateOptionButtons(QDialog& dialog, std::function<bool(bool save)> confirm)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setDefault(true);
    auto* nosave = new QPushButton(QStringLiteral("保存しないで更新(&N)"), &dialog);
    nosave->setObjectName(QStringLiteral("ButtonNosave"));
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), &dialog);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(nosave);
    buttons->addWidget(cancel);
    // OK asks confirm to save and apply, the middle button to apply without saving. The dialog is
    // accepted only on true, so confirm can report a failure and keep it open. Each lambda holds
    // its own copy of the function, which outlives this call.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, confirm] {
        if (confirm(true))
            dialog.accept();
    });
    QObject::connect(nosave, &QPushButton::clicked, &dialog, [&dialog, confirm] {
        if (confirm(false))
            dialog.accept();
    });
    // Cancel does not call confirm, so nothing from the dialog reaches the options.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return buttons;
}

void ExecuteOptionDialog(TFormVandrelMain& form)
{
    // A new dialog each time, so it shows the options as they are now. The result of exec() is not
    // needed: the values have already been applied by ButtonOkClick when the dialog closes.
    TFormOption dialog(form);
    dialog.exec();
}
