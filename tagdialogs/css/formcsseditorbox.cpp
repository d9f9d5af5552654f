// The page "境界" of the style-sheet editor: margin, border and padding for
// all sides at once or side by side.

#include "tagdialogs/css/formcsseditor.h"

#include "foundation/controls/dialedit.h"
#include "foundation/lumocnst.h"
#include "foundation/tags/tagcolor.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/css/framecsssize.h"
#include "tagdialogs/css/keywordcombo.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A box check box may show grey (the chosen sides differ); a click on it
// never leaves it grey.
class TBoxCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt's own cycle for a tristate box passes through grey, and ChangeLayout skips a grey column,
    // so such a click would write nothing. Here grey goes to checked, which makes ChangeLayout
    // write the shown value to the chosen sides; the next click goes to unchecked and clears them.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// The tag is kept as a dynamic property, because the click handler connected in setUpBoxPage reads
// it back to tell ChangeLayout which column to write.
TBoxCheckBox* newBoxCheck(const char* name, const QString& caption, int tag)
{
    auto* check = new TBoxCheckBox(caption);
    check->setObjectName(QLatin1String(name));
    check->setTristate(true);
    check->setProperty("tag", tag);
    return check;
}

// Indexed by table row, so the order must match the button arrays in targetRows: 0 top, 1 left, 2
// right, 3 bottom.
const char* const kSideCaptions[] = { "↑ 上側", "← 左側", "→ 右側", "↓ 下側" };

// The tag of each column's controls: 1 margin, 2 border width, 4 border
// colour, 3 border style, 5 padding.
int columnTag(int column)
{
    // Tags and column numbers don't run in step: column 2 (colour) has tag 4 and column 3 (style)
    // has tag 3. Passing a column where a tag is expected would swap these two.
    static const int tags[BoxColumnCount] = { 1, 2, 4, 3, 5 };
    return tags[column];
}

} // namespace

