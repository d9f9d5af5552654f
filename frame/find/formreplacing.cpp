/*
 * Replaces every hit in one document under a modal window, working in idle steps instead of one
 * long loop. Run calls FormShow to open the undo group and take over the idle callback, then exec
 * keeps messages flowing while OnIdle does the replacing. The first hit, and each hit upwards,
 * goes through the owner's DoFind and ReplaceFound; later downward hits take the direct road of
 * replaceForward. Running out of hits, cancelling, closing and destruction all end in finish,
 * which gives back what the run took and acts only while m_running is set.
 */
#include "frame/find/formreplacing.h"

#include "frame/chrome/statusbar.h"
#include "frame/find/formsearch.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/sys/beep.h"
#include "platform/ui/idle.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

// Advance counts CP932 bytes, not characters. Downwards it steps over the inserted text: "a"
// replaced by "aa" at offset 10 lets the search go on at 12, so the new text is not hit again.
TFormReplacing::TFormReplacing(TFormReplace& owner, TVellEditorEx& editor, SjisString replaceText, bool down)
    : QDialog(&owner)
    , Advance(down ? static_cast<int>(replaceText.size()) : 0)
    , m_owner(owner)
    , m_editor(editor)
    , m_text(std::move(replaceText))
    , m_down(down)
{
    setObjectName(QStringLiteral("FormReplacing"));
    setWindowTitle(QStringLiteral("すべて置換中"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("置き換え個数 :")));
    Label2 = new QLabel(QStringLiteral("0"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setMinimumWidth(Label2->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(Label2);
    row->addStretch(1);
    root->addLayout(row);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("スピードアップ(&S)"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("キャンセル"));
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    root->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(Button1, &QPushButton::clicked, this, &TFormReplacing::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormReplacing::Button2Click);
}

TFormReplacing::~TFormReplacing()
{
    finish();
}

int TFormReplacing::Run()
{
    FormShow();
    if (!m_running)
        return QDialog::Rejected;
    return exec();
}

void TFormReplacing::FormShow()
{
    SpeedUp = false;
    m_running = true;
    // One undo step takes the whole run back, also a cancelled one.
    m_editor.Core().model().beginUndoGroup(m_editor.CaretPos());
    // The callback holds this, so the token must be handed back before the window is gone; finish
    // does that, also from the destructor.
    m_idleToken = ui::IdleDispatcher::Instance().TakeOver([this] { OnIdle(); });
}

void TFormReplacing::OnIdle()
{
    if (!m_running)
        return;
    // Called again at once: the loop does not wait for messages meanwhile.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QThread::currentThread()))
        d->wakeUp();
    QElapsedTimer slice;
    slice.start();
    bool done = false;
    // The document's notifications are gathered over the slice.
    m_editor.BeginUpdate();
    // replaceForward writes into the model without ReplaceHit, so a read-only document must stay
    // on the other road, where ReplaceFound fails and ends the run.
    if (m_down && m_started && !m_editor.ReadOnly()) {
        done = !replaceForward(slice);
    } else {
        // Upwards, and the first hit downwards, hit by hit as the replace
        // window's own search finds them.
        do {
            if (!m_owner.DoFind()) {
                done = true;
                break;
            }
            const TFormReplace::Step step = TFormReplace::ReplaceFound(m_editor, m_text, Advance);
            if (step != TFormReplace::Step::Failed)
                ++Count;
            // A failed replacement ends the run, as the same hit could otherwise come up again
            // without end. Downwards the loop runs only once, and the next step goes to
            // replaceForward.
            done = step != TFormReplace::Step::More;
        } while (!done && !m_down && slice.elapsed() < kSliceMs);
        m_started = true;
    }
    m_editor.EndUpdate();
    if (!SpeedUp)
        m_editor.ScrollCaret();
    Label2->setText(QString::number(Count));
    if (done)
        finish();
}

bool TFormReplacing::replaceForward(const QElapsedTimer& slice)
{
    // Downwards after the first hit: the editor's forward search from the
    // caret, each hit replaced in the text as ReplaceHit would and the search
    // going on at its start + Advance; the caret follows once per slice.
    ed::TextModel& model = m_editor.Core().model();
    const std::string_view text = m_text.view();
    const bool oneLine = text.find_first_of("\r\n") == std::string_view::npos;
    ed::TextPos from = m_editor.CaretPos();
    ed::TextPos at;
    int length = 0;
    bool more = true;
    m_editor.CleanSelection();
    for (;;) {
        if (!m_editor.FindForward(from, &at, &length)) {
            more = false;
            break;
        }
        // Line positions serve only while no line break is added or removed. A hit at byte 3 with
        // length 4 in a line of 5 bytes reaches past its end (7 > 5) and goes by document offsets.
        const bool inLine = oneLine && at.byte + length <= model.lineLength(at.line);
        if (inLine) {
            model.replace(at, ed::TextPos(at.line, at.byte + length), text);
            from = ed::TextPos(at.line, at.byte + Advance);
        } else {
            // The offset is taken before the replacement and turned into a position only after it,
            // since the lines may have changed in between.
            const std::int64_t start = model.offsetOf(at).value;
            model.replace(at, model.posOf(ed::DocOffset(start + length)), text);
            from = model.posOf(ed::DocOffset(start + Advance));
        }
        ++Count;
        // The clock is read after a replacement, so even a slow search gets at least one hit done
        // per slice.
        if (slice.elapsed() >= kSliceMs)
            break;
    }
    m_editor.SetCaretPos(from);
    return more;
}

void TFormReplacing::Button1Click()
{
    Button1->setEnabled(false);
    SpeedUp = true;
    if (!m_updatesHeld) {
        m_editor.viewport()->setUpdatesEnabled(false);
        m_updatesHeld = true;
    }
}

void TFormReplacing::closeEvent(QCloseEvent* e)
{
    finish();
    e->accept();
}

void TFormReplacing::finish()
{
    if (!m_running)
        return;
    // Cleared first, so that a later call, such as the destructor's, finds nothing left to undo.
    m_running = false;
    if (m_updatesHeld) {
        m_editor.viewport()->setUpdatesEnabled(true);
        m_updatesHeld = false;
    }
    m_editor.Core().model().endUndoGroup();
    ui::IdleDispatcher::Instance().HandBack(m_idleToken);
    m_editor.ScrollCaret();
    m_editor.viewport()->update();
    done(QDialog::Accepted);
    sys::Beep();
    ShowStatusMessage(&m_owner.Main(), QString::number(Count) + QStringLiteral(" 個の置換を行いました。"));
}
