/*
 * Joins an editable combo of font lists with a button, and keeps the typed text independent of the
 * items. The button hands the text to PickFonts, rebuilds the items from LeadItems and the shared
 * FontLists, then takes over the answer. The constructor adds no items, so the combo offers
 * nothing until LoadItems has run.
 */
#include "tagdialogs/pickers/fontnamefield.h"

#include "foundation/controls/simplespeedbutton.h"
#include "tagdialogs/pickers/fontlists.h"
#include "tagdialogs/pickers/pickers.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QPainter>

namespace {

QPixmap fontGlyph()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    return pm;
}

} // namespace

TFontNameField::TFontNameField(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    ComboFontName = new QComboBox;
    ComboFontName->setObjectName(QStringLiteral("ComboFontName"));
    ComboFontName->setEditable(true);
    // Enter must not add the typed text as an item; the items mirror LeadItems and FontLists.
    ComboFontName->setInsertPolicy(QComboBox::NoInsert);
    ComboFontName->setMinimumContentsLength(28);
    ComboFontName->completer()->setCaseSensitivity(Qt::CaseSensitive);
    SpeedButtonFontNameRef = new TSimpleSpeedButton;
    SpeedButtonFontNameRef->setObjectName(QStringLiteral("SpeedButtonFontNameRef"));
    SpeedButtonFontNameRef->setToolTip(QStringLiteral("フォントの選択"));
    SpeedButtonFontNameRef->SetGlyph(fontGlyph());
    SpeedButtonFontNameRef->setFixedSize(22, 22);
    row->addWidget(ComboFontName, 1);
    row->addWidget(SpeedButtonFontNameRef);
    setFocusProxy(ComboFontName);
    connect(SpeedButtonFontNameRef, &QAbstractButton::clicked, this, &TFontNameField::SpeedButtonFontNameRefClick);
}

QString TFontNameField::Text() const
{
    return ComboFontName->currentText();
}

void TFontNameField::SetText(const QString& text)
{
    ComboFontName->setEditText(text);
}

void TFontNameField::LoadItems()
{
    // clear() empties the edit text and the first item added becomes current, so the text is saved
    // first and put back last.
    const QString text = ComboFontName->currentText();
    ComboFontName->clear();
    ComboFontName->addItems(LeadItems);
    ComboFontName->addItems(FontLists);
    ComboFontName->setEditText(text);
}

void TFontNameField::SpeedButtonFontNameRefClick()
{
    const QString answer = PickFonts(ComboFontName->currentText(), this);
    // Reloaded even after a cancel, which gives an empty answer; LoadItems keeps the text, so the
    // field then reads as before.
    LoadItems();
    if (!answer.isEmpty())
        ComboFontName->setEditText(answer);
}
