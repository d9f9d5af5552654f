/*
 * Keeps an editable colour text and a colour pane in step, in both directions. An edit runs
 * ColorNameChange, which sets the pane; the pane's change signal runs ColorPanelChange, which
 * writes the text back, colours the linked control and notifies the owner. m_settingFromText marks
 * changes that began in the text, so that typed spelling survives the round trip. The two buttons
 * feed their results into the same path, the dialog through the pane and the gallery through the
 * text.
 */
#include "tagdialogs/pickers/framecolor.h"

#include "foundation/controls/colorpane.h"
#include "foundation/controls/simplespeedbutton.h"
#include "foundation/tags/tagcolor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/pickers/pickers.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// The gallery button: a small grid of colours.
QPixmap galleryGlyph()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor cells[9] = { Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue,
        Qt::magenta, Qt::white, Qt::gray, Qt::black };
    p.setPen(QColor(64, 64, 64));
    for (int i = 0; i < 9; ++i) {
        p.setBrush(cells[i]);
        // i % 3 is the column and i / 3 the row: cell 5 starts at (11, 6). With the outline each
        // cell covers 5 x 5 pixels, so neighbours touch without overlapping and the last one ends
        // at pixel 15.
        p.drawRect(1 + (i % 3) * 5, 1 + (i / 3) * 5, 4, 4);
    }
    return pm;
}

// The colour-dialog button: a colour wheel of three arcs.
QPixmap dialogGlyph()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r(1.5, 1.5, 13, 13);
    p.setBrush(Qt::red);
    // drawPie counts in sixteenths of a degree, counterclockwise from three o'clock. Red covers 90
    // to 210 degrees, green 210 to 330 and blue 330 to 450, which is 90 again, so the circle
    // closes.
    p.drawPie(r, 90 * 16, 120 * 16);
    p.setBrush(Qt::green);
    p.drawPie(r, 210 * 16, 120 * 16);
    p.setBrush(Qt::blue);
    p.drawPie(r, 330 * 16, 120 * 16);
    p.setPen(QColor(64, 64, 64));
    // The outline comes last, over the edges of the sectors, and without a brush, which would
    // paint over them.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    return pm;
}

} // namespace

TFrameColor::TFrameColor(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);

    ColorName = new QComboBox;
    ColorName->setObjectName(QStringLiteral("ColorName"));
    // Has to precede the completer() call below, which returns null while the combo is not
    // editable.
    ColorName->setEditable(true);
    // Enter on a typed colour must not add it to the list of names.
    ColorName->setInsertPolicy(QComboBox::NoInsert);
    for (const char* name : { "BLACK", "GRAY", "SILVER", "WHITE", "RED", "YELLOW", "LIME", "AQUA", "BLUE",
             "FUCHSIA", "MAROON", "OLIVE", "GREEN", "TEAL", "NAVY", "PURPLE" })
        ColorName->addItem(QString::fromLatin1(name));
    ColorName->setMinimumContentsLength(9);
    // Completion keeps the letters as typed ("white" stays "white").
    ColorName->completer()->setCaseSensitivity(Qt::CaseSensitive);
    row->addWidget(ColorName, 1);

    ColorPanel = new TColorPane;
    ColorPanel->setObjectName(QStringLiteral("ColorPanel"));
    ColorPanel->SetColor(clBlack);
    ColorPanel->setFixedSize(22, 22);
    row->addWidget(ColorPanel);

    Panel = new QFrame;
    Panel->setObjectName(QStringLiteral("Panel"));
    auto* buttons = new QHBoxLayout(Panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    SpeedButtonColorGly = new TSimpleSpeedButton;
    SpeedButtonColorGly->setObjectName(QStringLiteral("SpeedButtonColorGly"));
    SpeedButtonColorGly->SetGlyph(galleryGlyph());
    SpeedButtonColorGly->setToolTip(QStringLiteral("カラー ギャラリーから色の参照"));
    SpeedButtonColorGly->setFixedSize(22, 22);
    SpeedButtonColorRef = new TSimpleSpeedButton;
    SpeedButtonColorRef->setObjectName(QStringLiteral("SpeedButtonColorRef"));
    SpeedButtonColorRef->SetGlyph(dialogGlyph());
    SpeedButtonColorRef->setToolTip(QStringLiteral("カラー ダイアログから色の参照"));
    SpeedButtonColorRef->setFixedSize(22, 22);
    buttons->addWidget(SpeedButtonColorGly);
    buttons->addWidget(SpeedButtonColorRef);
    row->addWidget(Panel);

    // The initial text; the pane is black already, so nothing fires.
    ColorName->setEditText(QStringLiteral("#000000"));

    // Connected after the initial text and colour are set, so construction runs none of these
    // handlers.
    connect(ColorName, &QComboBox::editTextChanged, this, [this] { ColorNameChange(); });
    connect(ColorPanel, &TColorPane::OnChange, this, [this] { ColorPanelChange(); });
    connect(ColorPanel, &TColorPane::OnClickOtherBtn, this, [this] { ColorPanelClickOtherBtn(); });
    connect(SpeedButtonColorRef, &QAbstractButton::clicked, this, [this] { SpeedButtonColorRefClick(); });
    connect(SpeedButtonColorGly, &QAbstractButton::clicked, this, [this] { SpeedButtonColorGlyClick(); });
}

