/*
 * Edits the cells and rows of an HTML table owned by the caller, with a grid to choose cells and
 * side pages for their attributes. FillFromCurrentCell loads the controls from the current cell
 * and its row; a change in a control goes through writeCells or writeRows into the whole
 * selection, and m_filling keeps the two directions apart. Operations that alter the table's shape
 * change the table first, then call RefreshGrid, which brings grid, size boxes and controls back
 * in step. TableTag must be set before the dialog is used, and edits land in it at once.
 */
#include "tagdialogs/table/formtablebuild.h"

#include "foundation/codes/textfile.h"
#include "foundation/controls/dialedit.h"
#include "foundation/controls/historycombobox.h"
#include "foundation/mainform.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/folders.h"
#include "foundation/options.h"
#include "foundation/table/csvdb.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "foundation/messages.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/formpreviewtag.h"
#include "tagdialogs/base/stylesheeteditor.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tagdialogs/table/tabledialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const SjisString kCrLf("\r\n");

// A style combo keeping its history of 32 texts in StyleHist.ini.
THistoryComboBox* styleHistory(const char* name, const char* section)
{
    auto* c = new THistoryComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setMinimumWidth(160);
    c->SetHistoryCount(32);
    // Names the section alone; showEvent names the ini file and loads the history, so the list is
    // not read before the dialog is shown.
    c->SetSubKey(QString::fromLatin1(section));
    return c;
}

// Splits a CRLF-separated list of names. Empty parts are dropped, so an empty text gives an empty
// list and not one blank entry.
QStringList lines(const SjisString& text)
{
    return FromSjis(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QComboBox* editCombo(const char* name)
{
    QComboBox* c = NewEditCombo(name);
    c->setMinimumWidth(160);
    return c;
}

// A check box with three radio buttons in a row; answers the row widget.
QWidget* radios(QRadioButton* (&out)[3], const char* names[3], const QStringList& captions)
{
    std::vector<QWidget*> row;
    for (int i = 0; i < 3; ++i) {
        // The middle button starts chosen, the same one that choose() falls back to.
        out[i] = NewRadio(names[i], captions[i], i == 1);
        row.push_back(out[i]);
    }
    return RowOf(row);
}

// Answers 1, 2 or 3 for the first, middle or last button, and 2 when none is checked. It never
// answers 0, which the writers store themselves when the check box is off.
int chosen(QRadioButton* const (&r)[3])
{
    return r[0]->isChecked() ? 1 : r[2]->isChecked() ? 3 : 2;
}

// The reverse of chosen(): 1 and 3 pick the outer buttons and 2 the middle one. A value outside 1
// to 3, such as the 0 of an unused attribute, also picks the middle, so a group is not left
// without a choice.
void choose(QRadioButton* const (&r)[3], int value)
{
    r[value >= 1 && value <= 3 ? value - 1 : 1]->setChecked(true);
}

// Colour and state are changed together here. EnabledRefresh sets the radio buttons directly
// instead, without the colour step.
void enable(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* w : widgets) {
        w->setEnabled(on);
        ApplyEnabledColor(w, on);
    }
}

// A heading line of the class and ID lists is not a name.
QString nameOf(QComboBox* combo)
{
    // Clearing the combo changes its text, so its change signal runs the same writer again from
    // inside this call. The nested pass finds no heading mark and ends there, and both passes
    // store an empty name.
    if (combo->currentText().startsWith(u'■')) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    return combo->currentText();
}

} // namespace

