/*
 * Edits one CSS length in either of two modes, a number with a unit or a keyword, and reports
 * changes through OnChange. The checked mode button is the state that Value reads, and the click
 * handlers keep the visible control in step with it. Each combo box is paired by index with a
 * comma list, so captions and values have to match row by row, separators included. Methods that
 * select an item in code block the combo box's signals, which also silences the separator handler
 * of AddKeywordItems.
 */
#include "tagdialogs/css/framecsssize.h"

#include "foundation/controls/dialedit.h"
#include "foundation/lumocnst.h"
#include "foundation/utils.h"
#include "tagdialogs/css/csslength.h"
#include "tagdialogs/css/keywordcombo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

TFrameCSSSize::TFrameCSSSize(QWidget* parent)
    : QWidget(parent)
    , UnitValues(QLatin1String(CSSUnitValues))
{
    setObjectName(QStringLiteral("FrameCSSSize"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    PanelNumber = new QWidget;
    PanelNumber->setObjectName(QStringLiteral("PanelNumber"));
    auto* numberLayout = new QHBoxLayout(PanelNumber);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    numberLayout->setSpacing(2);
    EditNumber = new TDialEdit;
    EditNumber->setObjectName(QStringLiteral("EditNumber"));
    EditNumber->SetFormat(QStringLiteral("0.######"));
    EditNumber->setMaxLength(8);
    EditNumber->SetIncrement(1);
    EditNumber->SetQuantity(1);
    EditNumber->SetValue(16);
    EditNumber->setFixedWidth(72);
    // UnitValues starts as CSSUnitValues, and its entries have to match these rows, the empty
    // captions at 2 and 7 included.
    ComboNumber = NewKeywordList("ComboNumber",
        { QStringLiteral("ピクセル"), QStringLiteral("ポイント"), QString(), QStringLiteral("インチ"),
            QStringLiteral("センチメートル"), QStringLiteral("ミリメートル"), QStringLiteral("パイカ"), QString(),
            QStringLiteral("文字の高さ"), QStringLiteral("\"x\" の高さ") });
    numberLayout->addWidget(EditNumber);
    numberLayout->addWidget(ComboNumber, 1);
    layout->addWidget(PanelNumber, 1);

    ComboReserved = new QComboBox;
    ComboReserved->setObjectName(QStringLiteral("ComboReserved"));
    ComboReserved->setMaxVisibleItems(16);
    ComboReserved->hide();
    layout->addWidget(ComboReserved, 1);

    BtPalette = new QWidget;
    BtPalette->setObjectName(QStringLiteral("BtPalette"));
    auto* palette = new QHBoxLayout(BtPalette);
    palette->setContentsMargins(0, 0, 0, 0);
    palette->setSpacing(0);
    auto* group = new QButtonGroup(this);
    BtNumber = new QToolButton;
    BtNumber->setObjectName(QStringLiteral("BtNumber"));
    BtNumber->setText(QStringLiteral("数値"));
    BtNumber->setToolTip(QStringLiteral("数値入力モードに切り替えます"));
    BtReserved = new QToolButton;
    BtReserved->setObjectName(QStringLiteral("BtReserved"));
    BtReserved->setText(QStringLiteral("予約語"));
    BtReserved->setToolTip(QStringLiteral("予約語入力モードに切り替えます"));
    for (QToolButton* b : { BtNumber, BtReserved }) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        group->addButton(b);
        palette->addWidget(b);
    }
    BtNumber->setChecked(true);
    layout->addWidget(BtPalette);

    connect(BtNumber, &QToolButton::clicked, this, &TFrameCSSSize::BtNumberClick);
    connect(BtReserved, &QToolButton::clicked, this, &TFrameCSSSize::BtReservedClick);
    connect(EditNumber, &TDialEdit::OnChange, this, &TFrameCSSSize::fireChange);
    connect(ComboReserved, &QComboBox::currentIndexChanged, this, &TFrameCSSSize::fireChange);
    connect(ComboNumber, &QComboBox::currentIndexChanged, this, [this] {
        fireChange();
        ComboNumberChange();
    });
}

void TFrameCSSSize::fireChange()
{
    if (OnChange)
        OnChange();
}

// With 16 in the field, the unit entry "px" gives "16px" and "@" gives "16".
QString TFrameCSSSize::Value() const
{
    if (BtNumber->isChecked()) {
        const QString unit = CommaListItem(ComboNumber->currentIndex(), UnitValues);
        return EditNumber->text() + (unit == QLatin1String("@") ? QString() : unit);
    }
    return ComboReserved->currentIndex() < 0 ? QString() : CommaListItem(ComboReserved->currentIndex(), ReservedValues);
}

void TFrameCSSSize::SetValue(const QString& text)
{
    if (text.isEmpty())
        return;
    const CSSLengthParts parts = SplitCSSLength(text);
    if (parts.IsNumber) {
        const int unit = CommaListIndexOf(parts.Unit, UnitValues);
        if (unit >= 0 && unit < ComboNumber->count()) {
            {
                // Blocking keeps the connected handler from running here; ComboNumberChange is
                // called directly instead, even when the unit is already selected and no signal
                // would come.
                const QSignalBlocker blocker(ComboNumber);
                ComboNumber->setCurrentIndex(unit);
            }
            ComboNumberChange();
        }
        // Set after the unit, because ComboNumberChange loads the unit's own dial value into
        // EditNumber and would overwrite the number.
        EditNumber->setText(parts.Number);
        BtNumber->setChecked(true);
        BtNumberClick();
        return;
    }
    const int keyword = CommaListIndexOf(text, ReservedValues);
    if (keyword >= 0 && keyword < ComboReserved->count()) {
        // The change is reported once, by BtReservedClick below, after the mode has switched.
        const QSignalBlocker blocker(ComboReserved);
        ComboReserved->setCurrentIndex(keyword);
    }
    BtReserved->setChecked(true);
    BtReservedClick();
}

// Fits the number field to the selected unit: increment, quantity and value come from UnitDial, so
// choosing a known unit replaces the number shown. An unknown unit leaves these three as they are.
void TFrameCSSSize::ComboNumberChange()
{
    int index = ComboNumber->currentIndex();
    // The handler from AddKeywordItems stays silent when SetValue selects a row with signals
    // blocked, so a separator is stepped over here too: row 2 of the constructor's list becomes
    // row 3.
    if (index >= 0 && ComboNumber->itemText(index).isEmpty()) {
        const QSignalBlocker blocker(ComboNumber);
        ComboNumber->setCurrentIndex(++index);
    }
    EditNumber->SetMaxValue(EditNumber->MinValue());
    const CSSUnitDial dial = UnitDial(CommaListItem(index, UnitValues));
    if (!dial.Known)
        return;
    EditNumber->SetIncrement(dial.Increment);
    EditNumber->SetQuantity(dial.Quantity);
    EditNumber->SetValue(dial.Value);
}

// SetValue calls this as well, hence the setChecked: Value reads the button, so it has to be set
// before OnChange fires.
void TFrameCSSSize::BtNumberClick()
{
    BtNumber->setChecked(true);
    ComboReserved->hide();
    PanelNumber->show();
    fireChange();
}

void TFrameCSSSize::BtReservedClick()
{
    BtReserved->setChecked(true);
    PanelNumber->hide();
    ComboReserved->show();
    fireChange();
}

void TFrameCSSSize::SetEnabledEx(bool on)
{
    m_enabledEx = on;
    BtNumber->setEnabled(on);
    BtReserved->setEnabled(on);
    PanelNumber->setEnabled(on);
    ComboReserved->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{ EditNumber, ComboNumber, ComboReserved })
        ApplyEnabledColor(w, on);
}

