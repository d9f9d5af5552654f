/*
 * Lets the user edit a style sheet's declarations in a tabbed dialog and turns the controls back
 * into code page 932 text. A table filled by registerProperties ties a property name to its check
 * box, control and kind, and loading, saving and enabling walk that table; m_box takes the box
 * properties, and a list takes the rest. Edit runs the whole path: set the text, fill the
 * controls, show the dialog and, once accepted, rebuild the text. A value the user leaves alone is
 * written back with the bytes it was read from.
 */
#include "tagdialogs/css/formcsseditor.h"

#include "foundation/controls/dialedit.h"
#include "foundation/folders.h"
#include "foundation/lumocnst.h"
#include "foundation/options.h"
#include "foundation/picture.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/formpreviewtag.h"
#include "tagdialogs/css/framecsssize.h"
#include "tagdialogs/css/keywordcombo.h"
#include "tagdialogs/css/stylesheet.h"
#include "tagdialogs/pickers/fontnamefield.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

const SjisString kCRLF("\r\n");

// The controls hold Unicode and the style sheet holds code page 932 bytes; U and B cross between
// the two. A character outside the code page cannot make the trip through B unchanged, which is
// why the OK button checks the typed texts before it accepts.
QString U(const SjisString& s) { return cp932::toUnicode(s); }
SjisString B(const QString& s) { return cp932::fromUnicode(s); }

// Hands the grid back through the reference, so a page with two groups can pass the same variable
// twice and add its later rows to the second group. The caller still has to put the group into a
// layout, as it is created without a parent.
QGroupBox* newGroup(const QString& title, QGridLayout*& grid)
{
    auto* group = new QGroupBox(title);
    grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* page(QWidget* content)
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(content);
    // The stretch takes the spare height, so the group stays at the top of its tab instead of
    // spreading its rows when the dialog grows.
    layout->addStretch(1);
    return w;
}

void addRow(QGridLayout* grid, QCheckBox* check, QWidget* control)
{
    // rowCount() grows with the widgets added, so a call lands below the one before it, and the
    // order of the addRow calls is the order on the page.
    const int row = grid->rowCount();
    grid->addWidget(check, row, 0);
    grid->addWidget(control, row, 1);
}

// A check box with its length frame, both created with their names; the
// frames start in number mode at 0.
struct FrameRow {
    // A reference to the form's own pointer member: addFrameRows creates the widget and stores it
    // through here, so the member is set once the call returns. The same holds for frame below.
    QCheckBox*& check;
    const char* checkName;
    const char* caption;
    TFrameCSSSize*& frame;
    const char* frameName;
};

void addFrameRows(QGridLayout* grid, std::initializer_list<FrameRow> rows,
    const std::function<void(TFrameCSSSize*)>& setUp)
{
    for (const FrameRow& r : rows) {
        r.check = NewCheck(r.checkName, QString::fromUtf8(r.caption));
        r.frame = new TFrameCSSSize;
        r.frame->setObjectName(QLatin1String(r.frameName));
        // An empty function means no extra set-up, as on the format page. The "0" is written after
        // setUp has run, so units and reserved words are in place by then; a page that wants
        // another start value has to set it after addFrameRows.
        if (setUp)
            setUp(r.frame);
        r.frame->EditNumber->setText(QStringLiteral("0"));
        addRow(grid, r.check, r.frame);
    }
}

// A field that takes the room with a button beside it.
QWidget* fieldWithButton(QWidget* field, QWidget* button)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Without margins of its own the pair lines up with the single controls in the rows above and
    // below.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

QToolButton* newToolButton(const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    return b;
}

// A double-byte character or a blank asks for quotes around a font name.
bool needsQuotes(const SjisString& name)
{
    const std::string_view v = name.view();
    // Steps by whole characters, so the second byte of a double-byte character is not looked at as
    // if it were a character by itself.
    for (std::size_t i = 0; i < v.size(); i += SjisCharLength(v, i)) {
        if (v[i] == ' ' || SjisCharLength(v, i) == 2)
            return true;
    }
    return false;
}

// Drops single and double quotes wherever they stand, not just at the ends, and copies other
// characters whole. loadValue uses it to show plain font names, and fontFamilyText uses it before
// it decides on quotes afresh.
SjisString withoutQuotes(SjisString s)
{
    SjisString out;
    const std::string_view v = s.view();
    for (std::size_t i = 0; i < v.size(); i += SjisCharLength(v, i)) {
        if (v[i] != '"' && v[i] != '\'')
            out.append(v.substr(i, SjisCharLength(v, i)));
    }
    return out;
}

// Turns the typed font list into a font-family value: quotes are removed, the text is cut at the
// commas, items are trimmed, and those that need quotes get them. Typing 'MS Gothic',Arial gives
// "MS Gothic", Arial with double quotes around the first name.
SjisString fontFamilyText(const QString& typed)
{
    SjisString out;
    const std::string text = withoutQuotes(B(typed)).bytes();
    std::size_t start = 0;
    bool first = true;
    // The test includes start == size, so an empty text or a text ending in a comma still yields a
    // last, empty item; substr() allows that position. The final item sets start to size + 1,
    // which ends the loop.
    while (start <= text.size()) {
        // A plain byte search is enough here, because the comma, 0x2C, does not occur as the
        // second byte of a Shift_JIS character.
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const SjisString item = TrimCSS(SjisString(text.substr(start, comma - start)));
        if (!first)
            out.append(", ");
        first = false;
        if (needsQuotes(item))
            out.append('"').append(item).append('"');
        else
            out.append(item);
        start = comma + 1;
    }
    return out;
}

} // namespace

QStringList StyleSheetDictionary()
{
    // Read once per run, also when the file is missing.
    static const QStringList names = DictionaryLines(ReadDictionaryText(QStringLiteral("StyleSheet.dic")));
    return names;
}