// Creates the page's widgets and stores them in the members; value changes are wired up later in
// setUpBoxPage, which needs these members set. Only the four side buttons are connected here.
QWidget* TFormCSSEditor::buildBoxPage()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);

    auto* sides = new QHBoxLayout;
    sides->addWidget(new QLabel(QStringLiteral("編集対象:")));
    struct Side {
        // A reference to the member pointer, so that the assignment in the loop below sets
        // LayoutSetT and the others themselves, not a copy.
        QToolButton*& button;
        const char* name;
        const char* caption;
    } buttons[] = {
        { LayoutSetT, "LayoutSetT", "↑" },
        { LayoutSetL, "LayoutSetL", "←" },
        { LayoutSetR, "LayoutSetR", "→" },
        { LayoutSetD, "LayoutSetD", "↓" },
    };
    for (Side& s : buttons) {
        s.button = new QToolButton;
        s.button->setObjectName(QLatin1String(s.name));
        s.button->setText(QString::fromUtf8(s.caption));
        s.button->setCheckable(true);
        s.button->setAutoRaise(true);
        sides->addWidget(s.button);
        // The lambda outlives the local array, so it captures this plain pointer by value instead
        // of the loop's reference.
        QToolButton* b = s.button;
        connect(b, &QToolButton::clicked, this, [this, b] { LayoutSetClick(b); });
    }
    LayoutSetAll = new QToolButton;
    LayoutSetAll->setObjectName(QStringLiteral("LayoutSetAll"));
    LayoutSetAll->setText(QStringLiteral("全"));
    LayoutSetAll->setAutoRaise(true);
    sides->addWidget(LayoutSetAll);
    sides->addStretch(1);
    CheckLayoutBoth = NewCheck("CheckLayoutBoth", QStringLiteral("4方向とも同じ値(&B)"), true);
    sides->addWidget(CheckLayoutBoth);
    layout->addLayout(sides);

    ListViewLayout = new QTreeWidget;
    ListViewLayout->setObjectName(QStringLiteral("ListViewLayout"));
    ListViewLayout->setColumnCount(6);
    ListViewLayout->setHeaderLabels({ QStringLiteral("方向"), QStringLiteral("マージン"), QStringLiteral("境界幅"),
        QStringLiteral("境界色"), QStringLiteral("境界スタイル"), QStringLiteral("パディング") });
    ListViewLayout->setRootIsDecorated(false);
    // The list only displays the table; the sides to edit are chosen with the buttons above it.
    ListViewLayout->setSelectionMode(QAbstractItemView::NoSelection);
    ListViewLayout->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewLayout->header()->setSectionsClickable(false);
    ListViewLayout->header()->setSectionResizeMode(QHeaderView::Stretch);
    ListViewLayout->setFixedHeight(ListViewLayout->header()->sizeHint().height() + 4 * 20 + 6);
    layout->addWidget(ListViewLayout);

    QGridLayout* grid = nullptr;
    auto* group = new QGroupBox(QStringLiteral("境界線の設定"));
    grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    CheckLayoutMargin = newBoxCheck("CheckLayoutMargin", QStringLiteral("マージン(&M)"), 1);
    FrameLayoutMargin = new TFrameCSSSize;
    FrameLayoutMargin->setObjectName(QStringLiteral("FrameLayoutMargin"));
    CheckBorderWidth = newBoxCheck("CheckBorderWidth", QStringLiteral("枠の幅(&W)"), 2);
    FrameBorderWidth = new TFrameCSSSize;
    FrameBorderWidth->setObjectName(QStringLiteral("FrameBorderWidth"));
    CheckBorderStyle = newBoxCheck("CheckBorderStyle", QStringLiteral("枠のスタイル(&S)"), 3);
    ComboBorderStyle = NewKeywordList("ComboBorderStyle",
        { QStringLiteral("線なし"), QStringLiteral("点線"), QStringLiteral("破線"), QStringLiteral("実線"),
            QStringLiteral("二重線"), QStringLiteral("くぼんだ線"), QStringLiteral("浮き出した線"),
            QStringLiteral("インセット"), QStringLiteral("アウトセット") });
    CheckBorderColor = newBoxCheck("CheckBorderColor", QStringLiteral("枠の色(&C)"), 4);
    ColorBorderColor = new TFrameColor;
    ColorBorderColor->setObjectName(QStringLiteral("ColorBorderColor"));
    CheckPadding = newBoxCheck("CheckPadding", QStringLiteral("パディング(&P)"), 5);
    FramePadding = new TFrameCSSSize;
    FramePadding->setObjectName(QStringLiteral("FramePadding"));
    const std::pair<QCheckBox*, QWidget*> rows[] = { { CheckLayoutMargin, FrameLayoutMargin },
        { CheckBorderWidth, FrameBorderWidth }, { CheckBorderStyle, ComboBorderStyle },
        { CheckBorderColor, ColorBorderColor }, { CheckPadding, FramePadding } };
    for (const auto& [check, control] : rows) {
        // Read once for each pair: adding the check box makes the grid grow, so asking again for
        // the control would put it one row lower.
        const int row = grid->rowCount();
        grid->addWidget(check, row, 0);
        grid->addWidget(control, row, 1);
    }
    layout->addWidget(group);
    layout->addStretch(1);
    return content;
}

// Gives the controls their words, units and start values first and connects them afterwards, so
// that this preparation doesn't reach ChangeLayout and write into the table.
void TFormCSSEditor::setUpBoxPage()
{
    FrameLayoutMargin->SetReservedWords(0, false, QStringLiteral("auto"), { QStringLiteral("自動") });
    FrameLayoutMargin->AddUnits(0, { QStringLiteral("パーセント") }, QStringLiteral("%"));
    FrameBorderWidth->SetReservedWords(1, false, QStringLiteral("thin,medium,thick"),
        { QStringLiteral("細線"), QStringLiteral("中太線"), QStringLiteral("太線") });
    FrameBorderWidth->EditNumber->setText(QStringLiteral("1"));
    FramePadding->AddUnits(0, { QStringLiteral("パーセント") }, QStringLiteral("%"));
    FramePadding->BtPalette->hide();

    // The numbers passed to ChangeLayout here and below are the tags of columnTag, not column
    // indexes.
    FrameLayoutMargin->OnChange = [this] { ChangeLayout(1); };
    FrameBorderWidth->OnChange = [this] { ChangeLayout(2); };
    FramePadding->OnChange = [this] { ChangeLayout(5); };
    ColorBorderColor->OnColorChange = [this] { ChangeLayout(4); };
    // The colour can change through the frame's own callback or by text typed into its combo box,
    // so both routes lead to tag 4.
    connect(ColorBorderColor->ColorName, &QComboBox::editTextChanged, this, [this] { ChangeLayout(4); });
    connect(ComboBorderStyle, &QComboBox::currentIndexChanged, this, [this] { ChangeLayout(3); });
    for (QCheckBox* check : { CheckLayoutMargin, CheckBorderWidth, CheckBorderStyle, CheckBorderColor, CheckPadding })
        connect(check, &QCheckBox::clicked, this, [this, check] { ChangeLayout(check->property("tag").toInt()); });
    connect(CheckLayoutBoth, &QCheckBox::clicked, this, &TFormCSSEditor::CheckLayoutBothClick);
    connect(LayoutSetAll, &QToolButton::clicked, this, &TFormCSSEditor::LayoutSetAllClick);

    LayoutSetClick(nullptr);
    // Brings the table's mode, the side buttons and the list into line with the state
    // CheckLayoutBoth starts with.
    CheckLayoutBothClick();
}

