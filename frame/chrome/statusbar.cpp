/*
 * Shows the active editor's state in a row of label panels and keeps the window title in step with
 * the active document. UpdateStatusBar polls the editor and writes only what changed. The last
 * panel is shared by hints, which arrive as status tip events of the window, and by bold messages
 * that give way to the current hint after a while. Double-clicks on the panels are caught by the
 * same event filter and run commands or toggle overwriting.
 */
#include "frame/chrome/statusbar.h"

#include "foundation/codes/docflags.h"
#include "frame/chrome/commandstates.h"
#include "foundation/mainform.h"
#include "platform/editor/editor.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QToolTip>

namespace {

struct PanelSpec {
    const char* sample;  // the text whose width (+ 16) the panel gets; null: fills the rest
    Qt::Alignment alignment;
};
// Entry i describes panel i, so the order here must agree with the panel indices used below.
constexpr PanelSpec kPanels[TStatusBarMain::PanelCount] = {
    {"000000行", Qt::AlignRight | Qt::AlignVCenter},
    {"000000桁", Qt::AlignRight | Qt::AlignVCenter},
    {"変更あり", Qt::AlignCenter},
    {"上書", Qt::AlignCenter},
    {"XXXXXX", Qt::AlignCenter},
    {"XXXX", Qt::AlignCenter},
    {"XHTML", Qt::AlignCenter},
    {nullptr, Qt::AlignLeft | Qt::AlignVCenter},
};

// These captions stay fixed; whether the state applies is shown by enabling or greying the panel.
const QString kModified = QStringLiteral("変更あり");
const QString kOverwrite = QStringLiteral("上書");
const QString kXhtml = QStringLiteral("XHTML");

} // namespace

TStatusBarMain::TStatusBarMain(QWidget* window) : QStatusBar(window), m_window(window), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("StatusbarMain"));
    // The screen's hint font; the bar as high as the font plus 7 pixels.
    setFont(QToolTip::font());
    // Measured after setFont, so that the height and the panel widths fit the font in use.
    const QFontMetrics fm(font());
    setFixedHeight(fm.height() + 7);
    for (int i = 0; i < PanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusbarMainPanel%1").arg(i));
        label->setAlignment(kPanels[i].alignment);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(2, 0, 2, 0);
        // A sample 42 pixels wide gives a panel of 58; the panel without a sample gets the stretch
        // factor below instead.
        if (kPanels[i].sample)
            label->setFixedWidth(fm.horizontalAdvance(QString::fromUtf8(kPanels[i].sample)) + 16);
        // Mouse events go to the labels and not to the bar, so each label is watched for
        // double-clicks.
        label->installEventFilter(this);
        // Permanent widgets: a message of Qt's own never hides the panels.
        addPermanentWidget(label, kPanels[i].sample ? 0 : 1);
        m_panels[std::size_t(i)] = label;
    }
    setText(pnModified, kModified);
    setText(pnOverwrite, kOverwrite);
    setText(pnXhtml, kXhtml);
    setPanelEnabled(pnModified, false);
    setPanelEnabled(pnOverwrite, false);
    setPanelEnabled(pnXhtml, false);

    m_timer->setObjectName(QStringLiteral("TimerMessageErase"));
    m_timer->setInterval(5000);
    // The timer repeats by itself, so the handler below stops it to erase a message once.
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop();
        ShowLongHint();
    });
    // The hints of the window's controls come here, not to Qt's own message line.
    window->installEventFilter(this);
}

TStatusBarMain* TStatusBarMain::Of(QWidget* window)
{
    // Found by object name at any depth below the window; null when there is no window or no bar.
    return window ? window->findChild<TStatusBarMain*>(QStringLiteral("StatusbarMain")) : nullptr;
}

QString TStatusBarMain::CharCodeName(int code)
{
    static const char* const kNames[] = {"SJIS", "JIS", "EUC", "UTF-8", "UTF-8N", "UTF-16LE"};
    // The code is the index into the table: 0 gives SJIS, 5 gives UTF-16LE, and -1 or 6 gives an
    // empty string.
    return code >= 0 && code < 6 ? QString::fromLatin1(kNames[code]) : QString();
}

QString TStatusBarMain::LineEndName(int code)
{
    static const char* const kNames[] = {"CRLF", "CR", "LF"};
    return code >= 0 && code < 3 ? QString::fromLatin1(kNames[code]) : QString();
}