// Builds the form in an order that matters: the pages create the controls, registerProperties then
// copies their pointers into the table, and only after that can the check boxes be connected and
// EnabledRefresh walk the table. Running registerProperties earlier would store pointers that are
// not set yet.
TFormCSSEditor::TFormCSSEditor(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCSSEditor"));
    setWindowTitle(QStringLiteral("スタイル シートの設定"));
    auto* layout = new QVBoxLayout(this);

    auto* toolbar = new QHBoxLayout;
    ButtonRefference = NewReferenceButton();
    ButtonPreview = newToolButton("ButtonPreview", QStringLiteral("プレビュー"),
        QStringLiteral("スタイル シートの内容をプレビューします"));
    for (QToolButton* b : { ButtonRefference, ButtonPreview }) {
        b->setAutoRaise(true);
        toolbar->addWidget(b);
    }
    toolbar->addStretch(1);
    layout->addLayout(toolbar);

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildFontPage(), QStringLiteral("フォント"));
    PageControl->addTab(buildColorPage(), QStringLiteral("色と背景"));
    PageControl->addTab(buildFormatPage(), QStringLiteral("書式"));
    PageControl->addTab(buildBoxPage(), QStringLiteral("境界"));
    PageControl->addTab(buildListPage(), QStringLiteral("箇条"));
    PageControl->addTab(buildPositionPage(), QStringLiteral("配置"));
    PageControl->addTab(buildOtherPage(), QStringLiteral("その他"));
    layout->addWidget(PageControl, 1);
    AddOkCancelRow(layout, ButtonOK, ButtonCancel);
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        // Typed texts must fit the document's code page.
        QString typed = FontName->Text() + ColorForeColor->Text() + ColorBackColor->Text() + ColorBorderColor->Text()
            + EditBackGround->Text() + EditListImg->Text();
        // The rows of the other properties count as typed text too, with both their name and their
        // value, since SaveToStyleSheet may have to encode either column.
        for (int i = 0; i < ListViewProperty->topLevelItemCount(); ++i)
            typed += ListViewProperty->topLevelItem(i)->text(0) + ListViewProperty->topLevelItem(i)->text(1);
        // The dialog stays open when RefuseUnencodable returns true, so the user can correct the
        // text; accept() is reached only on false.
        if (!RefuseUnencodable(this, typed))
            accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    registerProperties();
    // Toggling a mapped check box refreshes the enabled state of the whole form. This also happens
    // while a sheet is being loaded, because setChecked() emits toggled() when the state changes.
    for (const Property& p : m_properties)
        connect(p.check, &QCheckBox::toggled, this, &TFormCSSEditor::EnabledRefresh);
    connect(ComboStyleElement, &QComboBox::editTextChanged, this, &TFormCSSEditor::EnabledRefresh);
    connect(ButtonRefference, &QToolButton::clicked, this, [] { OpenTagReference(QStringLiteral("STYLE")); });
    connect(ButtonPreview, &QToolButton::clicked, this, &TFormCSSEditor::ButtonPreviewClick);

    setUpBoxPage();
    ComboStyleElement->addItems(StyleSheetDictionary());
    // Qt selects the first item when items are added to an empty combo box. Clearing the edit text
    // leaves no name chosen, and so ButtonPropertyAdd starts out disabled.
    ComboStyleElement->setEditText(QString());
    FillFontNames();
    EnabledRefresh();
    // The width is the form's own; the height may grow.
    setMinimumSize(sizeHint().expandedTo(QSize(465, 356)));
    setMaximumHeight(1200);
}

TFormCSSEditor::~TFormCSSEditor() = default;

QWidget* TFormCSSEditor::buildFontPage()
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = newGroup(QStringLiteral("フォントの設定"), grid);
    CheckFontName = NewCheck("CheckFontName", QStringLiteral("フォント名(&N)"));
    FontName = new TFontNameField;
    // Set before the constructor calls FillFontNames, which loads the items of this field.
    FontName->LeadItems = { QStringLiteral("cursive"), QStringLiteral("fantasy"), QStringLiteral("monospace"),
        QStringLiteral("sans-serif"), QStringLiteral("serif") };
    ComboFontName = FontName->ComboFontName;
    ComboFontName->setMinimumContentsLength(16);
    addRow(grid, CheckFontName, FontName);
    CheckFontSize = NewCheck("CheckFontSize", QStringLiteral("サイズ(&S)"));
    SizeFontSize = new TFrameCSSSize;
    SizeFontSize->setObjectName(QStringLiteral("SizeFontSize"));
    addRow(grid, CheckFontSize, SizeFontSize);
    CheckFontBold = NewCheck("CheckFontBold", QStringLiteral("文字の太さ(&B)"));
    // The captions are only for display. The CSS words are in CSSFontWeightValues, which
    // registerProperties attaches to this list, so a change to the entries here has to be matched
    // there. The same goes for the other keyword lists of the form.
    ComboFontBold = NewKeywordList("ComboFontBold",
        { QStringLiteral("通常"), QString(), QStringLiteral("太い"), QStringLiteral("より太い"),
            QStringLiteral("より細い"), QString(), QStringLiteral("100 (細い)"), QStringLiteral("200"),
            QStringLiteral("300"), QStringLiteral("400 (通常)"), QStringLiteral("500"), QStringLiteral("600"),
            QStringLiteral("700 (太い)"), QStringLiteral("800"), QStringLiteral("900 (より太い)") });
    addRow(grid, CheckFontBold, ComboFontBold);
    CheckFontItalic = NewCheck("CheckFontItalic", QStringLiteral("文字の斜体(&I)"));
    ComboFontItalic = NewKeywordList("ComboFontItalic",
        { QStringLiteral("通常"), QString(), QStringLiteral("イタリック"), QStringLiteral("斜体") });
    addRow(grid, CheckFontItalic, ComboFontItalic);
    CheckFontStyle = NewCheck("CheckFontStyle", QStringLiteral("文字装飾(&Y)"));
    CheckListFontStyle = new QListWidget;
    CheckListFontStyle->setObjectName(QStringLiteral("CheckListFontStyle"));
    for (const QString& caption : { QStringLiteral("なし"), QStringLiteral("下線"), QStringLiteral("上線"),
             QStringLiteral("打ち消し線"), QStringLiteral("点滅") }) {
        auto* item = new QListWidgetItem(caption, CheckListFontStyle);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    // Item 0 ("なし") is checked before itemChanged is connected, so filling the list does not run
    // CheckListFontStyleClickCheck.
    CheckListFontStyle->item(0)->setCheckState(Qt::Checked);
    // Remembers which side was chosen last: 0 for "なし", 1 for the decorations.
    // CheckListFontStyleClickCheck needs it to tell which side is new when both are checked.
    CheckListFontStyle->setProperty("lastSide", 0);
    // Sized for the five captions above; the row height can be asked for only once the items
    // exist. A sixth caption needs a larger factor here.
    CheckListFontStyle->setFixedHeight(CheckListFontStyle->sizeHintForRow(0) * 5 + 2 * CheckListFontStyle->frameWidth() + 8);
    connect(CheckListFontStyle, &QListWidget::itemChanged, this, &TFormCSSEditor::CheckListFontStyleClickCheck);
    addRow(grid, CheckFontStyle, CheckListFontStyle);
    CheckFontTrans = NewCheck("CheckFontTrans", QStringLiteral("文字の変形(&T)"));
    ComboFontTrans = NewKeywordList("ComboFontTrans", { QStringLiteral("通常"), QString(), QStringLiteral("英小文字を変換") });
    addRow(grid, CheckFontTrans, ComboFontTrans);
    CheckFontConv = NewCheck("CheckFontConv", QStringLiteral("文字の変換(&V)"));
    ComboFontConv = NewKeywordList("ComboFontConv",
        { QStringLiteral("通常"), QString(), QStringLiteral("大文字"), QStringLiteral("小文字"),
            QStringLiteral("先頭のみ大文字") });
    addRow(grid, CheckFontConv, ComboFontConv);

    SizeFontSize->AddUnits(0, { QStringLiteral("パーセント") }, QStringLiteral("%"));
    // The words and the captions are parallel lists of ten entries: "medium" is fourth, as is
    // "通常", and the empty eighth entry stands in both. Adding or removing a word means doing the
    // same with its caption.
    SizeFontSize->SetReservedWords(3, false,
        QStringLiteral("xx-small,x-small,small,medium,large,x-large,xx-large,,smaller,larger"),
        { QStringLiteral("より小さい"), QStringLiteral("小さい"), QStringLiteral("すこし小さい"), QStringLiteral("通常"),
            QStringLiteral("すこし大きい"), QStringLiteral("大きい"), QStringLiteral("より大きい"), QString(),
            QStringLiteral("やや小さめ"), QStringLiteral("やや大きめ") });
    SizeFontSize->EditNumber->setText(QStringLiteral("12"));
    return page(group);
}

