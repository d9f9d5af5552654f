/*
 * Builds the print settings dialog and keeps its controls and a private copy of the settings,
 * StringsPrinter1, in step. showSettings loads the copy into the controls; a change in a control
 * runs readControls, which writes the whole set of controls back through the setters and then
 * updates what is enabled. Font choices bypass that path and go straight into the copy. The
 * printer device is not part of the copy: setup, print and preview work on the one
 * TStringsPrinter::CurrentPrinter() returns. Execute ties it together, running the dialog and
 * assigning the copy to the caller's printer only on acceptance.
 */
#include "printing/formstringsprint.h"

#include "foundation/controls/dialedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A function-local static, so the function object is constructed on first use, whatever the order
// in which other globals are initialised. Empty means that Execute runs the dialog with exec().
std::function<int(TFormStringsPrint&)>& runner()
{
    static std::function<int(TFormStringsPrint&)> r;
    return r;
}

// The factor between font heights in pixels and points. It is at least 1 because showSettings and
// the font button divide by it, and 96 when there is no primary screen.
int screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::max(1, int(std::lround(screen->logicalDotsPerInchX()))) : 96;
}

// Sets up a dial with its range and step; the parent owns it. readControls parses the dial's text
// rather than asking for a value, so the range given here does not replace the one in the
// printer's setters.
TDialEdit* dial(QWidget* parent, const char* name, int min, int max, int step = 1)
{
    auto* d = new TDialEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->SetMinValue(min);
    d->SetMaxValue(max);
    d->SetIncrement(step);
    d->setMinimumWidth(64);
    return d;
}

// Button ids are the caption positions, 0 upwards, and readControls casts them straight to
// TStringsPrinterHeaderAlign. The captions must therefore stay in the enum's order: none, left,
// centre, right. The box owns the group, its layout and the buttons.
QButtonGroup* bandGroup(QGroupBox* box, const QStringList& captions)
{
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (int k = 0; k < captions.size(); ++k) {
        auto* radio = new QRadioButton(captions[k], box);
        group->addButton(radio, k);
        layout->addWidget(radio);
    }
    return group;
}

} // namespace

// Each item is both the menu caption and the source of the inserted text, so the code has to be
// exactly the first two characters. Case matters: %f and %F are different codes.
QStringList TFormStringsPrint::FieldCodeItems()
{
    return {QStringLiteral("%p 現在のページ番号(&P)"), QStringLiteral("%f 印刷ファイルパス(&P)"),
            QStringLiteral("%F 印刷ファイル名(&F)"), QStringLiteral("%y 現在の年(&Y)"),
            QStringLiteral("%m 現在の月(&M)"), QStringLiteral("%d 現在の日"), QStringLiteral("%t 現在時刻")};
}