// The captions are appended but the value list is replaced, so the two are parallel only if
// ComboReserved was empty before. The index is set last and silently: a switch to keyword mode
// fires OnChange, the final selection does not.
void TFrameCSSSize::SetReservedWords(int index, bool keywordMode, const QString& values, const QStringList& captions)
{
    AddKeywordItems(ComboReserved, captions);
    ReservedValues = values;
    if (keywordMode) {
        BtReserved->setChecked(true);
        BtReservedClick();
    }
    const QSignalBlocker blocker(ComboReserved);
    ComboReserved->setCurrentIndex(index);
}

void TFrameCSSSize::ClearUnits()
{
    const QSignalBlocker blocker(ComboNumber);
    ComboNumber->clear();
    UnitValues.clear();
}

// Appends to both lists: "px,pt" plus "em" becomes "px,pt,em", and an emptied list takes the
// values without a leading comma. The index counts from the top of the whole combo box. It should
// name a real item, since with signals blocked nothing moves it off a separator.
void TFrameCSSSize::AddUnits(int index, const QStringList& captions, const QString& values)
{
    const QSignalBlocker blocker(ComboNumber);
    AddKeywordItems(ComboNumber, captions);
    UnitValues = UnitValues.isEmpty() ? values : UnitValues + QLatin1Char(',') + values;
    ComboNumber->setCurrentIndex(index);
}