QWidget* TFormCSSEditor::buildColorPage()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    QGridLayout* grid = nullptr;
    QGroupBox* colours = newGroup(QStringLiteral("色の設定"), grid);
    CheckForeColor = NewCheck("CheckForeColor", QStringLiteral("前景色(&F)"));
    ColorForeColor = new TFrameColor;
    ColorForeColor->setObjectName(QStringLiteral("ColorForeColor"));
    addRow(grid, CheckForeColor, ColorForeColor);
    CheckBackColor = NewCheck("CheckBackColor", QStringLiteral("背景色(&B)"));
    ColorBackColor = new TFrameColor;
    ColorBackColor->setObjectName(QStringLiteral("ColorBackColor"));
    // Written in capitals because loadValue shows colours in upper case, so a loaded "transparent"
    // reads the same as this entry.
    ColorBackColor->ColorName->addItem(QStringLiteral("TRANSPARENT"));
    ColorBackColor->SetText(QStringLiteral("#FFFFFF"));
    addRow(grid, CheckBackColor, ColorBackColor);
    layout->addWidget(colours);

    // grid now points to the second group's layout, and the rows added from here on go there.
    QGroupBox* back = newGroup(QStringLiteral("背景の設定"), grid);
    CheckBackGround = NewCheck("CheckBackGround", QStringLiteral("背景の画像(&G)"));
    EditBackGround = new TFilePickerField(2);
    EditBackGround->setObjectName(QStringLiteral("EditBackGround"));
    EditBackGround->SetText(QStringLiteral("url()"));
    EditBackGround->Button->setToolTip(QStringLiteral("背景画像を参照"));
    ButtonViewer = newToolButton("ButtonViewer", QStringLiteral("ビューア(&V)"), QString());
    ButtonViewer->setEnabled(false);
    addRow(grid, CheckBackGround, fieldWithButton(EditBackGround, ButtonViewer));
    CheckScroll = NewCheck("CheckScroll", QStringLiteral("スクロール(&S)"));
    ComboScroll = NewKeywordList("ComboScroll", { QStringLiteral("通常"), QString(), QStringLiteral("背景のスクロールを固定") });
    addRow(grid, CheckScroll, ComboScroll);
    CheckAlign = NewCheck("CheckAlign", QStringLiteral("配置(&A)"));
    // background-position has two parts, so two frames share one check box. Its table entry has no
    // single control, and the code for Kind::Position addresses SizeAlign and SizeVAlign directly.
    SizeAlign = new TFrameCSSSize;
    SizeAlign->setObjectName(QStringLiteral("SizeAlign"));
    SizeVAlign = new TFrameCSSSize;
    SizeVAlign->setObjectName(QStringLiteral("SizeVAlign"));
    auto* positions = new QWidget;
    auto* positionGrid = new QGridLayout(positions);
    positionGrid->setContentsMargins(0, 0, 0, 0);
    positionGrid->addWidget(SizeAlign, 0, 0);
    positionGrid->addWidget(new QLabel(QStringLiteral("(横方向)")), 0, 1);
    positionGrid->addWidget(SizeVAlign, 1, 0);
    positionGrid->addWidget(new QLabel(QStringLiteral("(縦方向)")), 1, 1);
    positionGrid->setColumnStretch(0, 1);
    addRow(grid, CheckAlign, positions);
    CheckBackRepeat = NewCheck("CheckBackRepeat", QStringLiteral("繰り返し(&R)"));
    ComboBackRepeat = NewKeywordList("ComboBackRepeat",
        { QStringLiteral("敷き詰める"), QStringLiteral("横方向に並べる"), QStringLiteral("縦方向に並べる"),
            QStringLiteral("ひとつだけ置く") });
    addRow(grid, CheckBackRepeat, ComboBackRepeat);
    layout->addWidget(back);

    for (TFrameCSSSize* f : { SizeAlign, SizeVAlign }) {
        f->AddUnits(0, { QStringLiteral("パーセント") }, QStringLiteral("%"));
        f->EditNumber->setText(QStringLiteral("0"));
    }
    SizeAlign->SetReservedWords(0, false, QStringLiteral("left,center,right"),
        { QStringLiteral("左"), QStringLiteral("中央"), QStringLiteral("右") });
    SizeVAlign->SetReservedWords(0, false, QStringLiteral("top,center,bottom"),
        { QStringLiteral("上"), QStringLiteral("中央"), QStringLiteral("下") });

    // Wraps the text the field holds after a pick, so "img/a.gif" becomes "url(img/a.gif)", the
    // form CSS expects. The path for the viewer is kept apart in BackImagePath, as the field's
    // text is no longer a plain file name. A pick is what enables the viewer button here.
    connect(EditBackGround, &TFilePickerField::Picked, this, [this](const QString& path) {
        EditBackGround->SetText(QStringLiteral("url(") + EditBackGround->Text() + QLatin1Char(')'));
        BackImagePath = path;
        ButtonViewer->setEnabled(true);
    });
    connect(ButtonViewer, &QToolButton::clicked, this, [this] { ShowPictureViewer(BackImagePath, true); });
    return page(content);
}