TFormStringsPrint::TFormStringsPrint(const TStringsPrinter& printer, const QStringList& lines, QWidget* owner)
    : QDialog(owner)
    , StringsPrinter1(printer)
    , m_lines(lines)
{
    // The order of the stages matters: the controls are created first, then connected, and the
    // settings are loaded last, because showSettings and readControls touch nearly all of the
    // controls.
    setObjectName(QStringLiteral("FormStringsPrint"));
    setWindowTitle(QStringLiteral("印刷"));
    auto* grid = new QGridLayout(this);

    auto* info = new QGroupBox(QStringLiteral("プリンタの情報"), this);
    {
        auto* g = new QGridLayout(info);
        LabelPrinter = new QLabel(info);
        LabelOrientation = new QLabel(info);
        LabelPaper = new QLabel(info);
        g->addWidget(new QLabel(QStringLiteral("現在のプリンタ:"), info), 0, 0);
        g->addWidget(LabelPrinter, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("用紙方向:"), info), 1, 0);
        g->addWidget(LabelOrientation, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("用紙サイズ:"), info), 2, 0);
        g->addWidget(LabelPaper, 2, 1);
        ButtonPrinterSetup = new QPushButton(QStringLiteral("プリンタ設定(&S)"), info);
        g->addWidget(ButtonPrinterSetup, 3, 0, 1, 2, Qt::AlignRight);
        g->setColumnStretch(1, 1);
    }
    auto* font = new QGroupBox(QStringLiteral("フォント"), this);
    {
        auto* g = new QGridLayout(font);
        LabelFontName = new QLabel(font);
        LabelFontSize = new QLabel(font);
        g->addWidget(new QLabel(QStringLiteral("フォント名:"), font), 0, 0);
        g->addWidget(LabelFontName, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("サイズ:"), font), 1, 0);
        g->addWidget(LabelFontSize, 1, 1);
        ButtonFont = new QPushButton(QStringLiteral("フォントを参照(&F)"), font);
        g->addWidget(ButtonFont, 2, 0, 1, 2, Qt::AlignRight);
        g->setColumnStretch(1, 1);
    }
    auto* margins = new QGroupBox(QStringLiteral("余白"), this);
    {
        auto* g = new QGridLayout(margins);
        DialMarginLeft = dial(margins, "DialMarginLeft", 0, 100);
        DialMarginRight = dial(margins, "DialMarginRight", 0, 100);
        DialMarginTop = dial(margins, "DialMarginTop", 0, 100);
        DialMarginBottom = dial(margins, "DialMarginBottom", 0, 100);
        // One margin takes three grid columns: caption, dial and unit. With c = 1 they land in
        // columns 3, 4 and 5, next to the pair that starts at column 0.
        const auto row = [&](int r, int c, const QString& caption, TDialEdit* d) {
            g->addWidget(new QLabel(caption, margins), r, c * 3);
            g->addWidget(d, r, c * 3 + 1);
            g->addWidget(new QLabel(QStringLiteral("mm"), margins), r, c * 3 + 2);
        };
        row(0, 0, QStringLiteral("左:"), DialMarginLeft);
        row(0, 1, QStringLiteral("右:"), DialMarginRight);
        row(1, 0, QStringLiteral("上:"), DialMarginTop);
        row(1, 1, QStringLiteral("下:"), DialMarginBottom);
    }
    auto* columnsAndLines = new QGroupBox(QStringLiteral("段と行"), this);
    {
        auto* g = new QGridLayout(columnsAndLines);
        DialColumnSpace = dial(columnsAndLines, "DialColumnSpace", 0, 100);
        auto* caption = new QLabel(QStringLiteral("段組間隔(&M)"), columnsAndLines);
        caption->setBuddy(DialColumnSpace);
        g->addWidget(caption, 0, 0);
        g->addWidget(DialColumnSpace, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("mm"), columnsAndLines), 0, 2);
        CheckLineNumber = new QCheckBox(QStringLiteral("行番号(&N)"), columnsAndLines);
        g->addWidget(CheckLineNumber, 1, 0, 1, 3);
    }
    auto* columns = new QGroupBox(QStringLiteral("段組"), this);
    {
        auto* l = new QHBoxLayout(columns);
        DialColumnCount = dial(columns, "DialColumnCount", 1, 3);
        DialColumnCount->setFixedWidth(72);
        l->addWidget(DialColumnCount, 0, Qt::AlignTop);
    }
    auto* tabs = new QGroupBox(QStringLiteral("タブサイズ"), this);
    {
        auto* l = new QHBoxLayout(tabs);
        DialTabSize = dial(tabs, "DialTabSize", 1, 8, 2);
        DialTabSize->setFixedWidth(72);
        l->addWidget(DialTabSize, 0, Qt::AlignTop);
    }
    auto* header = new QGroupBox(QStringLiteral("ヘッダ"), this);
    GroupHeader = bandGroup(header, {QStringLiteral("なし(&N)"), QStringLiteral("左(&L)"), QStringLiteral("中央(&C)"),
                                     QStringLiteral("右(&R)")});
    auto* footer = new QGroupBox(QStringLiteral("フッダ"), this);
    GroupFooter = bandGroup(footer, {QStringLiteral("なし(&E)"), QStringLiteral("左(&G)"), QStringLiteral("中央(&U)"),
                                     QStringLiteral("右(&T)")});
    // Builds a text box with its field-code button and returns the group box; the edit and the
    // button go out through the reference parameters into the members passed in.
    const auto textBox = [&](const QString& caption, QLineEdit*& edit, QToolButton*& button) {
        auto* box = new QGroupBox(caption, this);
        auto* l = new QHBoxLayout(box);
        edit = new QLineEdit(box);
        button = new QToolButton(box);
        button->setText(QStringLiteral(">>"));
        l->addWidget(edit, 1);
        l->addWidget(button);
        // The click handler runs long after textBox has returned, so it captures plain copies of
        // the two pointers instead of the reference parameters.
        QLineEdit* target = edit;
        QToolButton* b = button;
        // The menu is built anew on each click and lives on the stack; exec() blocks until it
        // closes, and its actions go with it.
        connect(button, &QToolButton::clicked, this, [this, target, b] {
            QMenu menu(this);
            for (const QString& item : FieldCodeItems())
                menu.addAction(item, this, [this, target, item] { AppendFieldCode(target, item); });
            menu.exec(b->mapToGlobal(QPoint(b->width(), 0))); // right of the button
        });
        return box;
    };
    QGroupBox* headerText = textBox(QStringLiteral("ヘッダの内容"), EditHeader, ButtonHeaderCodes);
    QGroupBox* footerText = textBox(QStringLiteral("フッダの内容"), EditFooter, ButtonFooterCodes);

    auto* buttons = new QHBoxLayout;
    ButtonApply = new QPushButton(QStringLiteral("適用(&A)"), this);
    ButtonCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ButtonPrint = new QPushButton(QStringLiteral("印刷(&P)"), this);
    ButtonPreview = new QPushButton(QStringLiteral("プレビュー(&V)"), this);
    ButtonPrint->setDefault(true);
    buttons->addStretch(1);
    for (QPushButton* b : {ButtonApply, ButtonCancel, ButtonPrint, ButtonPreview})
        buttons->addWidget(b);

    grid->addWidget(info, 0, 0);
    grid->addWidget(font, 0, 1);
    grid->addWidget(margins, 1, 0);
    grid->addWidget(columnsAndLines, 1, 1);
    auto* small = new QHBoxLayout;
    small->addWidget(columns);
    small->addWidget(tabs);
    small->addWidget(header);
    small->addWidget(footer);
    grid->addLayout(small, 2, 0, 1, 2);
    grid->addWidget(headerText, 3, 0);
    grid->addWidget(footerText, 3, 1);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // The setup dialog edits the current printer directly, so cancelling this dialog later does
    // not undo what was set there. Its result is not looked at: the labels are read again either
    // way, which is harmless when nothing changed.
    connect(ButtonPrinterSetup, &QPushButton::clicked, this, [this] {
        QPrintDialog dialog(&TStringsPrinter::CurrentPrinter(), this);
        dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        dialog.exec();
        RefreshPrinterInfo();
    });
    connect(ButtonFont, &QPushButton::clicked, this, [this] {
        QFont current(StringsPrinter1.FontName());
        // Pixels to points: a height of -13 at 96 dpi is 13 * 72 / 96 = 9.75, shown as 10 points.
        // The lower bound of 1 is there because QFont does not accept a point size of 0.
        current.setPointSize(std::max(1, int(std::lround(std::abs(StringsPrinter1.FontHeight()) * 72.0 / screenDpi()))));
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, current, this, QStringLiteral("フォントの選択"),
                                                  QFontDialog::MonospacedFonts);
        if (!ok)
            return;
        StringsPrinter1.SetFontName(chosen.family());
        // pointSizeF() is -1 for a font whose size was set in pixels; 10 points stand in for it.
        const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : 10;
        // Points back to pixels, stored as a negative height: 10 points at 96 dpi give 13.33,
        // rounded to 13 and stored as -13.
        StringsPrinter1.SetFontHeight(-int(std::lround(points * screenDpi() / 72.0)));
        StringsPrinter1.SetFontBold(chosen.bold());
        StringsPrinter1.SetFontItalic(chosen.italic());
        // The font labels are not inputs, so they have to be refreshed from the copy; readControls
        // never writes the font.
        showSettings();
    });
    for (TDialEdit* d : {DialMarginLeft, DialMarginRight, DialMarginTop, DialMarginBottom, DialColumnSpace,
                         DialColumnCount, DialTabSize})
        connect(d, &TDialEdit::OnChange, this, [this] { readControls(); });
    connect(CheckLineNumber, &QCheckBox::toggled, this, [this] { readControls(); });
    // idClicked comes from user clicks and not from setChecked(), unlike toggled and textChanged,
    // which also fire on changes made by code. This is one reason why showSettings ends with its
    // own readControls call.
    connect(GroupHeader, &QButtonGroup::idClicked, this, [this] { readControls(); });
    connect(GroupFooter, &QButtonGroup::idClicked, this, [this] { readControls(); });
    connect(EditHeader, &QLineEdit::textChanged, this, [this] { readControls(); });
    connect(EditFooter, &QLineEdit::textChanged, this, [this] { readControls(); });
    // Apply just accepts the dialog; the copying back happens in Execute. Print accepts only after
    // printing has succeeded, and preview leaves the dialog open.
    connect(ButtonApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonPrint, &QPushButton::clicked, this, &TFormStringsPrint::printClicked);
    connect(ButtonPreview, &QPushButton::clicked, this, &TFormStringsPrint::previewClicked);

    // With nothing to print, the printer group (and with it the setup button inside), print and
    // preview are disabled. The other settings can still be edited and applied.
    const bool hasLines = !m_lines.isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(info), static_cast<QWidget*>(ButtonPrint),
                       static_cast<QWidget*>(ButtonPreview)})
        w->setEnabled(hasLines);
    showSettings();
    RefreshPrinterInfo();
    // Fixed only after the labels have their texts, so that sizeHint() takes them into account.
    setFixedSize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Reads the current printer, not StringsPrinter1, so it must be called again whenever the printer