// Creates the widgets with their starting values first and connects the property controls last, so
// that the initial texts and ranges set here do not reach the writers.
TFormTableBuild::TFormTableBuild(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormTableBuild"));
    setWindowTitle(QStringLiteral("テーブルのセルの設定"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QToolBar(this);
    bar->setMovable(false);
    bar->addWidget(new QLabel(QStringLiteral(" サイズ: ")));
    EditCellWidth = new QSpinBox;
    EditCellWidth->setObjectName(QStringLiteral("EditCellWidth"));
    EditCellWidth->setToolTip(QStringLiteral("横のセル数"));
    // Setting the range also lifts the starting value from 0 to 1, so a table of one column later
    // raises no valueChanged; see ApplyGridSize.
    EditCellWidth->setRange(1, 99);
    bar->addWidget(EditCellWidth);
    bar->addWidget(new QLabel(QStringLiteral(" × ")));
    EditCellHeight = new QSpinBox;
    EditCellHeight->setObjectName(QStringLiteral("EditCellHeight"));
    EditCellHeight->setToolTip(QStringLiteral("縦のセル数"));
    EditCellHeight->setRange(1, 99);
    bar->addWidget(EditCellHeight);
    bar->addSeparator();
    // Captures by reference and is used only while the constructor runs. The slot it connects
    // outlives it, so the slots passed in capture this and, where needed, n by value.
    const auto action = [&](const char* name, const QString& caption, auto slot) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    ActClose = action("ActClose", QStringLiteral("閉じる(&C)"), [this] { accept(); });
    ActTagPreview = action("ActTagPreview", QStringLiteral("タグのプレビュー(&P)"), [this] {
        TFormPreviewTag preview(this);
        preview.SetPreviewText(TableTag->GetRowsHTML(CurrentTagTextSettings()));
        preview.exec();
    });
    ActLoad = action("ActLoad", QStringLiteral("開く"), [this] {
        TCoolOpenDialog dialog(this);
        dialog.Filter = QStringLiteral("CSV ファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*");
        dialog.DefaultExt = QStringLiteral("csv");
        if (dialog.Execute())
            LoadCsv(dialog.FileName);
    });
    ActSave = action("ActSave", QStringLiteral("保存"), [this] {
        TCoolSaveDialog dialog(this);
        dialog.Filter = QStringLiteral("CSV ファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*");
        dialog.DefaultExt = QStringLiteral("csv");
        if (dialog.Execute())
            SaveCsv(dialog.FileName);
    });
    for (int n = 0; n < 4; ++n) {
        // Letters A to D stand for n = 0 to 3, while the browser options and OpenInBrowser are
        // numbered from 1: button C has n = 2 and uses entry 3. showEvent applies the same shift
        // to BrowserPath.
        const QChar letter(u'A' + n);
        const QString name = LumoOption.BrowserName[std::size_t(n + 1)].isEmpty()
            ? QStringLiteral("ブラウザ%1でプレビュー").arg(letter)
            : LumoOption.BrowserName[std::size_t(n + 1)];
        ActPreview[n] = action("ActPreview", name + QStringLiteral("(&%1)").arg(letter), [this, n] {
            TTextfileManager file;
            // The page goes out as the bytes PreviewPage built, with no change of encoding on the
            // way. All four buttons write the same Temp.html, so a new preview replaces the last
            // one.
            file.Text = PreviewPage().bytes();
            const QString path = GetProfileFolder() + QStringLiteral("Temp.html");
            try {
                file.SaveToFileRaw(path);
            } catch (...) {
                // Without a freshly written page the browser is not started, since Temp.html could
                // still hold the page of an earlier preview.
                return;
            }
            OpenInBrowser(path, n + 1);
        });
        // Replaces the shared name given by action() with one for each button, ActPreviewA to
        // ActPreviewD.
        ActPreview[n]->setObjectName(QStringLiteral("ActPreview%1").arg(letter));
    }
    ActCellRenketsu = action("ActCellRenketsu", QStringLiteral("セルの連結(&S)"), [this] { JoinSelection(); });
    ActCellBunkai = action("ActCellBunkai", QStringLiteral("セルの分解(&U)"), [this] { SplitCurrent(); });
    ActRowInsert = action("ActRowInsert", QStringLiteral("行の挿入(&R)"), [this] { InsertRow(); });
    ActRowDelete = action("ActRowDelete", QStringLiteral("行の削除(&W)"), [this] { DeleteRow(); });
    ActColInsert = action("ActColInsert", QStringLiteral("列の挿入(&C)"), [this] { InsertColumn(); });
    ActColDelete = action("ActColDelete", QStringLiteral("列の削除(&L)"), [this] { DeleteColumn(); });
    ActCellDelete = action("ActCellDelete", QStringLiteral("セルの削除(&D)"), [this] { DeleteSelectedCells(); });
    for (QAction* a : { ActClose, ActTagPreview })
        bar->addAction(a);
    bar->addSeparator();
    bar->addAction(ActLoad);
    bar->addAction(ActSave);
    bar->addSeparator();
    for (QAction* a : ActPreview)
        bar->addAction(a);
    layout->addWidget(bar);
    // The cell operations on a row of their own, so that nothing is folded away.
    bar = new QToolBar(this);
    bar->setMovable(false);
    for (QAction* a : { ActCellRenketsu, ActCellBunkai, ActRowInsert, ActRowDelete, ActColInsert, ActColDelete,
                        ActCellDelete })
        bar->addAction(a);
    layout->addWidget(bar);

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // Contiguous selection keeps the selected cells one rectangle. selection() reads the first
    // range alone and relies on this.
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // No editing in place: the grid shows a text derived from the cell by TableCellText, and the
    // content itself is edited in MemoCaption.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    // The grid's own action list serves as its context menu, so the order of the addActions calls
    // below is the order of the menu.
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid->addActions({ ActCellRenketsu, ActCellBunkai });
    Grid->addAction(new QAction(this));
    Grid->actions().last()->setSeparator(true);
    Grid->addActions({ ActRowInsert, ActRowDelete, ActColInsert, ActColDelete, ActCellDelete });
    body->addWidget(Grid, 1);

    auto* side = new QVBoxLayout;
    body->addLayout(side);
    auto* memoLabel = new QLabel(QStringLiteral("テキスト(&T):"));
    side->addWidget(memoLabel);
    MemoCaption = new QPlainTextEdit;
    memoLabel->setBuddy(MemoCaption);
    MemoCaption->setObjectName(QStringLiteral("MemoCaption"));
    MemoCaption->setMaximumHeight(80);
    side->addWidget(MemoCaption);
    auto* kindRow = new QHBoxLayout;
    auto* kindLabel = new QLabel(QStringLiteral("セルの種類(&I):"));
    kindRow->addWidget(kindLabel);
    ComboCellKind = NewList("ComboCellKind", { QStringLiteral("標準"), QStringLiteral("見出し") });
    kindLabel->setBuddy(ComboCellKind);
    kindRow->addWidget(ComboCellKind);
    side->addLayout(kindRow);
    auto* pages = new QTabWidget;
    side->addWidget(pages);
    // Adds a tab with one group box and answers the grid inside it. The stretch under the box
    // keeps the rows at the top when the pages differ in height.
    const auto page = [&](const QString& caption, const QString& group) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        auto* box = new QGroupBox(group);
        auto* g = new QGridLayout(box);
        l->addWidget(box);
        l->addStretch(1);
        pages->addTab(w, caption);
        return g;
    };
    // The order of the names and captions fixes the stored numbers: left or top is 1, the middle
    // 2, right or bottom 3, as chosen() and choose() count. The cell page and the row page share
    // these lists.
    static const char* alignNames[3] = { "RadioAlignLeft", "RadioAlignCenter", "RadioAlignRight" };
    static const char* valignNames[3] = { "RadioVAlignTop", "RadioVAlignMiddle", "RadioVAlignBottom" };
    const QStringList alignCaptions { QStringLiteral("左(&L)"), QStringLiteral("中央(&C)"), QStringLiteral("右(&R)") };
    const QStringList valignCaptions { QStringLiteral("上(&T)"), QStringLiteral("中央(&M)"), QStringLiteral("下(&B)") };

    QGridLayout* cell = page(QStringLiteral("セル"), QStringLiteral("セルのプロパティ <TD>"));
    CheckAlign = NewCheck("CheckAlign", QStringLiteral("左右の配置(&A)"));
    AddGridRow(cell, CheckAlign, { radios(RadioAlign, alignNames, alignCaptions) });
    CheckVAlign = NewCheck("CheckVAlign", QStringLiteral("上下の配置(&V)"));
    AddGridRow(cell, CheckVAlign, { radios(RadioVAlign, valignNames, valignCaptions) });
    // The order matters: index 0 is stored as unit 1 (percent) and index 1 as unit 2 (pixels), and
    // FillFromCurrentCell maps them back the same way.
    const QStringList units { QStringLiteral("パーセント"), QStringLiteral("ピクセル") };
    CheckWidth = NewCheck("CheckWidth", QStringLiteral("横幅(&W)"));
    EditWidth = NewDial("EditWidth", 1, 99999, 100);
    ComboWidth = NewList("ComboWidth", units);
    AddGridRow(cell, CheckWidth, { EditWidth, ComboWidth });
    CheckHeight = NewCheck("CheckHeight", QStringLiteral("縦幅(&E)"));
    EditHeight = NewDial("EditHeight", 1, 99999, 100);
    ComboHeight = NewList("ComboHeight", units);
    AddGridRow(cell, CheckHeight, { EditHeight, ComboHeight });
    CheckBackGround = NewCheck("CheckBackGround", QStringLiteral("背景の画像(&G)"));
    EditBackGround = new TFilePickerField(2);
    EditBackGround->setObjectName(QStringLiteral("EditBackGround"));
    AddGridRow(cell, CheckBackGround, { EditBackGround });
    CheckBGColor = NewCheck("CheckBGColor", QStringLiteral("背景の色(&K)"));
    FrameBGColor = new TFrameColor;
    FrameBGColor->setObjectName(QStringLiteral("FrameBGColor"));
    // FillFromCurrentCell shows the same white for a cell that has no colour text.
    FrameBGColor->SetText(QStringLiteral("#FFFFFF"));
    AddGridRow(cell, CheckBGColor, { FrameBGColor });
    CheckNoWrap = NewCheck("CheckNoWrap", QStringLiteral("改行を制限する(&Z)"));
    AddGridRow(cell, CheckNoWrap, {});

    QGridLayout* row = page(QStringLiteral("セルの列"), QStringLiteral("セルの列のプロパティ <TR>"));
    CheckRowAlign = NewCheck("CheckRowAlign", QStringLiteral("左右の配置(&A)"));
    AddGridRow(row, CheckRowAlign, { radios(RadioRowAlign, alignNames, alignCaptions) });
    CheckRowVAlign = NewCheck("CheckRowVAlign", QStringLiteral("上下の配置(&V)"));
    AddGridRow(row, CheckRowVAlign, { radios(RadioRowVAlign, valignNames, valignCaptions) });
    CheckRowBGColor = NewCheck("CheckRowBGColor", QStringLiteral("背景の色(&B)"));
    FrameRowBGColor = new TFrameColor;
    FrameRowBGColor->setObjectName(QStringLiteral("FrameRowBGColor"));
    FrameRowBGColor->SetText(QStringLiteral("#FFFFFF"));
    AddGridRow(row, CheckRowBGColor, { FrameRowBGColor });

    QGridLayout* style = page(QStringLiteral("スタイル"), QStringLiteral("セルの列のスタイル <TR>"));
    CheckRowStyle = NewCheck("CheckRowStyle", QStringLiteral("スタイルシート(&T)"));
    ComboRowStyle = styleHistory("ComboRowStyle", "StyleTR");
    auto* rowStyleButton = new QPushButton(QStringLiteral("..."));
    rowStyleButton->setObjectName(QStringLiteral("SpeedButtonRowStyle"));
    rowStyleButton->setToolTip(QStringLiteral("スタイルの編集"));
    AddGridRow(style, CheckRowStyle, { ComboRowStyle, rowStyleButton });
    CheckRowClass = NewCheck("CheckRowClass", QStringLiteral("クラス(&L)"));
    ComboRowClass = editCombo("ComboRowClass");
    AddGridRow(style, CheckRowClass, { ComboRowClass });
    CheckRowID = NewCheck("CheckRowID", QStringLiteral("ID(&D)"));
    ComboRowID = editCombo("ComboRowID");
    AddGridRow(style, CheckRowID, { ComboRowID });
    AddGridRow(style, new QLabel(QStringLiteral("セルのスタイル <TD>")), {});
    CheckCellStyle = NewCheck("CheckCellStyle", QStringLiteral("スタイルシート(&S)"));
    ComboCellStyle = styleHistory("ComboCellStyle", "StyleTD");
    auto* cellStyleButton = new QPushButton(QStringLiteral("..."));
    cellStyleButton->setObjectName(QStringLiteral("SpeedButtonCellStyle"));
    cellStyleButton->setToolTip(QStringLiteral("スタイルの編集"));
    AddGridRow(style, CheckCellStyle, { ComboCellStyle, cellStyleButton });
    // The style-sheet editor on a style combo's text; a confirmed text becomes
    // the combo's, which writes it into the cells or rows.
    const auto editStyle = [this](QComboBox* combo) {
        SjisString text = Sjis(combo->currentText());
        if (!EditStyleSheet(text, SjisString(), SjisString(), this))
            return;
        // The text goes in before AddHistory, and the edit signal it raises is what carries the
        // style into the selection. On cancel the function has already returned and neither step
        // happens.
        combo->setEditText(FromSjis(text).trimmed());
        if (auto* history = qobject_cast<THistoryComboBox*>(combo))
            history->AddHistory(); // saved at once to StyleHist.ini

    };
    // editStyle is copied into both slots because it is a local of the constructor and is gone by
    // the time a button is clicked. The combo is looked up through this at the click.
    connect(rowStyleButton, &QPushButton::clicked, this, [this, editStyle] { editStyle(ComboRowStyle); });
    connect(cellStyleButton, &QPushButton::clicked, this, [this, editStyle] { editStyle(ComboCellStyle); });
    CheckCellClass = NewCheck("CheckCellClass", QStringLiteral("クラス(&C)"));
    ComboCellClass = editCombo("ComboCellClass");
    AddGridRow(style, CheckCellClass, { ComboCellClass });
    CheckCellID = NewCheck("CheckCellID", QStringLiteral("ID(&I)"));
    ComboCellID = editCombo("ComboCellID");
    AddGridRow(style, CheckCellID, { ComboCellID });
    side->addStretch(1);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_status->setFont(QToolTip::font());
    m_status->setFixedHeight(QFontMetrics(QToolTip::font()).height() + 7);
    layout->addWidget(m_status);

    // The property controls write into the cells and rows of the selection.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { FillFromCurrentCell(); });
    connect(EditCellWidth, &QSpinBox::valueChanged, this, [this] { sizeChanged(); });
    connect(EditCellHeight, &QSpinBox::valueChanged, this, [this] { sizeChanged(); });
    connect(MemoCaption, &QPlainTextEdit::textChanged, this, [this] {
        // The edit box separates lines with LF while cells hold CRLF. The text is converted once,
        // then given to each selected cell; FillFromCurrentCell does the reverse when loading.
        const SjisString text = Sjis(MemoCaption->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        writeCells([&](TTableCell& c) { c.Content = text; });
    });
    connect(ComboCellKind, &QComboBox::currentIndexChanged, this,
            [this](int i) { writeCells([i](TTableCell& c) { c.IsHeader = i == 1; }); });
    // Connects one control to one writer. The writer reads the controls when the signal fires, not
    // when it is connected. While the controls are being loaded the slot still runs, but
    // writeCells then returns at once and the EnabledRefresh at the end of the load settles the
    // states.
    const auto cellRule = [this](auto* sender, auto signal, std::function<void(TTableCell&)> write) {
        connect(sender, signal, this, [this, write] {
            EnabledRefresh();
            writeCells(write);
        });
    };
    // Alignment is stored as one number: 0 for no attribute, otherwise 1 to 3 from chosen(). With
    // the box checked and the right button chosen the cell gets 3; unchecking the box stores 0, so
    // the earlier choice is not kept in the cell.
    const auto alignWrite = [this](TTableCell& c) { c.Align = CheckAlign->isChecked() ? std::uint8_t(chosen(RadioAlign)) : 0; };
    const auto valignWrite = [this](TTableCell& c) { c.VAlign = CheckVAlign->isChecked() ? std::uint8_t(chosen(RadioVAlign)) : 0; };
    // The unit doubles as the on/off switch: 0 means unused, 1 percent, 2 pixels. The number is
    // stored in either case, so 50 with the box unchecked gives unit 0 and width 50, and checking
    // the box again finds the 50 still there.
    const auto widthWrite = [this](TTableCell& c) {
        c.WidthUnit = CheckWidth->isChecked() ? (ComboWidth->currentIndex() == 0 ? 1 : 2) : 0;
        c.Width = EditWidth->IntValue();
    };
    const auto heightWrite = [this](TTableCell& c) {
        c.HeightUnit = CheckHeight->isChecked() ? (ComboHeight->currentIndex() == 0 ? 1 : 2) : 0;
        c.Height = EditHeight->IntValue();
    };
    // Buttons are connected through clicked, which setChecked does not raise, so loading a cell
    // does not trigger these writers. The dials, lists and text combos below can signal a change
    // made by code too, and for them the m_filling test in writeCells is needed.
    for (QAbstractButton* b : { static_cast<QAbstractButton*>(CheckAlign), static_cast<QAbstractButton*>(RadioAlign[0]),
                                static_cast<QAbstractButton*>(RadioAlign[1]), static_cast<QAbstractButton*>(RadioAlign[2]) })
        cellRule(b, &QAbstractButton::clicked, alignWrite);
    for (QAbstractButton* b : { static_cast<QAbstractButton*>(CheckVAlign), static_cast<QAbstractButton*>(RadioVAlign[0]),
                                static_cast<QAbstractButton*>(RadioVAlign[1]), static_cast<QAbstractButton*>(RadioVAlign[2]) })
        cellRule(b, &QAbstractButton::clicked, valignWrite);
    cellRule(CheckWidth, &QCheckBox::clicked, widthWrite);
    cellRule(EditWidth, &TDialEdit::OnChange, widthWrite);
    cellRule(ComboWidth, &QComboBox::currentIndexChanged, widthWrite);
    cellRule(CheckHeight, &QCheckBox::clicked, heightWrite);
    cellRule(EditHeight, &TDialEdit::OnChange, heightWrite);
    cellRule(ComboHeight, &QComboBox::currentIndexChanged, heightWrite);
    // The file name is stored even when the box is off; UseBackground carries the on/off state.
    // Colours, styles, classes and IDs keep flag and text apart in the same way.
    const auto backgroundWrite = [this](TTableCell& c) {
        c.UseBackground = CheckBackGround->isChecked();
        c.Background = Sjis(EditBackGround->Text());
    };
    cellRule(CheckBackGround, &QCheckBox::clicked, backgroundWrite);
    cellRule(EditBackGround->Edit, &QComboBox::editTextChanged, backgroundWrite);
    const auto bgWrite = [this](TTableCell& c) {
        c.UseBgColor = CheckBGColor->isChecked();
        c.BgColor = Sjis(FrameBGColor->Text());
    };
    cellRule(CheckBGColor, &QCheckBox::clicked, bgWrite);
    // A callback rather than a Qt signal, so it cannot go through cellRule. EnabledRefresh is not
    // needed, as a new colour changes no check box.
    FrameBGColor->OnColorChange = [this, bgWrite] { writeCells(bgWrite); };
    cellRule(CheckNoWrap, &QCheckBox::clicked, [this](TTableCell& c) { c.NoWrap = CheckNoWrap->isChecked(); });
    // Ties a check box and a combo to a flag and a text of the cell, chosen by member pointers.
    // The writer copies its pointers, since the parameters end with this call while the
    // connections remain. The text passes through nameOf, which turns a list heading into an empty
    // name.
    const auto cellName = [&](QCheckBox* check, QComboBox* combo, bool TTableCell::*use, SjisString TTableCell::*value) {
        const auto write = [check, combo, use, value](TTableCell& c) {
            c.*use = check->isChecked();
            c.*value = Sjis(nameOf(combo));
        };
        cellRule(check, &QCheckBox::clicked, write);
        cellRule(combo, &QComboBox::currentTextChanged, write);
    };
    cellName(CheckCellStyle, ComboCellStyle, &TTableCell::UseStyle, &TTableCell::Style);
    cellName(CheckCellClass, ComboCellClass, &TTableCell::UseClass, &TTableCell::ClassAttr);
    cellName(CheckCellID, ComboCellID, &TTableCell::UseId, &TTableCell::Id);

    // The row counterpart of cellRule: the same order of steps, but the writer gets each row of
    // the selection once, however many columns are selected.
    const auto rowRule = [this](auto* sender, auto signal, std::function<void(TTableRow&)> write) {
        connect(sender, signal, this, [this, write] {
            EnabledRefresh();
            writeRows(write);
        });
    };
    const auto rowAlign = [this](TTableRow& r) { r.Align = CheckRowAlign->isChecked() ? std::uint8_t(chosen(RadioRowAlign)) : 0; };
    const auto rowVAlign = [this](TTableRow& r) { r.VAlign = CheckRowVAlign->isChecked() ? std::uint8_t(chosen(RadioRowVAlign)) : 0; };
    for (QAbstractButton* b : { static_cast<QAbstractButton*>(CheckRowAlign), static_cast<QAbstractButton*>(RadioRowAlign[0]),
                                static_cast<QAbstractButton*>(RadioRowAlign[1]), static_cast<QAbstractButton*>(RadioRowAlign[2]) })
        rowRule(b, &QAbstractButton::clicked, rowAlign);
    for (QAbstractButton* b : { static_cast<QAbstractButton*>(CheckRowVAlign), static_cast<QAbstractButton*>(RadioRowVAlign[0]),
                                static_cast<QAbstractButton*>(RadioRowVAlign[1]), static_cast<QAbstractButton*>(RadioRowVAlign[2]) })
        rowRule(b, &QAbstractButton::clicked, rowVAlign);
    const auto rowBg = [this](TTableRow& r) {
        r.UseBgColor = CheckRowBGColor->isChecked();
        r.BgColor = Sjis(FrameRowBGColor->Text());
    };
    rowRule(CheckRowBGColor, &QCheckBox::clicked, rowBg);
    // As for the cell colour, the callback writes directly.
    FrameRowBGColor->OnColorChange = [this, rowBg] { writeRows(rowBg); };
    const auto rowName = [&](QCheckBox* check, QComboBox* combo, bool TTableRow::*use, SjisString TTableRow::*value) {
        const auto write = [check, combo, use, value](TTableRow& r) {
            r.*use = check->isChecked();
            r.*value = Sjis(nameOf(combo));
        };
        rowRule(check, &QCheckBox::clicked, write);
        rowRule(combo, &QComboBox::currentTextChanged, write);
    };
    rowName(CheckRowStyle, ComboRowStyle, &TTableRow::UseStyle, &TTableRow::Style);
    rowName(CheckRowClass, ComboRowClass, &TTableRow::UseClass, &TTableRow::ClassAttr);
    rowName(CheckRowID, ComboRowID, &TTableRow::UseId, &TTableRow::Id);
    resize(1240, 560);
}

// Builds the class list (kind 0) or ID list (kind 1) for cells, which may be TD or TH. Names valid
// for both come first, in reverse of the TD order, then the names of each element under a heading.
// With TD names a, b, c and TH names b, c, d the result is c, b, the TD heading, a, the TH
// heading, d.
QStringList ListCellSelectorNames(const SjisString& selectors, int kind)
{
    const TTagTextSettings s = CurrentTagTextSettings();
    const QStringList td = lines(ListSelectorNames(SjisString("TD"), selectors, kind));
    const QStringList th = lines(ListSelectorNames(SjisString("TH"), selectors, kind));
    const auto has = [](const QStringList& list, const QString& name) {
        // Names that differ only in case count as the same, and a shared name is listed in its TD
        // spelling because the first loop walks the TD list.
        return list.contains(name, Qt::CaseInsensitive);
    };
    QStringList out, tdOnly, thOnly;
    for (auto it = td.crbegin(); it != td.crend(); ++it) {
        if (has(th, *it))
            out << *it; // usable on both, first
    }
    for (const QString& n : td)
        if (!has(th, n))
            tdOnly << n;
    for (const QString& n : th)
        if (!has(td, n))
            thOnly << n;
    const auto heading = [&](const char* element) {
        // The leading ■ is what nameOf looks for to keep a heading from being stored as a name, so
        // the two must change together.
        return QStringLiteral("■ <%1> のみ ----------------").arg(FromSjis(ApplyTagCase(s, 1, SjisString(element))));
    };
    if (!tdOnly.isEmpty())
        out << heading("TD") << tdOnly;
    if (!thOnly.isEmpty())
        out << heading("TH") << thOnly;
    return out;
}

void TFormTableBuild::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The document's selectors for the class and ID lists, the style histories.
    const SjisString selectors = MainForm() ? MainForm()->GetDocumentSelectors() : SjisString();
    const auto fill = [](QComboBox* combo, const QStringList& items) {
        // clear() and addItems() both alter the text of an editable combo. The saved text goes
        // back last, so the combo, and through its change signal the selected cells, end with the
        // text they had before.
        const QString text = combo->currentText();
        combo->clear();
        combo->addItems(items);
        combo->setEditText(text);
    };
    fill(ComboCellClass, ListCellSelectorNames(selectors, 0));
    fill(ComboCellID, ListCellSelectorNames(selectors, 1));
    fill(ComboRowClass, lines(ListSelectorNames(SjisString("TR"), selectors, 0)));
    fill(ComboRowID, lines(ListSelectorNames(SjisString("TR"), selectors, 1)));
    for (QComboBox* combo : { ComboRowStyle, ComboCellStyle }) {
        // The cast holds because both combos were created by styleHistory.
        auto* history = static_cast<THistoryComboBox*>(combo);
        // The file must be named before LoadHistory reads it; the text is saved and put back
        // around the load, as in fill above.
        history->SetIniFileName(GetProfileFolder() + QStringLiteral("StyleHist.ini"));
        const QString text = history->currentText();
        history->LoadHistory();
        history->setEditText(text);
    }
    // Comes after the lists are filled, so the controls end up showing the current cell and its
    // row and not leftovers of the filling.
    RefreshGrid();
    for (int n = 0; n < 4; ++n)
        ActPreview[n]->setEnabled(!LumoOption.BrowserPath[std::size_t(n + 1)].isEmpty());
    EnabledRefresh();
}

// Takes the size from the two boxes without waiting for a signal. A spin box set to the value it
// already holds raises no valueChanged, so for a 1 x 1 table nothing would reach the table or the
// grid without this call.
void TFormTableBuild::ApplyGridSize()
{
    if (!TableTag)
        return;
    TableTag->ColCount = EditCellWidth->value();
    TableTag->RowCount = EditCellHeight->value();
    RefreshGrid();
}

// Either box changing writes both counts, so the box not touched must already agree with the
// table; RefreshGrid sees to that after operations that change the size.
void TFormTableBuild::sizeChanged()
{
    if (!TableTag || m_filling)
        return;
    TableTag->ColCount = EditCellWidth->value();
    TableTag->RowCount = EditCellHeight->value();
    RefreshGrid();
}

// Makes the grid follow the table. Table columns and rows count from 1 and grid positions from 0,
// so table cell (3, 2) is grid row 1, column 2. Call it after any change to the table's size or
// structure.
void TFormTableBuild::RefreshGrid()
{
    if (!TableTag)
        return;
    // Stays in force to the end of the function. Resizing the grid or setting the current cell
    // would otherwise start FillFromCurrentCell halfway through; it is called once at the end
    // instead.
    const QSignalBlocker block(Grid);
    Grid->setColumnCount(TableTag->ColCount);
    Grid->setRowCount(TableTag->RowCount);
    QStringList cols, rows;
    for (int i = 1; i <= TableTag->ColCount; ++i)
        cols << QString::asprintf("%2d", i);
    for (int i = 1; i <= TableTag->RowCount; ++i)
        rows << QString::asprintf("%2d", i);
    Grid->setHorizontalHeaderLabels(cols);
    Grid->setVerticalHeaderLabels(rows);
    for (int c = 1; c <= TableTag->ColCount; ++c) {
        for (int r = 1; r <= TableTag->RowCount; ++r) {
            // Items left from an earlier refresh are reused. A position added by growth has none
            // yet, so one is created, and setItem hands its ownership to the grid.
            QTableWidgetItem* item = Grid->item(r - 1, c - 1);
            if (!item) {
                item = new QTableWidgetItem;
                Grid->setItem(r - 1, c - 1, item);
            }
            item->setText(TableCellText(*TableTag, c, r));
            // Covered cells appear in the disabled text colour, in keeping with writeCells, which
            // passes over them.
            item->setForeground(TableTag->Cells(c, r).Covered ? palette().color(QPalette::Disabled, QPalette::Text)
                                                              : palette().color(QPalette::Text));
        }
    }
    // currentRow() is -1 when no cell is current. FillFromCurrentCell would then return without
    // loading anything, so the first cell is made current.
    if (Grid->currentRow() < 0 && TableTag->RowCount > 0 && TableTag->ColCount > 0)
        Grid->setCurrentCell(0, 0);
    {
        // Blocked because the new values come from the table itself; sizeChanged would otherwise
        // write them back and refresh a second time. The boxes start at 1, hence the lower limit.
        const QSignalBlocker w(EditCellWidth), h(EditCellHeight);
        EditCellWidth->setValue(std::max(1, TableTag->ColCount));
        EditCellHeight->setValue(std::max(1, TableTag->RowCount));
    }
    FillFromCurrentCell();
}

// Answers the selection as a rectangle in table numbering, both ends inclusive. Grid columns 0 to
// 2 in grid row 1 give left 1, right 3, top 2, bottom 2. With nothing selected it is the current
// cell, or cell (1, 1) if there is no current cell either.
TCellRect TFormTableBuild::selection() const
{
    TCellRect r;
    const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
    if (ranges.isEmpty()) {
        r.left = r.right = std::max(0, Grid->currentColumn()) + 1;
        r.top = r.bottom = std::max(0, Grid->currentRow()) + 1;
        return r;
    }
    r.left = ranges.first().leftColumn() + 1;
    r.right = ranges.first().rightColumn() + 1;
    r.top = ranges.first().topRow() + 1;
    r.bottom = ranges.first().bottomRow() + 1;
    return r;
}

// Runs a writer on each selected cell that is not covered, so one change in a control reaches the
// whole rectangle.
void TFormTableBuild::writeCells(const std::function<void(TTableCell&)>& write)
{
    // While controls are being loaded their change signals arrive here too. Without this test,
    // values of the current cell would be copied over the rest of the selection.
    if (m_filling || !TableTag)
        return;
    const TCellRect r = selection();
    for (int c = r.left; c <= r.right; ++c) {
        for (int w = r.top; w <= r.bottom; ++w) {
            TTableCell& cell = TableTag->Cells(c, w);
            if (cell.Covered)
                continue;
            write(cell);
            // Updates just this item's text. A full RefreshGrid would reload MemoCaption and lose
            // the cursor position while the user types.
            if (QTableWidgetItem* item = Grid->item(w - 1, c - 1))
                item->setText(TableCellText(*TableTag, c, w));
        }
    }
}

// Applies a writer to each table row the selection touches; the selected columns play no part. A
// selection over grid rows 1 to 3 writes table rows 2, 3 and 4. The grid texts are left alone.
void TFormTableBuild::writeRows(const std::function<void(TTableRow&)>& write)
{
    if (m_filling || !TableTag)
        return;
    const TCellRect r = selection();
    for (int w = r.top; w <= r.bottom; ++w)
        write(TableTag->Rows(w));
}

// Loads the controls from the current cell and its row. With several cells selected, the values
// shown are those of the current cell, not a mix of the selection.
void TFormTableBuild::FillFromCurrentCell()
{
    if (!TableTag || Grid->currentRow() < 0 || Grid->currentColumn() < 0)
        return;
    // Set until all controls are loaded. Do not return between here and the reset below, or the
    // dialog would go on ignoring the user's edits.
    m_filling = true;
    const int col = Grid->currentColumn() + 1;
    const int row = Grid->currentRow() + 1;
    const TTableCell& c = TableTag->Cells(col, row);
    // For a covered cell the controls listed next are switched off. EnabledRefresh later reads
    // this state back from CheckAlign, so CheckAlign must stay in the list.
    const bool open = !c.Covered;
    enable({ ComboCellKind, MemoCaption, CheckAlign, CheckVAlign, CheckWidth, CheckHeight, CheckBackGround,
             CheckBGColor, CheckNoWrap, CheckRowAlign, CheckRowVAlign, CheckRowBGColor },
           open);
    MemoCaption->setPlainText(FromSjis(c.Content).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ComboCellKind->setCurrentIndex(c.IsHeader ? 1 : 0);
    CheckAlign->setChecked(c.Align != 0);
    // An unused alignment is 0 and shows the middle button chosen under an unchecked box.
    choose(RadioAlign, c.Align);
    CheckVAlign->setChecked(c.VAlign != 0);
    choose(RadioVAlign, c.VAlign);
    CheckWidth->setChecked(c.WidthUnit != 0);
    // A width below 1 is shown as 100. This alone does not change the cell, because m_filling
    // holds back the writer; the 100 is stored once the user edits one of the width controls.
    // Height works the same way.
    EditWidth->SetValue(c.Width < 1 ? 100 : c.Width);
    // Unit 0, an unused width, shows as percent, like unit 1.
    ComboWidth->setCurrentIndex(c.WidthUnit == 2 ? 1 : 0);
    CheckHeight->setChecked(c.HeightUnit != 0);
    EditHeight->SetValue(c.Height < 1 ? 100 : c.Height);
    ComboHeight->setCurrentIndex(c.HeightUnit == 2 ? 1 : 0);
    CheckBackGround->setChecked(c.UseBackground);
    EditBackGround->SetText(FromSjis(c.Background));
    CheckBGColor->setChecked(c.UseBgColor);
    FrameBGColor->SetText(c.BgColor.empty() ? QStringLiteral("#FFFFFF") : FromSjis(c.BgColor));
    CheckNoWrap->setChecked(c.NoWrap);
    CheckCellStyle->setChecked(c.UseStyle);
    ComboCellStyle->setEditText(FromSjis(c.Style));
    CheckCellClass->setChecked(c.UseClass);
    ComboCellClass->setEditText(FromSjis(c.ClassAttr));
    CheckCellID->setChecked(c.UseId);
    ComboCellID->setEditText(FromSjis(c.Id));
    // Row attributes belong to the row of the current cell, so moving sideways in the grid loads
    // the same row values again.
    const TTableRow& r = TableTag->Rows(row);
    CheckRowAlign->setChecked(r.Align != 0);
    choose(RadioRowAlign, r.Align);
    CheckRowVAlign->setChecked(r.VAlign != 0);
    choose(RadioRowVAlign, r.VAlign);
    CheckRowBGColor->setChecked(r.UseBgColor);
    FrameRowBGColor->SetText(r.BgColor.empty() ? QStringLiteral("#FFFFFF") : FromSjis(r.BgColor));
    CheckRowStyle->setChecked(r.UseStyle);
    ComboRowStyle->setEditText(FromSjis(r.Style));
    CheckRowClass->setChecked(r.UseClass);
    ComboRowClass->setEditText(FromSjis(r.ClassAttr));
    CheckRowID->setChecked(r.UseId);
    ComboRowID->setEditText(FromSjis(r.Id));
    // Cleared before the last step, which only enables and disables widgets and writes nothing to
    // the table.
    m_filling = false;
    EnabledRefresh();
}

// Makes each value control follow its check box. It changes neither values nor the table, so it
// can be called at any point, even halfway through a load.
void TFormTableBuild::EnabledRefresh()
{
    // CheckAlign stands for the whole group that FillFromCurrentCell switches for covered cells.
    // When it is disabled, the value controls of the cell page stay off even where their boxes are
    // checked.
    const bool open = CheckAlign->isEnabled();
    for (QRadioButton* b : RadioAlign)
        b->setEnabled(open && CheckAlign->isChecked());
    for (QRadioButton* b : RadioVAlign)
        b->setEnabled(open && CheckVAlign->isChecked());
    enable({ EditWidth, ComboWidth }, open && CheckWidth->isChecked());
    enable({ EditHeight, ComboHeight }, open && CheckHeight->isChecked());
    enable({ EditBackGround }, open && CheckBackGround->isChecked());
    enable({ FrameBGColor }, open && CheckBGColor->isChecked());
    // From here on a control depends on its own check box alone, not on whether the current cell
    // is covered.
    for (QRadioButton* b : RadioRowAlign)
        b->setEnabled(CheckRowAlign->isChecked());
    for (QRadioButton* b : RadioRowVAlign)
        b->setEnabled(CheckRowVAlign->isChecked());
    enable({ FrameRowBGColor }, CheckRowBGColor->isChecked());
    enable({ ComboRowStyle }, CheckRowStyle->isChecked());
    enable({ ComboRowClass }, CheckRowClass->isChecked());
    enable({ ComboRowID }, CheckRowID->isChecked());
    enable({ ComboCellStyle }, CheckCellStyle->isChecked());
    enable({ ComboCellClass }, CheckCellClass->isChecked());
    enable({ ComboCellID }, CheckCellID->isChecked());
}

// The common answer to an operation that cannot be done. It returns nothing, so the void callers
// can leave with it in a single return statement.
void TFormTableBuild::refused()
{
    MessageBeep(MB_ICONWARNING);
}

// Like the other structure operations below, it uses TableTag without a null test, so the table
// must be set before the actions can be triggered. When JoinCells answers false the grid is not
// refreshed.
void TFormTableBuild::JoinSelection()
{
    if (!JoinCells(*TableTag, selection()))
        return refused();
    RefreshGrid();
}

void TFormTableBuild::SplitCurrent()
{
    // Read again after the call: the current cell is set to the position that col and row hold
    // once SplitCells is done.
    int col = Grid->currentColumn() + 1, row = Grid->currentRow() + 1;
    if (!SplitCells(*TableTag, col, row))
        return refused();
    // Set before the refresh, so that the controls loaded at its end are those of this cell.
    Grid->setCurrentCell(row - 1, col - 1);
    RefreshGrid();
}

void TFormTableBuild::InsertRow()
{
    // The table counts rows from 1: with the third grid row current, currentRow() is 2 and row 3
    // is passed. The row and column operations below convert in the same way.
    if (!InsertTableRow(*TableTag, Grid->currentRow() + 1))
        return refused();
    RefreshGrid();
}

void TFormTableBuild::DeleteRow()
{
    if (!DeleteTableRow(*TableTag, Grid->currentRow() + 1))
        return refused();
    // The refresh also copies the new row count into the size box, so the boxes need no separate
    // update after inserting or deleting.
    RefreshGrid();
}

void TFormTableBuild::InsertColumn()
{
    if (!InsertTableColumn(*TableTag, Grid->currentColumn() + 1))
        return refused();
    RefreshGrid();
}

void TFormTableBuild::DeleteColumn()
{
    if (!DeleteTableColumn(*TableTag, Grid->currentColumn() + 1))
        return refused();
    RefreshGrid();
}

// Works on the whole selection, not just the current cell. DeleteCells gives no result to test
// here, so there is no refusal and the grid is refreshed each time.
void TFormTableBuild::DeleteSelectedCells()
{
    DeleteCells(*TableTag, selection());
    RefreshGrid();
}

// Writes the table to a CSV file and answers whether that worked. A failure has already been shown
// to the user when false comes back, which is why ActSave can ignore the result.
bool TFormTableBuild::SaveCsv(const QString& fileName)
{
    TCsvDb csv;
    TableToCsv(*TableTag, csv);
    bool ok = true;
    try {
        csv.SaveToFile(fileName);
    } catch (const std::exception& e) {
        ok = false;
        ShowMessage(QString::fromUtf8(e.what()), this);
    }
    RefreshGrid();
    return ok;
}

// Reads the file into a separate TCsvDb first, so a file that cannot be read raises its exception
// before CsvToTable touches the table.
bool TFormTableBuild::LoadCsv(const QString& fileName)
{
    TCsvDb csv;
    bool ok = true;
    try {
        csv.LoadFromFile(fileName);
        CsvToTable(csv, *TableTag);
    } catch (const std::exception& e) {
        ok = false; // the grid stays as it was
        ShowMessage(QString::fromUtf8(e.what()), this);
    }
    // Runs after success and failure alike. After a successful load it also brings the size boxes
    // to the new table's counts.
    RefreshGrid();
    return ok;
}

// Wraps the table in a minimal page for the browser. TableTagText has to contain the opening table
// tag, since only the closing one is added here. The page is built as Shift_JIS text throughout,
// so the Japanese title is converted before it is joined on.
SjisString TFormTableBuild::PreviewPage() const
{
    SjisString page = SjisString("<HTML>") + kCrLf + Sjis(u"<HEAD><TITLE>テーブルのプレビュー</TITLE></HEAD>") + kCrLf
        + SjisString("<BODY>") + kCrLf;
    page += TableTagText;
    page += TableTag->GetRowsHTML(CurrentTagTextSettings());
    page += SjisString("</TABLE>") + kCrLf + SjisString("</BODY></HTML>");
    return page;
}

void RegisterTableBuilder()
{
    // Runs the builder on a table that stays the caller's. The dialog keeps just a pointer to it,
    // which is enough because the call does not return until the dialog has closed. cols and rows
    // carry the size in and out.
    SetTableBuilderRunner([](QWidget* owner, THTMLTableTag& table, const SjisString& text, int& cols, int& rows) {
        TFormTableBuild builder(owner);
        // Set before the size boxes, because their change signals already work on the table.
        builder.TableTag = &table;
        builder.TableTagText = text;
        builder.EditCellWidth->setValue(cols);
        builder.EditCellHeight->setValue(rows);
        builder.ApplyGridSize();
        RunDialog(builder);
        // The result of RunDialog is not looked at: edits went straight into the table, so the
        // size is handed back however the dialog was closed.
        cols = builder.EditCellWidth->value();
        rows = builder.EditCellHeight->value();
    });
}