QWidget* TFormCSSEditor::buildFormatPage()
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = newGroup(QStringLiteral("書式の設定"), grid);
    CheckFormatAlign = NewCheck("CheckFormatAlign", QStringLiteral("横方向の配置(&A)"));
    // A button group is exclusive by default: checking one button releases the others. loadValue
    // relies on this when it checks just the button it wants.
    auto* aligns = new QButtonGroup(this);
    BtFormatAlignL = newToolButton("BtFormatAlignL", QStringLiteral("左(&L)"), QString());
    BtFormatAlignC = newToolButton("BtFormatAlignC", QStringLiteral("中央(&C)"), QString());
    BtFormatAlignR = newToolButton("BtFormatAlignR", QStringLiteral("右(&R)"), QString());
    BtFormatAlignJ = newToolButton("BtFormatAlignJ", QStringLiteral("両端(&J)"), QString());
    for (QToolButton* b : { BtFormatAlignL, BtFormatAlignC, BtFormatAlignR, BtFormatAlignJ }) {
        b->setCheckable(true);
        aligns->addButton(b);
    }
    // Gives the group a checked button from the start, so controlValue finds an alignment even if
    // the user only ticks the check box.
    BtFormatAlignL->setChecked(true);
    auto* palette = RowOf({ BtFormatAlignL, BtFormatAlignC, BtFormatAlignR, BtFormatAlignJ });
    palette->setObjectName(QStringLiteral("PaletteFormatAlign"));
    addRow(grid, CheckFormatAlign, palette);

    addFrameRows(grid,
        {
            { CheckFormatVAlign, "CheckFormatVAlign", "縦方向の配置(&V)", SizeFormatVAlign, "SizeFormatVAlign" },
            { CheckLineMargin, "CheckLineMargin", "行の高さ(&H)", SizeLineMargin, "SizeLineMargin" },
            { CheckCharMargin, "CheckCharMargin", "文字間(&P)", SizeCharMargin, "SizeCharMargin" },
            { CheckWordMargin, "CheckWordMargin", "ワード間(&W)", SizeWordMargin, "SizeWordMargin" },
            { CheckIndent, "CheckIndent", "インデント(&I)", SizeIndent, "SizeIndent" },
        },
        {});
    // Removes the units the frame came with, which leaves percent as the one unit offered beside
    // the vertical-align keywords.
    SizeFormatVAlign->ClearUnits();
    SizeFormatVAlign->AddUnits(0, { QStringLiteral("パーセント") }, QStringLiteral("%"));
    SizeFormatVAlign->SetReservedWords(0, true,
        QStringLiteral("baseline,,super,sub,,text-top,top,middle,bottom,text-bottom"),
        { QStringLiteral("ベースライン"), QString(), QStringLiteral("上付き"), QStringLiteral("下付き"), QString(),
            QStringLiteral("テキストの上"), QStringLiteral("上"), QStringLiteral("中央"), QStringLiteral("下"),
            QStringLiteral("テキストの下") });
    // "@" is the unit SplitCSSLength gives a bare number. CSS reads a bare line-height as a
    // multiple of the font size, hence the caption "倍". The units in the string and the captions
    // stand in the same order.
    SizeLineMargin->AddUnits(SizeLineMargin->ComboNumber->count(), { QStringLiteral("パーセント"), QStringLiteral("倍") },
        QStringLiteral("%,@"));
    // Replaces the "0" that addFrameRows wrote, so it has to come after that call.
    SizeLineMargin->EditNumber->setText(QStringLiteral("100"));
    for (TFrameCSSSize* f : { SizeLineMargin, SizeCharMargin, SizeWordMargin })
        f->SetReservedWords(0, false, QStringLiteral("normal"), { QStringLiteral("通常") });
    // No reserved words are set for text-indent, so the frame's palette has nothing to offer and
    // is hidden.
    SizeIndent->BtPalette->hide();
    return page(group);
}

QWidget* TFormCSSEditor::buildListPage()
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = newGroup(QStringLiteral("箇条書きの設定"), grid);
    CheckListMark = NewCheck("CheckListMark", QStringLiteral("箇条書きマーク(&M)"));
    ComboListMark = NewKeywordList("ComboListMark",
        { QStringLiteral("なし"), QString(), QStringLiteral("● 黒丸"), QStringLiteral("○ 白丸"),
            QStringLiteral("■ 四角"), QString(), QStringLiteral("1. 2. 3."), QStringLiteral("I. II. III."),
            QStringLiteral("i. ii. iii."), QStringLiteral("A. B. C."), QStringLiteral("a. b. c.") });
    addRow(grid, CheckListMark, ComboListMark);
    CheckListPos = NewCheck("CheckListPos", QStringLiteral("字下げ(&P)"));
    ComboListPos = NewKeywordList("ComboListPos", { QStringLiteral("あり"), QStringLiteral("なし") });
    addRow(grid, CheckListPos, ComboListPos);
    CheckListImg = NewCheck("CheckListImg", QStringLiteral("リストマーク画像(&G)"));
    EditListImg = new TFilePickerField(2);
    EditListImg->setObjectName(QStringLiteral("EditListImg"));
    EditListImg->SetText(QStringLiteral("url()"));
    EditListImg->Button->setToolTip(QStringLiteral("背景画像を参照"));
    ButtonViewerListImg = newToolButton("ButtonViewerListImg", QStringLiteral("ビューア(&V)"), QString());
    ButtonViewerListImg->setEnabled(false);
    addRow(grid, CheckListImg, fieldWithButton(EditListImg, ButtonViewerListImg));
    // Works like the background picture: the picked text is wrapped in url(), while ListImagePath
    // keeps the path for the viewer.
    connect(EditListImg, &TFilePickerField::Picked, this, [this](const QString& path) {
        EditListImg->SetText(QStringLiteral("url(") + EditListImg->Text() + QLatin1Char(')'));
        ListImagePath = path;
        ButtonViewerListImg->setEnabled(true);
    });
    connect(ButtonViewerListImg, &QToolButton::clicked, this, [this] { ShowPictureViewer(ListImagePath, true); });
    return page(group);
}

QWidget* TFormCSSEditor::buildPositionPage()
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = newGroup(QStringLiteral("配置の設定"), grid);
    CheckPos = NewCheck("CheckPos", QStringLiteral("配置方法(&P)"));
    ComboPos = NewKeywordList("ComboPos",
        { QStringLiteral("通常"), QString(), QStringLiteral("絶対位置に配置"), QStringLiteral("相対位置に配置") });
    addRow(grid, CheckPos, ComboPos);
    // The four frames take the same unit and keyword, so one function sets them up as they are
    // created.
    addFrameRows(grid,
        {
            { CheckPosLeft, "CheckPosLeft", "左位置(&L)", SizePosLeft, "SizePosLeft" },
            { CheckPosTop, "CheckPosTop", "上位置(&T)", SizePosTop, "SizePosTop" },
            { CheckPosWidth, "CheckPosWidth", "幅(&W)", SizePosWidth, "SizePosWidth" },
            { CheckPosHeight, "CheckPosHeight", "高さ(&H)", SizePosHeight, "SizePosHeight" },
        },
        [](TFrameCSSSize* frame) {
            frame->AddUnits(0, { QStringLiteral("パーセント") }, QStringLiteral("%"));
            frame->SetReservedWords(0, false, QStringLiteral("auto"), { QStringLiteral("自動") });
        });
    CheckVisiblity = NewCheck("CheckVisiblity", QStringLiteral("見え方(&V)"));
    ComboVisiblity = NewKeywordList("ComboVisiblity",
        { QStringLiteral("表示する"), QStringLiteral("表示しない"), QString(), QStringLiteral("上位のオブジェクトに依存") });
    addRow(grid, CheckVisiblity, ComboVisiblity);
    CheckClip = NewCheck("CheckClip", QStringLiteral("回り込み(&R)"));
    ComboClip = NewKeywordList("ComboClip", { QStringLiteral("なし"), QString(), QStringLiteral("左寄せ"), QStringLiteral("右寄せ") });
    addRow(grid, CheckClip, ComboClip);
    CheckClear = NewCheck("CheckClear", QStringLiteral("回り込みの解除(&C)"));
    ComboClear = NewKeywordList("ComboClear",
        { QStringLiteral("両方が対象"), QString(), QStringLiteral("左寄せが対象"), QStringLiteral("右寄せが対象") });
    addRow(grid, CheckClear, ComboClear);
    CheckZOrder = NewCheck("CheckZOrder", QStringLiteral("Zオーダー順序(&Z)"));
    // The one Kind::Text control that is not a file picker. EnabledRefresh, loadValue and
    // controlValue recognise it by its pointer before they cast.
    EditZOrder = NewDial("EditZOrder", -99999, 99999, 0, 5);
    EditZOrder->SetFormat(QStringLiteral("0"));
    addRow(grid, CheckZOrder, RowOf({ EditZOrder }));
    return page(group);
}