// The array follows the column order of the table, in which colour comes before style; on the page
// the two stand the other way round. The column isn't range-checked.
QCheckBox* TFormCSSEditor::boxCheck(int column) const
{
    QCheckBox* checks[BoxColumnCount] = { CheckLayoutMargin, CheckBorderWidth, CheckBorderColor, CheckBorderStyle,
        CheckPadding };
    return checks[column];
}

// Answers the table rows that an edit applies to. With one value for all sides that is row 0
// whatever the buttons show; otherwise it is the pressed sides, so top and bottom give 0 and 3.
// The result is empty when no side is pressed, which callers have to handle.
std::vector<int> TFormCSSEditor::targetRows() const
{
    if (m_box.AllSides())
        return { 0 };
    std::vector<int> rows;
    const QToolButton* buttons[] = { LayoutSetT, LayoutSetL, LayoutSetR, LayoutSetD };
    for (int r = 0; r < 4; ++r) {
        if (buttons[r]->isChecked())
            rows.push_back(r);
    }
    return rows;
}

QString TFormCSSEditor::boxControlValue(int column) const
{
    switch (column) {
    case BoxMargin:
        return FrameLayoutMargin->Value();
    case BoxBorderWidth:
        return FrameBorderWidth->Value();
    case BoxBorderStyle:
        return SelectedKeyword(ComboBorderStyle, QLatin1String(CSSBorderStyleValues));
    case BoxBorderColor:
        return ColorBorderColor->ColorName->currentText();
    default:
        return FramePadding->Value();
    }
}

// Rebuilds the list from the table. A cell without a value appears as "-", which is display text
// and is not stored.
void TFormCSSEditor::showBoxTable()
{
    ListViewLayout->clear();
    for (int r = 0; r < m_box.RowCount(); ++r) {
        QStringList cells{ m_box.AllSides() ? QStringLiteral("全方向") : QString::fromUtf8(kSideCaptions[r]) };
        for (int column = 0; column < BoxColumnCount; ++column) {
            const TBoxTable::Cell& cell = m_box.At(r, column);
            cells << (cell ? cp932::toUnicode(*cell) : QStringLiteral("-"));
        }
        new QTreeWidgetItem(ListViewLayout, cells);
    }
}

void TFormCSSEditor::CheckLayoutBothClick()
{
    EnabledRefresh();
    QToolButton* buttons[] = { LayoutSetT, LayoutSetL, LayoutSetR, LayoutSetD };
    const bool all = CheckLayoutBoth->isChecked();
    // The mode must change before the calls below, since targetRows, showBoxTable and
    // LayoutSetClick all ask the table for it.
    m_box.SetAllSides(all);
    for (QToolButton* b : buttons) {
        // Switching to separate sides releases all four buttons, so no side is chosen at first and
        // LayoutSetClick below disables the five check boxes until one is pressed.
        b->setChecked(all);
        b->setEnabled(!all);
    }
    LayoutSetAll->setEnabled(!all);
    showBoxTable();
    LayoutSetClick(nullptr);
}

// Call this after the set of pressed buttons has changed; sender is the button clicked, or null
// when the change came from code.
void TFormCSSEditor::LayoutSetClick(QToolButton* sender)
{
    if (m_box.AllSides()) {
        // The click has already toggled the button, so it is pressed down again: in this mode all
        // sides count as chosen.
        if (sender)
            sender->setChecked(true);
        RefreshLayoutList();
        return;
    }
    if (targetRows().empty()) {
        for (int column = 0; column < BoxColumnCount; ++column) {
            boxCheck(column)->setEnabled(false);
            // setCheckState doesn't emit clicked, so ChangeLayout isn't run and the values in the
            // table stay.
            boxCheck(column)->setCheckState(Qt::Unchecked);
        }
        EnabledRefresh();
        return;
    }
    RefreshLayoutList();
}