QString TFrameColor::Text() const
{
    return ColorName->currentText();
}

void TFrameColor::SetText(const QString& text)
{
    // An equal text leaves the field with its caret and selection alone, but it also leaves the
    // pane alone. A caller that needs the pane refreshed regardless calls ColorNameChange itself.
    if (ColorName->currentText() == text)
        return;
    ColorName->setEditText(text);
}

TColor TFrameColor::Color() const
{
    return ColorPanel->Color();
}

void TFrameColor::ColorNameChange()
{
    const QString text = ColorName->currentText();
    // While the field is cleared for retyping, the pane keeps its last colour.
    if (text.isEmpty())
        return;
    // Both flags must enclose SetColor, because the pane's change signal arrives during that call.
    // Left set, they would stop later pane choices from reaching the text.
    Updating = true;
    m_settingFromText = true;
    ColorPanel->SetColor(TextToColor(text));
    m_settingFromText = false;
    Updating = false;
}

void TFrameColor::ColorPanelChange()
{
    // While the text is applied the text stays as typed ("red" is not
    // rewritten as "#FF0000"), but the linked control and the owner still
    // follow the colour.
    if (!m_settingFromText) {
        const QString text = cp932::toUnicode(ColorToText(ColorPanel->Color()));
        // setEditText re-enters ColorNameChange through editTextChanged, so it is skipped when the
        // text already matches. Updating is public: an owner that sets it also holds the text back
        // here.
        if (text != ColorName->currentText() && !Updating)
            ColorName->setEditText(text);
    }
    colourLinked();
    // Called last, when the text and the linked control already show the new colour.
    if (OnColorChange)
        OnColorChange();
}

void TFrameColor::colourLinked()
{
    // The QPointer turns null when the linked widget is destroyed, so the frame may outlive it.
    QWidget* w = LinkedControl.data();
    if (!w)
        return;
    const QColor c = ColorToQColor(ColorPanel->Color(), w->palette());
    // A colour with no valid QColor leaves the linked widget with its previous palette.
    if (!c.isValid())
        return;
    QPalette pal = w->palette();
    if (qobject_cast<QLabel*>(w)) {
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::Text, c);
    } else {
        pal.setColor(QPalette::Window, c);
        // Without this a plain child widget does not paint its Window colour, and the new
        // background would not show.
        w->setAutoFillBackground(true);
    }
    w->setPalette(pal);
}

void TFrameColor::SpeedButtonColorRefClick()
{
    QColorDialog dialog(window());
    dialog.setWindowTitle(QStringLiteral("色の設定"));
    const QColor current = ColorToQColor(ColorPanel->Color(), palette());
    // With no valid current colour the dialog opens on its own default.
    if (current.isValid())
        dialog.setCurrentColor(current);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // A changed colour updates the text through ColorPanelChange. If "red" is shown and the same
    // red is picked, no signal comes and the SetText below replaces the name with ColorToText's
    // spelling.
    ColorPanel->SetColor(QColorToColor(dialog.selectedColor()));
    // Also when the pane kept its colour (no change event): the text shows it.
    SetText(cp932::toUnicode(ColorToText(ColorPanel->Color())));
}

void TFrameColor::SpeedButtonColorGlyClick()
{
    const SjisString answer = PickColor(ColorPanel->Color(), window());
    // Empty means the gallery was cancelled; text and pane stay as they are.
    if (answer.empty())
        return;
    // The answer goes in as text, not through the pane, so its spelling is kept. If it differs
    // from the old text, the handler has already run and the call below just applies the same
    // colour again.
    SetText(cp932::toUnicode(answer));
    // The text may equal the old one and fire nothing: apply it all the same.
    ColorNameChange();
}