// Returns its content without page(), because the property list is meant to take the spare height
// that page() would give to a stretch.
QWidget* TFormCSSEditor::buildOtherPage()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    ListViewProperty = new QTreeWidget;
    ListViewProperty->setObjectName(QStringLiteral("ListViewProperty"));
    ListViewProperty->setColumnCount(2);
    ListViewProperty->setHeaderLabels({ QStringLiteral("属性"), QStringLiteral("値") });
    ListViewProperty->setRootIsDecorated(false);
    ListViewProperty->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be edited in place; the user changes a row through the fields below. That way
    // ButtonPropertyAddClick can drop the stored bytes of a row it changes.
    ListViewProperty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewProperty->setColumnWidth(0, 180);
    layout->addWidget(ListViewProperty, 1);
    QGridLayout* grid = nullptr;
    QGroupBox* group = newGroup(QStringLiteral("属性の編集"), grid);
    ComboStyleElement = NewEditCombo("ComboStyleElement");
    ComboStyleElement->setMaxVisibleItems(16);
    EditPropValue = new QLineEdit;
    EditPropValue->setObjectName(QStringLiteral("EditPropValue"));
    auto* nameLabel = new QLabel(QStringLiteral("属性(&P)"));
    nameLabel->setBuddy(ComboStyleElement);
    auto* valueLabel = new QLabel(QStringLiteral("値(&V)"));
    valueLabel->setBuddy(EditPropValue);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(ComboStyleElement, 0, 1);
    grid->addWidget(valueLabel, 1, 0);
    grid->addWidget(EditPropValue, 1, 1);
    ButtonPropertyAdd = new QPushButton(QStringLiteral("↑ 属性を追加/変更(&A)"));
    ButtonPropertyAdd->setObjectName(QStringLiteral("ButtonPropertyAdd"));
    ButtonPropertyDelete = new QPushButton(QStringLiteral("× 選択した属性を削除(&D)"));
    ButtonPropertyDelete->setObjectName(QStringLiteral("ButtonPropertyDelete"));
    // In a dialog, push buttons are auto-default, and Enter in one of the fields could trigger
    // one. Switching that off keeps Enter from adding or deleting a row.
    for (QPushButton* b : { ButtonPropertyAdd, ButtonPropertyDelete })
        b->setAutoDefault(false);
    grid->addWidget(RowOf({ ButtonPropertyAdd, ButtonPropertyDelete }), 2, 0, 1, 2);
    layout->addWidget(group);
    connect(ButtonPropertyAdd, &QPushButton::clicked, this, &TFormCSSEditor::ButtonPropertyAddClick);
    connect(ButtonPropertyDelete, &QPushButton::clicked, this, &TFormCSSEditor::ButtonPropertyDeleteClick);
    connect(ListViewProperty, &QTreeWidget::itemClicked, this, &TFormCSSEditor::ListViewPropertyClick);
    connect(ListViewProperty, &QTreeWidget::itemSelectionChanged, this, &TFormCSSEditor::EnabledRefresh);
    return content;
}

// The mapped properties in the order they are written; the box properties
// follow text-indent.
void TFormCSSEditor::registerProperties()
{
    const QString none;
    // The kind decides which type the control is cast to, so the two must agree: Size needs a
    // TFrameCSSSize, Color a TFrameColor, Keyword a QComboBox. Position and TextAlign work on
    // several widgets and carry a null control. The last field lists the CSS words of the kinds
    // that choose from a list and is empty for the others.
    m_properties = {
        { "font-family", CheckFontName, Kind::FontFamily, FontName, none },
        { "font-size", CheckFontSize, Kind::Size, SizeFontSize, none },
        { "font-weight", CheckFontBold, Kind::Keyword, ComboFontBold, QLatin1String(CSSFontWeightValues) },
        { "font-style", CheckFontItalic, Kind::Keyword, ComboFontItalic, QLatin1String(CSSFontStyleValues) },
        { "text-decoration", CheckFontStyle, Kind::Decoration, CheckListFontStyle,
            QLatin1String(CSSTextDecorationValues) },
        { "font-variant", CheckFontTrans, Kind::Keyword, ComboFontTrans, QLatin1String(CSSFontVariantValues) },
        { "text-transform", CheckFontConv, Kind::Keyword, ComboFontConv, QLatin1String(CSSTextTransformValues) },
        { "color", CheckForeColor, Kind::Color, ColorForeColor, none },
        { "background-color", CheckBackColor, Kind::Color, ColorBackColor, none },
        { "background-image", CheckBackGround, Kind::Text, EditBackGround, none },
        { "background-attachment", CheckScroll, Kind::Keyword, ComboScroll,
            QLatin1String(CSSBackgroundAttachmentValues) },
        { "background-position", CheckAlign, Kind::Position, nullptr, none },
        { "background-repeat", CheckBackRepeat, Kind::Keyword, ComboBackRepeat,
            QLatin1String(CSSBackgroundRepeatValues) },
        { "text-align", CheckFormatAlign, Kind::TextAlign, nullptr, QLatin1String(CSSTextAlignValues) },
        { "vertical-align", CheckFormatVAlign, Kind::Size, SizeFormatVAlign, none },
        { "line-height", CheckLineMargin, Kind::Size, SizeLineMargin, none },
        { "letter-spacing", CheckCharMargin, Kind::Size, SizeCharMargin, none },
        { "word-spacing", CheckWordMargin, Kind::Size, SizeWordMargin, none },
        { "text-indent", CheckIndent, Kind::Size, SizeIndent, none },
        { "list-style-type", CheckListMark, Kind::Keyword, ComboListMark, QLatin1String(CSSListStyleTypeValues) },
        { "list-style-position", CheckListPos, Kind::Keyword, ComboListPos,
            QLatin1String(CSSListStylePositionValues) },
        { "list-style-image", CheckListImg, Kind::Text, EditListImg, none },
        { "position", CheckPos, Kind::Keyword, ComboPos, QLatin1String(CSSPositionValues) },
        { "left", CheckPosLeft, Kind::Size, SizePosLeft, none },
        { "top", CheckPosTop, Kind::Size, SizePosTop, none },
        { "width", CheckPosWidth, Kind::Size, SizePosWidth, none },
        { "height", CheckPosHeight, Kind::Size, SizePosHeight, none },
        { "visibility", CheckVisiblity, Kind::Keyword, ComboVisiblity, QLatin1String(CSSVisibilityValues) },
        { "float", CheckClip, Kind::Keyword, ComboClip, QLatin1String(CSSFloatValues) },
        { "clear", CheckClear, Kind::Keyword, ComboClear, QLatin1String(CSSClearValues) },
        { "z-index", CheckZOrder, Kind::Text, EditZOrder, none },
    };
}