// Releases the buttons only if all four are down. With three pressed, the first click presses the
// fourth and a second click releases them all. setChecked emits no clicked, hence the single
// LayoutSetClick at the end.
void TFormCSSEditor::LayoutSetAllClick()
{
    const bool allDown = LayoutSetT->isChecked() && LayoutSetL->isChecked() && LayoutSetR->isChecked()
        && LayoutSetD->isChecked();
    for (QToolButton* b : { LayoutSetT, LayoutSetL, LayoutSetR, LayoutSetD })
        b->setChecked(!allDown);
    LayoutSetClick(nullptr);
}

// Loads the chosen sides from the table into the check boxes and controls, the opposite direction
// to ChangeLayout.
void TFormCSSEditor::RefreshLayoutList()
{
    if (!LayoutSetAll)
        return;
    // Filling the controls sends change signals. Without this flag ChangeLayout would answer them
    // by writing back to the table while it is still being read.
    Refreshing = true;
    const std::vector<int> rows = targetRows();
    for (BoxColumn column : BoxColumnOrder) {
        QCheckBox* check = boxCheck(column);
        check->setEnabled(true);
        int set = 0;
        bool differ = false;
        const TBoxTable::Cell* first = nullptr;
        for (int r : rows) {
            const TBoxTable::Cell& cell = m_box.At(r, column);
            if (cell) {
                ++set;
                if (!first)
                    first = &cell;
                differ = differ || *cell != **first;
            }
        }
        // Grey: some chosen sides have a value and some none, or their
        // values differ (the control can show only one of them).
        const int unset = static_cast<int>(rows.size()) - set;
        // With top and bottom chosen: 10px on both gives set 2, unset 0 and a tick; 10px and none
        // gives set 1, unset 1 and grey; 10px and 5px differ and give grey with 10px shown; none
        // on both gives set 0, unset 2 and no tick.
        check->setCheckState(!rows.empty() && unset == 0 && !differ ? Qt::Checked
                : set == 0 && unset > 0                  ? Qt::Unchecked
                                                         : Qt::PartiallyChecked);
        const QString value = first ? cp932::toUnicode(**first) : QString();
        switch (column) {
        case BoxMargin:
            // The default is only shown in the control; the table cell stays empty until the box
            // is ticked.
            FrameLayoutMargin->SetValue(first ? value : QStringLiteral("0px"));
            break;
        case BoxBorderWidth:
            FrameBorderWidth->SetValue(first ? value : QStringLiteral("1px"));
            break;
        case BoxBorderStyle:
            SelectKeyword(ComboBorderStyle, first ? value.toLower() : QStringLiteral("none"),
                QLatin1String(CSSBorderStyleValues));
            break;
        case BoxBorderColor:
            ColorBorderColor->ColorName->setEditText(first ? value : cp932::toUnicode(ColorToText(0)));
            ColorBorderColor->ColorNameChange();
            break;
        default:
            FramePadding->SetValue(first ? value : QStringLiteral("0px"));
            break;
        }
    }
    // Still under the flag, so signals caused by enabling or disabling controls are ignored as
    // well.
    EnabledRefresh();
    Refreshing = false;
}

// Writes the controls into the table for the chosen sides. A tag limits this to its one column,
// for example tag 4 to column 2; tag 0 takes all columns.
void TFormCSSEditor::ChangeLayout(int tag)
{
    if (Refreshing)
        return;
    const std::vector<int> rows = targetRows();
    if (rows.empty())
        return;
    for (int column = 0; column < BoxColumnCount; ++column) {
        if (tag != 0 && columnTag(column) != tag)
            continue;
        const Qt::CheckState state = boxCheck(column)->checkState();
        // Grey means the sides disagree, so their separate values are left alone rather than
        // overwritten with the one shown.
        if (state == Qt::PartiallyChecked)
            continue;
        // An unticked box stores an empty cell, which removes the property from the chosen sides.
        const TBoxTable::Cell cell = state == Qt::Checked
            ? TBoxTable::Cell(cp932::fromUnicode(boxControlValue(column)))
            : std::nullopt;
        for (int r : rows)
            m_box.Set(r, column, cell);
    }
    EnabledRefresh();
    showBoxTable();
}