// may have been changed, as the setup button does.
void TFormStringsPrint::RefreshPrinterInfo()
{
    const QPrinter& printer = TStringsPrinter::CurrentPrinter();
    LabelPrinter->setText(TStringsPrinterInfo::PrinterName(printer));
    LabelOrientation->setText(printer.pageLayout().orientation() == QPageLayout::Landscape ? QStringLiteral("横方向")
                                                                                            : QStringLiteral("縦方向"));
    LabelPaper->setText(TStringsPrinterInfo::PaperName(printer));
}

// Loads the copy into the controls. Called on construction and after a font choice.
void TFormStringsPrint::showSettings()
{
    // For example, setting the line-number box can run readControls while EditHeader is still
    // empty, which clears the header in StringsPrinter1. The values set further down must
    // therefore come from this snapshot.
    const TStringsPrinter p = StringsPrinter1; // the controls' signals read back while they are set
    LabelFontName->setText(p.FontName());
    LabelFontSize->setText(QString::number(int(std::lround(std::abs(p.FontHeight()) * 72.0 / screenDpi()))));
    DialMarginLeft->SetValue(p.MarginLeft());
    DialMarginRight->SetValue(p.MarginRight());
    DialMarginTop->SetValue(p.MarginTop());
    DialMarginBottom->SetValue(p.MarginBottom());
    DialColumnSpace->SetValue(p.ColumnSpace());
    CheckLineNumber->setChecked(p.LineNumber());
    DialColumnCount->SetValue(p.ColumnCount());
    DialTabSize->SetValue(p.TabSize());
    // button() finds a radio button by id, and the ids are the enum values 0 to 3; a value without
    // a button would give a null pointer here.
    GroupHeader->button(p.HeaderAlign())->setChecked(true);
    GroupFooter->button(p.FooterAlign())->setChecked(true);
    EditHeader->setText(p.Header());
    EditFooter->setText(p.Footer());
    // Drops whatever the signals wrote in between. The final readControls then makes the copy
    // match what the controls show, and sets the enabling even if no signal fired.
    StringsPrinter1 = p;
    readControls();
}