// Derives the enabled state of the controls from the check boxes and the current selection,
// without touching any value. It can therefore be called at any time after the constructor has
// built the table, and calling it twice does no harm.
void TFormCSSEditor::EnabledRefresh()
{
    for (const Property& p : m_properties) {
        const bool on = p.check->isChecked();
        switch (p.kind) {
        case Kind::Size:
            static_cast<TFrameCSSSize*>(p.control)->SetEnabledEx(on);
            break;
        case Kind::Position:
            SizeAlign->SetEnabledEx(on);
            SizeVAlign->SetEnabledEx(on);
            break;
        case Kind::Color: {
            auto* frame = static_cast<TFrameColor*>(p.control);
            frame->setEnabled(on);
            ApplyEnabledColor(frame->ColorName, on);
            break;
        }
        case Kind::TextAlign:
            for (QToolButton* b : { BtFormatAlignL, BtFormatAlignC, BtFormatAlignR, BtFormatAlignJ })
                b->setEnabled(on);
            break;
        case Kind::FontFamily:
            FontName->setEnabled(on);
            ApplyEnabledColor(ComboFontName, on);
            break;
        case Kind::Text:
            p.control->setEnabled(on);
            // The colour goes to the inner edit of a file picker but to the dial itself. A Text
            // control that is neither would be cast to TFilePickerField, so it needs a branch of
            // its own.
            ApplyEnabledColor(p.control == EditZOrder ? static_cast<QWidget*>(EditZOrder)
                                                      : static_cast<TFilePickerField*>(p.control)->Edit,
                on);
            break;
        // Reached by Keyword and Decoration, whose control is a single widget. A new kind with a
        // null control must get its own case, because this one dereferences it.
        default:
            p.control->setEnabled(on);
            ApplyEnabledColor(p.control, on);
            break;
        }
    }
    for (int column = 0; column < BoxColumnCount; ++column) {
        // A partly checked box counts as off, and so does a box that is itself disabled.
        const bool on = boxCheck(column)->isEnabled() && boxCheck(column)->checkState() == Qt::Checked;
        switch (column) {
        case BoxMargin:
            FrameLayoutMargin->SetEnabledEx(on);
            break;
        case BoxBorderWidth:
            FrameBorderWidth->SetEnabledEx(on);
            break;
        case BoxBorderStyle:
            ComboBorderStyle->setEnabled(on);
            ApplyEnabledColor(ComboBorderStyle, on);
            break;
        case BoxBorderColor:
            ColorBorderColor->setEnabled(on);
            ApplyEnabledColor(ColorBorderColor->ColorName, on);
            break;
        default:
            FramePadding->SetEnabledEx(on);
            break;
        }
    }
    // Only the name is required: a property with an empty value can still be added.
    ButtonPropertyAdd->setEnabled(!ComboStyleElement->currentText().isEmpty());
    ButtonPropertyDelete->setEnabled(!ListViewProperty->selectedItems().isEmpty());
}

void TFormCSSEditor::FillFontNames()
{
    FontName->LoadItems();
}

// Edit loads the sheet before the dialog is shown, so the font list is loaded again here with the
// sheet's values already in the controls.
void TFormCSSEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FillFontNames();
    EnabledRefresh();
    LayoutSetClick(nullptr);
}

// Puts one value read from a sheet into the control of its property, according to the kind.
// controlValue is the way back. A value the control cannot show is not lost, because
// LoadFromStyleSheet keeps the original bytes beside it.
void TFormCSSEditor::loadValue(const Property& p, const SjisString& value)
{
    const QString text = U(value);
    switch (p.kind) {
    case Kind::Keyword:
        // Lowered first, since CSS keywords may be written in any case while the word lists are
        // compared against lower-case text.
        SelectKeyword(static_cast<QComboBox*>(p.control), text.toLower(), p.values);
        break;
    case Kind::Size:
        static_cast<TFrameCSSSize*>(p.control)->SetValue(text);
        break;
    case Kind::Color: {
        auto* frame = static_cast<TFrameColor*>(p.control);
        frame->ColorName->setEditText(text.toUpper());
        frame->ColorNameChange();
        break;
    }
    case Kind::Text:
        if (p.control == EditZOrder)
            EditZOrder->setText(text);
        else
            static_cast<TFilePickerField*>(p.control)->SetText(text);
        break;
    case Kind::FontFamily:
        // The quotes are left out for display; fontFamilyText puts them back where a name needs
        // them.
        FontName->SetText(U(withoutQuotes(value)));
        break;
    case Kind::Decoration: {
        // Without the blocker, the first setCheckState() would run CheckListFontStyleClickCheck on
        // a half-filled list, and it would check "なし" again.
        const QSignalBlocker blocker(CheckListFontStyle);
        CheckListFontStyle->item(0)->setCheckState(Qt::Unchecked);
        for (const QString& item : CommaTextToList(text.toLower())) {
            const int index = CommaListIndexOf(item, p.values);
            if (index >= 0)
                CheckListFontStyle->item(index)->setCheckState(Qt::Checked);
        }
        // Item 0 is worked out from the other items and not taken from the text, so it ends up
        // checked exactly when no decoration is. lastSide is set to match, ready for the user's
        // next click.
        bool decoration = false;
        for (int i = 1; i < CheckListFontStyle->count(); ++i)
            decoration = decoration || CheckListFontStyle->item(i)->checkState() == Qt::Checked;
        CheckListFontStyle->item(0)->setCheckState(decoration ? Qt::Unchecked : Qt::Checked);
        CheckListFontStyle->setProperty("lastSide", decoration ? 1 : 0);
        break;
    }
    case Kind::TextAlign: {
        const int index = CommaListIndexOf(text.toLower(), p.values);
        // The index goes straight into this array, so CSSTextAlignValues must name at most these
        // four alignments, in this order. A word outside the list gives a negative index and
        // leaves the buttons as they were.
        QToolButton* buttons[] = { BtFormatAlignL, BtFormatAlignC, BtFormatAlignR, BtFormatAlignJ };
        if (index >= 0)
            buttons[index]->setChecked(true);
        break;
    }
    case Kind::Position: {
        const QStringList items = CommaTextToList(text);
        SizeAlign->SetValue(items.value(0));
        // With a single item the same value goes to both frames: "center" is shown as centre in
        // both directions. With none, both receive an empty string.
        SizeVAlign->SetValue(items.value(items.size() > 1 ? 1 : 0));
        break;
    }
    }
}