QString TStatusBarMain::GetLongHint(const QString& hint)
{
    // Splits at the first bar only: "Open|Opens a file" gives "Opens a file", and "a|b|c" gives
    // "b|c". A hint without a bar is returned whole.
    const int bar = int(hint.indexOf(QLatin1Char('|')));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void TStatusBarMain::setText(int panel, const QString& text)
{
    QLabel* label = m_panels[std::size_t(panel)];
    // This runs at every update, so unchanged text is not set again.
    if (label->text() != text)
        label->setText(text);
}

void TStatusBarMain::setPanelEnabled(int panel, bool on)
{
    QLabel* label = m_panels[std::size_t(panel)];
    if (label->isEnabled() != on)
        label->setEnabled(on);
}

void TStatusBarMain::UpdateStatusBar()
{
    IMainForm* form = MainFormOf(m_window);
    TEditor* editor = form ? form->GetActiveEditor() : nullptr;
    // Without an editor the panels and the window title keep what they last showed.
    if (!editor)
        return;
    // Row and Col count from 0, the display from 1: row 0 is shown as "1行".
    setText(pnLine, QString::number(editor->Row() + 1) + QStringLiteral("行"));
    setText(pnColumn, QString::number(editor->Col() + 1) + QStringLiteral("桁"));
    setPanelEnabled(pnModified, editor->Modified());
    setPanelEnabled(pnOverwrite, editor->OverWrite());
    // The editor's tag carries the document flags, from which the character code, the line end and
    // the XHTML mode are taken.
    const int flags = editor->Tag();
    setText(pnCode, CharCodeName(GetCharCode(flags)));
    setText(pnLineEnd, LineEndName(GetLineEndCode(flags)));
    setPanelEnabled(pnXhtml, IsXHTMLMode(flags));

    const int tab = form->ActiveTabIndex();
    const QStringList& paths = form->DocumentPathList();
    // The active tab may be -1 or beyond the list; the title is then left alone.
    if (tab >= 0 && tab < paths.size()) {
        const QString caption = QGuiApplication::applicationDisplayName() + QStringLiteral(" - ") + paths[tab];
        if (m_window->windowTitle() != caption)
            m_window->setWindowTitle(caption);
    }
}

void TStatusBarMain::ShowMessage(const QString& text)
{
    QLabel* label = m_panels[pnMessage];
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setText(text);
    // Starting a running timer begins its interval anew, so a second message gets the full 5
    // seconds. A changed hint can still replace the message earlier.
    m_timer->start();
}

void TStatusBarMain::ShowLongHint()
{
    QLabel* label = m_panels[pnMessage];
    // Bold marks a message, so it is taken off before the panel shows a hint again.
    if (label->font().bold()) {
        QFont f = label->font();
        f.setBold(false);
        label->setFont(f);
    }
    const QString hint = GetLongHint(m_hint);
    // The literal text "nil" counts as no hint and empties the panel.
    setText(pnMessage, hint.isEmpty() || hint == QLatin1String("nil") ? QString() : hint);
}

void TStatusBarMain::SetCurrentHint(const QString& hint)
{
    // A repeated hint returns here, which also keeps it from wiping out a message still on
    // display.
    if (hint == m_hint)
        return;
    m_hint = hint;
    ShowLongHint();
}

void TStatusBarMain::runCommand(const char* name)
{
    // A missing or disabled command is passed over silently, so a double-click obeys the same
    // state as the command's menu entry.
    if (QAction* a = m_window->findChild<QAction*>(QLatin1String(name)))
        if (a->isEnabled())
            a->trigger();
}

void TStatusBarMain::StatusbarMainPanelDblClick(int panel)
{
    switch (panel) {
    case pnLine:
    case pnColumn:
        runCommand("ActViewGoLine");
        break;
    case pnOverwrite:
        // Overwriting is switched on the editor itself; the panel follows at the next
        // UpdateStatusBar.
        if (IMainForm* form = MainFormOf(m_window))
            if (TEditor* editor = form->GetActiveEditor())
                editor->SetOverWrite(!editor->OverWrite());
        break;
    case pnCode:
    case pnLineEnd:
        runCommand("ActFileCodeSet");
        break;
    case pnXhtml:
        runCommand("ActToolXhtmlMode");
        break;
    default:
        break;
    }
}

bool TStatusBarMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::StatusTip) {
        SetCurrentHint(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true ends the event here, before the window can pass the tip to Qt's message
        // line.
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < PanelCount; ++i) {
            // The label's position in m_panels is the panel number handed on.
            if (watched == m_panels[std::size_t(i)]) {
                StatusbarMainPanelDblClick(i);
                return true;
            }
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void TStatusBarMain::EditorInputRefused(const QString& text)
{
    ShowMessage(RefusedInputMessage(text));
}

void ShowStatusMessage(QWidget* window, const QString& text)
{
    if (TStatusBarMain* bar = TStatusBarMain::Of(window))
        bar->ShowMessage(text);
}

QString RefusedInputMessage(const QString& text)
{
    // The start of the text is enough to tell which input it was.
    QString shown = text.left(20);
    // Each line break character becomes one space, so the message stays on one line; a CR LF pair
    // gives two spaces.
    shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The length of the whole text decides: 25 characters show the first 20 and an ellipsis,
    // exactly 20 show without one.
    if (text.size() > 20)
        shown += QStringLiteral("…");
    return QStringLiteral("Shift_JIS で表せない文字を含むため入力できません: ") + shown;
}