// Takes over all controls, not just the one that changed. Settings without a control here, such as
// the font or the title, keep their values.
void TFormStringsPrint::readControls()
{
    // A dial that does not hold a number reads as 0 and goes through the setter's range.
    const auto number = [](TDialEdit* d) {
        // Surrounding spaces are accepted, so " 12 " gives 12, while an empty text or "1a" gives
        // 0. This happens regularly while the user is still typing.
        bool ok = false;
        const int v = d->text().trimmed().toInt(&ok);
        return ok ? v : 0;
    };
    TStringsPrinter& p = StringsPrinter1;
    p.SetMarginLeft(number(DialMarginLeft));
    p.SetMarginRight(number(DialMarginRight));
    p.SetMarginTop(number(DialMarginTop));
    p.SetMarginBottom(number(DialMarginBottom));
    p.SetColumnSpace(number(DialColumnSpace));
    p.SetColumnCount(number(DialColumnCount));
    p.SetTabSize(number(DialTabSize));
    p.SetLineNumber(CheckLineNumber->isChecked());
    // checkedId() is -1 while no button is checked, which is the case when a signal arrives during
    // the first showSettings before the radio buttons are set. The alignment is then left alone.
    if (GroupHeader->checkedId() >= 0)
        p.SetHeaderAlign(TStringsPrinterHeaderAlign(GroupHeader->checkedId()));
    if (GroupFooter->checkedId() >= 0)
        p.SetFooterAlign(TStringsPrinterHeaderAlign(GroupFooter->checkedId()));
    p.SetHeader(EditHeader->text());
    p.SetFooter(EditFooter->text());
    updateBandEnabling();
}