// Reads a control back as the CSS value it stands for. LoadFromStyleSheet also calls it right
// after loading, to learn how a value looks once it has passed through the control, so the result
// must depend on the control's state alone.
SjisString TFormCSSEditor::controlValue(const Property& p) const
{
    switch (p.kind) {
    case Kind::Keyword:
        return B(SelectedKeyword(static_cast<QComboBox*>(p.control), p.values));
    case Kind::Size:
        return B(static_cast<TFrameCSSSize*>(p.control)->Value());
    case Kind::Color:
        return ApplyTagCase(3, B(static_cast<TFrameColor*>(p.control)->ColorName->currentText()));
    case Kind::Text:
        return B(p.control == EditZOrder ? EditZOrder->text() : static_cast<TFilePickerField*>(p.control)->Text());
    case Kind::FontFamily:
        return fontFamilyText(FontName->Text());
    case Kind::Decoration: {
        // Joins the words of the checked items with blanks: with items 1 and 3 checked, the result
        // is entry 1, a blank and entry 3 of the list. The list items and the words must therefore
        // stand in the same order.
        QStringList words;
        for (int i = 0; i < CheckListFontStyle->count(); ++i) {
            if (CheckListFontStyle->item(i)->checkState() == Qt::Checked)
                words << CommaListItem(i, p.values);
        }
        return B(words.join(QLatin1Char(' ')));
    }
    case Kind::TextAlign: {
        const QToolButton* buttons[] = { BtFormatAlignL, BtFormatAlignC, BtFormatAlignR, BtFormatAlignJ };
        for (int i = 0; i < 4; ++i) {
            if (buttons[i]->isChecked())
                return B(CommaListItem(i, p.values));
        }
        // Only a fallback, as the exclusive group starts with one button checked and keeps it that
        // way.
        return SjisString();
    }
    case Kind::Position:
        // Horizontal first, then vertical, which is the order CSS expects and the order loadValue
        // reads.
        return B(SizeAlign->Value() + QLatin1Char(' ') + SizeVAlign->Value());
    }
    // The cases above return by themselves; this serves a kind that has no case.
    return SjisString();
}

// A row keeps the bytes it was read from: while it shows what it was filled
// with, those bytes are written back.
void TFormCSSEditor::addOtherRow(const QString& name, const QString& value, const SjisString& bytes)
{
    auto* item = new QTreeWidgetItem(ListViewProperty, { name, value });
    // Bytes are missing when the user adds a row. Such a row gets no stored data and is encoded
    // from its text on saving, except when the value is empty too, where empty bytes are the right
    // record.
    if (!bytes.empty() || value.isEmpty()) {
        // Column 1 carries two roles: the bytes as read, and the text they were shown as.
        // SaveToStyleSheet compares the second with the cell to decide whether the first still
        // applies.
        item->setData(1, Qt::UserRole, QByteArray::fromStdString(bytes.bytes()));
        item->setData(1, Qt::UserRole + 1, value);
    }
}

namespace {

// The sides and the parts (width, style, colour) a border property sets, as
// bits; false for a name outside the border family.
bool borderParts(std::string_view name, int& sides, int& parts)
{
    if (name.substr(0, 6) != "border")
        return false;
    name.remove_prefix(6);
    static const char* const sideNames[] = { "-top", "-right", "-bottom", "-left" };
    static const char* const partNames[] = { "-width", "-style", "-color" };
    // Starts with all four sides and all three parts, which is what plain "border" sets. A side or
    // part found in the name narrows this: "border-top-color" ends with sides 1 and parts 4,
    // "border-width" with sides 15 and parts 1.
    sides = 0xF;
    parts = 0x7;
    for (int i = 0; i < 4; ++i) {
        const std::string_view side = sideNames[i];
        if (name.substr(0, side.size()) == side) {
            sides = 1 << i;
            name.remove_prefix(side.size());
            break;
        }
    }
    if (name.empty())
        return true;
    for (int i = 0; i < 3; ++i) {
        if (name == partNames[i]) {
            parts = 1 << i;
            return true;
        }
    }
    // Something follows that is no known part, as in "border-collapse". sides and parts have been
    // written by now, so a caller may use them only when the result is true.
    return false;
}

// Whether a shorthand sets what the longhand sets (background sets
// background-color, font sets line-height too, border-top and border-color
// share the top colour).
bool setsLonghand(const SjisString& shorthand, const SjisString& longhand)
{
    const std::string_view s = shorthand.view();
    const std::string_view l = longhand.view();
    int sidesS = 0, partsS = 0, sidesL = 0, partsL = 0;
    // Two border properties clash only if they share a side and a part. "border-top" (1, 7) and
    // "border-color" (15, 4) share the top colour; "border-width" (15, 1) and "border-color" (15,
    // 4) have no part in common.
    if (borderParts(s, sidesS, partsS) && borderParts(l, sidesL, partsL))
        return (sidesS & sidesL) && (partsS & partsL);
    if (s == "font" && l == "line-height")
        return true;
    // The hyphen must follow directly and have something after it, so "background" matches
    // "background-color" but not itself. The length is tested first, which keeps the index in
    // range.
    return l.size() > s.size() + 1 && l.substr(0, s.size()) == s && l[s.size()] == '-';
}

} // namespace

// Sorts the declarations three ways: those in the property table go to their control, those m_box
// accepts go to the box page, and the rest become rows in the list. The position of each is kept,
// because the order of shorthands and longhands decides which one wins.
void TFormCSSEditor::LoadFromStyleSheet(const TStyleSheet& sheet)
{
    m_loaded.clear();
    struct Other {
        SjisString name, value;
        int index;
    };
    std::vector<Other> others;
    std::vector<std::pair<SjisString, int>> mapped;
    for (int i = 0; i < sheet.Count(); ++i) {
        // Property names are compared in lower case, as the table holds them, so "Color" finds
        // "color".
        const SjisString name = SjisLowerCase(sheet.GetName(i));
        const SjisString value = sheet.GetValue(i);
        auto p = std::find_if(m_properties.begin(), m_properties.end(),
            [&](const Property& q) { return name == SjisString(q.name); });
        if (p != m_properties.end()) {
            p->check->setChecked(true);
            loadValue(*p, value);
            // The value as read is stored now, while the shown half stays empty until the loop
            // below, when the whole sheet is in the controls. If a property occurs twice, the
            // later value replaces the earlier one here and in the control.
            m_loaded[p->name] = { value, SjisString() };
            mapped.emplace_back(name, i);
        } else if (m_box.Load(name, value)) {
            mapped.emplace_back(name, i);
        } else {
            others.push_back({ name, value, i });
        }
    }
    // What each control gives back for a value it was handed: a value it
    // cannot show is written back as it was read, until the user changes it.
    for (const Property& p : m_properties) {
        auto loaded = m_loaded.find(p.name);
        if (loaded != m_loaded.end())
            loaded->second.shown = controlValue(p);
    }
    // A shorthand written before a longhand the controls write keeps its
    // place ahead of them, so that it does not override the longhand.
    for (const Other& other : others) {
        // In "background: red; background-color: blue" the shorthand has index 0 and the mapped
        // longhand index 1, so the row is marked as leading. The other way round, the shorthand
        // comes later and has to stay behind the longhand, so it is not marked.
        const bool leading = std::any_of(mapped.begin(), mapped.end(), [&](const auto& m) {
            return m.second > other.index && setsLonghand(other.name, m.first);
        });
        addOtherRow(U(other.name), U(other.value), other.value);
        // addOtherRow appends, so the new row is the last one. The mark is kept in column 0, apart
        // from the bytes in column 1.
        ListViewProperty->topLevelItem(ListViewProperty->topLevelItemCount() - 1)
            ->setData(0, Qt::UserRole, leading);
    }
    // A side's declaration has switched the box table to per-side rows.
    if (!m_box.AllSides() && CheckLayoutBoth->isChecked()) {
        // setChecked() does not emit clicked(), so the handler is called by hand to bring the page
        // in line with the check box.
        CheckLayoutBoth->setChecked(false);
        CheckLayoutBothClick();
    }
    showBoxTable();
}

// Writes the sheet anew in a fixed order: leading rows, the table's properties with the box
// properties among them, then the remaining rows. Since later declarations override earlier ones,
// moving these steps could change what the sheet means. The form itself is not altered, so the
// preview can use this too.
void TFormCSSEditor::SaveToStyleSheet(TStyleSheet& sheet) const
{
    sheet.Clear();
    const auto addOthers = [&](bool leading) {
        for (int i = 0; i < ListViewProperty->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = ListViewProperty->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toBool() != leading)
                continue;
            // Both tests are needed: the text must still be what the row was filled with, and the
            // bytes must be present. ButtonPropertyAddClick clears the bytes but leaves the stored
            // text, so a row it has changed fails the second test even if the new text equals the
            // old.
            const bool untouched = item->data(1, Qt::UserRole + 1).toString() == item->text(1)
                && item->data(1, Qt::UserRole).isValid();
            sheet.Add(B(item->text(0)),
                untouched ? SjisString(item->data(1, Qt::UserRole).toByteArray().toStdString()) : B(item->text(1)));
        }
    };
    addOthers(true);
    for (const Property& p : m_properties) {
        // Marks the place of the box properties, just after text-indent. The test stands before
        // the check box is looked at, so they are written even when list-style-type is off.
        // Renaming or removing that table entry would drop them from the output.
        if (std::string_view(p.name) == "list-style-type")
            m_box.Save(sheet);
        if (!p.check->isChecked())
            continue;
        SjisString value = controlValue(p);
        // If the control still gives what it gave right after loading, the original bytes are
        // used. For "Arial,Verdana" the control yields "Arial, Verdana" both times, so the sheet
        // gets back "Arial,Verdana" without the added blank. Changing a value and then restoring
        // it has the same result.
        const auto loaded = m_loaded.find(p.name);
        if (loaded != m_loaded.end() && loaded->second.shown == value)
            value = loaded->second.written;
        sheet.Add(SjisString(p.name), value);
    }
    addOthers(false);
}

// Loads, shows and saves in one call. On cancel the caller gets its own text back unchanged. As an
// accepted edit may also return an equal text, m_confirmed records how the dialog ended, and
// EditStyleSheetInEditor asks for it afterwards.
SjisString TFormCSSEditor::Edit(const SjisString& text, const SjisString& prefix, const SjisString& suffix)
{
    TStyleSheet sheet;
    sheet.SetText(text);
    LoadFromStyleSheet(sheet);
    m_confirmed = RunDialog(*this) == QDialog::Accepted;
    if (!m_confirmed)
        return text;
    SaveToStyleSheet(sheet);
    return sheet.GetText(prefix, suffix);
}

// Changes the first row with this name, whatever its case, or appends a new one if there is none.
// A changed row takes over the spelling typed here and keeps its mark as leading; a new row has no
// mark and is written after the mapped properties.
void TFormCSSEditor::ButtonPropertyAddClick()
{
    const QString name = ComboStyleElement->currentText();
    for (int i = 0; i < ListViewProperty->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListViewProperty->topLevelItem(i);
        if (item->text(0).compare(name, Qt::CaseInsensitive) == 0) {
            item->setText(0, name);
            item->setText(1, EditPropValue->text());
            // Drops the bytes that belonged to the old value, so that SaveToStyleSheet encodes the
            // new text.
            item->setData(1, Qt::UserRole, QVariant());
            return;
        }
    }
    addOtherRow(name, EditPropValue->text(), SjisString());
    // Selects the new row, so it can be deleted at once.
    ListViewProperty->setCurrentItem(ListViewProperty->topLevelItem(ListViewProperty->topLevelItemCount() - 1));
    EnabledRefresh();
}

void TFormCSSEditor::ButtonPropertyDeleteClick()
{
    const QList<QTreeWidgetItem*> selected = ListViewProperty->selectedItems();
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    // The selected list still holds the old pointer and must not be used after this.
    if (!selected.isEmpty())
        delete selected.front();
    EnabledRefresh();
}

// Copies the clicked row into the two fields. As the name then matches that row, pressing
// ButtonPropertyAdd changes a row of that name instead of adding another.
void TFormCSSEditor::ListViewPropertyClick()
{
    const QList<QTreeWidgetItem*> selected = ListViewProperty->selectedItems();
    if (selected.isEmpty())
        return;
    ComboStyleElement->setEditText(selected.front()->text(0));
    EditPropValue->setText(selected.front()->text(1));
    EnabledRefresh();
}

// "なし" stays exclusive: the side checked last wins.
void TFormCSSEditor::CheckListFontStyleClickCheck()
{
    // The handler changes check states itself; unblocked, each change would emit itemChanged and
    // enter it again.
    const QSignalBlocker blocker(CheckListFontStyle);
    bool none = CheckListFontStyle->item(0)->checkState() == Qt::Checked;
    bool decoration = false;
    for (int i = 1; i < CheckListFontStyle->count(); ++i)
        decoration = decoration || CheckListFontStyle->item(i)->checkState() == Qt::Checked;
    // Clearing the last decoration falls back to "なし", so the list does not end up with nothing
    // checked.
    if (!none && !decoration) {
        CheckListFontStyle->setProperty("lastSide", 0);
        CheckListFontStyle->item(0)->setCheckState(Qt::Checked);
    } else if (none && decoration) {
        // Both sides are checked, so the one that was not chosen last is the new one. From the
        // start state (0), checking "下線" unchecks "なし" and stores 1; checking "なし" next finds 1,
        // clears the decorations and stores 0.
        if (CheckListFontStyle->property("lastSide").toInt() == 1) {
            for (int i = 1; i < CheckListFontStyle->count(); ++i)
                CheckListFontStyle->item(i)->setCheckState(Qt::Unchecked);
            CheckListFontStyle->setProperty("lastSide", 0);
        } else {
            CheckListFontStyle->item(0)->setCheckState(Qt::Unchecked);
            CheckListFontStyle->setProperty("lastSide", 1);
        }
    }
}

// Previews the form as it stands, without closing or accepting it: the values go into a temporary
// sheet by the same route as the final save, so the preview and the result agree.
void TFormCSSEditor::ButtonPreviewClick()
{
    TStyleSheet sheet;
    SaveToStyleSheet(sheet);
    TFormPreviewTag preview(this);
    preview.setWindowTitle(QStringLiteral("スタイル シートのプレビュー"));
    preview.SetPreviewText(sheet.GetText(SjisString(), kCRLF));
    RunDialog(preview);
}

// Runs the editor once on a text. The text is replaced only if the dialog was accepted; on cancel
// it stays as it was and the result is false, so the caller can skip its own update.
bool EditStyleSheetInEditor(SjisString& text, const SjisString& prefix, const SjisString& suffix, QWidget* owner)
{
    TFormCSSEditor editor(owner);
    const SjisString answer = editor.Edit(text, prefix, suffix);
    if (!editor.Confirmed())
        return false;
    text = answer;
    return true;
}