// An alignment of none disables the text and its code button but does not clear the text, so it is
// still stored and comes back when an alignment is chosen again.
void TFormStringsPrint::updateBandEnabling()
{
    const bool header = StringsPrinter1.HeaderAlign() != haNone;
    const bool footer = StringsPrinter1.FooterAlign() != haNone;
    EditHeader->setEnabled(header);
    ButtonHeaderCodes->setEnabled(header);
    EditFooter->setEnabled(footer);
    ButtonFooterCodes->setEnabled(footer);
}

void TFormStringsPrint::AppendFieldCode(QLineEdit* edit, const QString& item)
{
    // Appends at the end, not at the cursor: "Page " plus the first item gives "Page %p".
    // setText() emits textChanged, so readControls stores the new text without a further call.
    edit->setText(edit->text() + item.left(2));
}

void TFormStringsPrint::printClicked()
{
    // Keeps an empty list from Print even if this is reached although the button is disabled.
    if (m_lines.isEmpty())
        return;
    if (!StringsPrinter1.Print(m_lines, TStringsPrinter::CurrentPrinter(), this))
        return; // a cancelled layout keeps the dialog open
    accept();
}

// Shows the settings as they stand in the copy. The dialog stays open and the caller's printer is
// not touched.
void TFormStringsPrint::previewClicked()
{
    if (!m_lines.isEmpty())
        StringsPrinter1.Preview(m_lines, TStringsPrinter::CurrentPrinter(), this);
}

bool TFormStringsPrint::Execute(TStringsPrinter& printer, const QStringList& lines, const QString& title,
                                QWidget* owner)
{
    // The dialog copies both the settings and the lines, so nothing done in it reaches the
    // caller's printer before Assign below.
    TFormStringsPrint dialog(printer, lines, owner);
    // Set on the copy: after a rejected dialog the caller's printer still has its former title.
    dialog.StringsPrinter1.Title = title;
    // A runner takes the place of exec() and must return a dialog code; anything but
    // QDialog::Accepted counts as a cancel.
    const int result = runner() ? runner()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    printer.Assign(dialog.StringsPrinter1);
    return true;
}

// The runner stays in place for later Execute calls until it is replaced; an empty function brings
// back exec().
void TFormStringsPrint::SetRunner(std::function<int(TFormStringsPrint&)> r)
{
    runner() = std::move(r);
}
