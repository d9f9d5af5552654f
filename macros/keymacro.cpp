/*
 * Records the keys and characters typed into an editor as a list of small records, plays the list
 * back into it, and saves or loads it as text with one record per line. While recording, editor
 * signals and an application-wide event filter both end in AddMessage; playing walks a copy of the
 * list through playRecord. m_state ties it together: recording starts only with an editor
 * attached, playing only from Recorded with a non-empty list, and Clear ends either one first.
 * Stopping a macro just changes the state, which the playing loop checks after each record.
 */
#include "macros/keymacro.h"

#include "platform/editor/editor.h"
#include "platform/text/sjisstring.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/virtualkeys.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSaveFile>

namespace {

constexpr std::int32_t kKeyData = 1;  // a repeat count of one
// Stored in a record's Shift, Ctrl and Alt bytes for a held key. Playing tests this bit alone, so
// a loaded 255 counts as held and a loaded 1 does not.
constexpr std::uint8_t kKeyDown = 0x80;

// Packs the modifiers into the form AddMessage unpacks: Ctrl+Shift gives 3, which becomes 0x80 in
// Shift and Ctrl and 0 in Alt.
int modifierBits(Qt::KeyboardModifiers mods)
{
    int bits = 0;
    if (mods & Qt::ShiftModifier)
        bits |= 1;
    if (mods & Qt::ControlModifier)
        bits |= 2;
    if (mods & Qt::AltModifier)
        bits |= 4;
    return bits;
}

// Gate for loaded lines. playRecord takes whatever is not kCnKeyDown for a character, so an
// unknown number let through here would be typed into the editor.
bool knownKind(std::uint32_t msg)
{
    return msg == kWmImeChar || msg == kCnKeyDown || msg == kCnChar;
}

// The numbers of one line: runs of digits with an optional leading minus, or
// "$" and hexadecimal digits; the comment from " // " on is not read.
std::vector<std::uint64_t> lineNumbers(QByteArrayView line)
{
    // Cut first, because the comment holds the typed character itself: a recorded "5" would
    // otherwise add one more number to the line.
    const qsizetype comment = line.indexOf(QByteArrayView(" // "));
    if (comment >= 0)
        line = line.first(comment);
    std::vector<std::uint64_t> numbers;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < line.size();) {
        const char c = line[i];
        // "$1F" gives 31. A "$" with no hexadecimal digit after it is passed over like other text.
        // Values too large for 64 bits wrap around.
        if (c == '$' && i + 1 < line.size() && hexValue(line[i + 1]) >= 0) {
            std::uint64_t v = 0;
            for (++i; i < line.size() && hexValue(line[i]) >= 0; ++i)
                v = v * 16 + static_cast<std::uint64_t>(hexValue(line[i]));
            numbers.push_back(v);
        } else if (isDigit(c) || (c == '-' && i + 1 < line.size() && isDigit(line[i + 1]))) {
            const bool negative = c == '-';
            if (negative)
                ++i;
            std::uint64_t v = 0;
            for (; i < line.size() && isDigit(line[i]); ++i)
                v = v * 10 + static_cast<std::uint64_t>(line[i] - '0');
            // Negated in unsigned arithmetic, so "-1" becomes all ones; taking the low 32 bits as
            // a signed number later gives -1 again.
            numbers.push_back(negative ? ~v + 1 : v);
        } else {
            ++i;
        }
    }
    return numbers;
}

} // namespace

TKeyMacro::TKeyMacro(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("KeyMacro"));
}

TKeyMacro::~TKeyMacro()
{
    // Set before the recorder is wound down, so that SetState still changes the state but calls no
    // handler and emits no signal from a half-destroyed object.
    m_destroying = true;
    if (m_state == Recording)
        EndRecord();
    else if (m_state == Playing)
        StopPlay();
}

void TKeyMacro::SetState(int state)
{
    m_state = state;
    if (m_destroying)
        return;
    if (OnChange)
        OnChange(this);
    emit stateChanged(state);
}

void TKeyMacro::SetControl(TEditor* control)
{
    if (control == m_control)
        return;
    // A running recording moves with the editor: the hooks leave the old one and go to the new
    // one, and the records so far are kept. With no new editor the recording is dropped. During
    // playing only the pointer changes, and Play breaks off when it sees that.
    if (m_state == Recording) {
        Unhook();
        if (!control) {
            AbortRecord();
            m_control = nullptr;
            return;
        }
        m_control = control;
        Hook();
        return;
    }
    m_control = control;
}

void TKeyMacro::SetRecords(TKeyMacroDataList records)
{
    // Ends a running recording or playing before the list is replaced. An empty list still leads
    // to Recorded, but Play then returns at once.
    Clear();
    m_records = std::move(records);
    SetState(Recorded);
}

// ---- recording ----

void TKeyMacro::Hook()
{
    if (!m_control)
        return;
    TEditor* editor = m_control;
    m_hooks.push_back(connect(editor, &TEditor::keyDownInput, this,
                              [this](int key, Qt::KeyboardModifiers mods) { recordKey(key, modifierBits(mods)); }));
    m_hooks.push_back(connect(editor, &TEditor::charInput, this, &TKeyMacro::recordChar));
    // A key that runs a command never reaches the editor: the shortcut
    // dispatch tells it to the command, where it is seen here.
    qApp->installEventFilter(this);
}

void TKeyMacro::Unhook()
{
    // The connections are kept one by one so that only the recorder's own are cut. Calling this
    // twice is harmless, which SetControl followed by AbortRecord relies on.
    for (const QMetaObject::Connection& c : m_hooks)
        disconnect(c);
    m_hooks.clear();
    // The application object may already be gone when the recorder is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TKeyMacro::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the events of the whole application, so it takes only shortcuts that reach
    // an action while the recorded editor has the focus.
    if (event->type() == QEvent::Shortcut && m_state == Recording && m_control
        && QApplication::focusWidget() == m_control && qobject_cast<QAction*>(watched)) {
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        if (!key.isEmpty())
            recordKey(key[0].key(), modifierBits(key[0].keyboardModifiers()));
        // What the command itself puts into the editor is not typing: the
        // command runs again when the key is played.
        ++m_inCommand;
        // Delivered from here rather than by returning false, so that the count is raised exactly
        // while the command runs. A counter instead of a flag keeps the outer command covered if
        // another shortcut is handled inside it.
        const bool handled = watched->event(event);
        --m_inCommand;
        return handled;
    }
    return QObject::eventFilter(watched, event);
}

void TKeyMacro::recordKey(int key, int modifiers)
{
    if (m_inCommand > 0)
        return;
    // Keys without a virtual key code answer 0 and are not recorded.
    const int code = ui::VirtualKeyFromQtKey(key);
    if (code != 0)
        AddMessage(kCnKeyDown, static_cast<std::uint16_t>(code), kKeyData, modifiers);
}

void TKeyMacro::recordChar(const QByteArray& cp932, bool imeChar)
{
    if (cp932.isEmpty() || m_inCommand > 0)
        return;
    const auto byte = [&](int i) { return static_cast<std::uint8_t>(cp932[i]); };
    // A typed character has the keys of the key press that typed it.
    const int mods = imeChar || !m_control ? 0 : modifierBits(m_control->LastKeyModifiers());
    // Must come before the two-byte test, which would otherwise pack the line end into the
    // character code 0x0D0A. It is stored as the single code 13, and playRecord turns that back
    // into both bytes.
    if (cp932 == "\r\n") {
        AddMessage(imeChar ? kWmImeChar : kCnChar, 13, kKeyData, mods);
    } else if (cp932.size() == 2) {
        // A double-byte character arrives whole, as from an input method.
        AddMessage(kWmImeChar, static_cast<std::uint16_t>(byte(0) << 8 | byte(1)), kKeyData, mods);
    } else {
        AddMessage(imeChar ? kWmImeChar : kCnChar, byte(0), kKeyData, mods);
    }
}

void TKeyMacro::AddMessage(std::uint32_t msg, std::uint16_t charCode, std::int32_t keyData, int modifiers)
{
    // The state decides, not the hooks: EndRecord leaves Recording before it unhooks, so input
    // arriving in between adds nothing.
    if (m_state != Recording)
        return;
    TKeyMacroData d;
    d.Msg = msg;
    d.CharCode = charCode;
    d.KeyData = keyData;
    d.Shift = (modifiers & 1) ? kKeyDown : 0;
    d.Ctrl = (modifiers & 2) ? kKeyDown : 0;
    d.Alt = (modifiers & 4) ? kKeyDown : 0;
    m_records.push_back(d);
}

void TKeyMacro::StartRecord()
{
    if (!m_control || m_state == Recording || m_state == Playing)
        return;
    m_records.clear();
    SetState(Recording);
    Hook();
}

void TKeyMacro::EndRecord()
{
    if (m_state != Recording)
        return;
    SetState(Recorded);
    Unhook();
}

void TKeyMacro::AbortRecord()
{
    if (m_state != Recording)
        return;
    // Listeners see two changes, Recorded and then Empty, because the recording is ended the
    // normal way before its records are thrown away.
    EndRecord();
    m_records.clear();
    SetState(Empty);
}

// ---- playing ----

void TKeyMacro::playRecord(const TKeyMacroData& r, QByteArray& pendingLead)
{
    TEditor* editor = m_control;
    Qt::KeyboardModifiers mods;
    if (r.Shift & kKeyDown)
        mods |= Qt::ShiftModifier;
    if (r.Ctrl & kKeyDown)
        mods |= Qt::ControlModifier;
    if (r.Alt & kKeyDown)
        mods |= Qt::AltModifier;
    if (r.Msg == kCnKeyDown) {
        // A key press between the two halves of a character discards the waiting half.
        pendingLead.clear();
        // 0 means that Qt has no matching key; the record is skipped and playing goes on.
        const int key = ui::QtKeyFromVirtualKey(r.CharCode);
        if (key == 0)
            return;
        // Sent as a key event: a command key reaches its command through the
        // shortcut dispatch first, as it did while it was recorded.
        QKeyEvent press(QEvent::KeyPress, key, mods, QString());
        QApplication::sendEvent(editor, &press);
        return;
    }
    QByteArray ch;
    // Codes from 256 up hold the lead byte on top: 0x82A0 becomes the bytes 0x82 0xA0. Control
    // codes other than 9 and 13 leave ch empty and type nothing.
    if (r.CharCode >= 256) {
        ch.append(static_cast<char>(r.CharCode >> 8));
        ch.append(static_cast<char>(r.CharCode & 0xFF));
    } else if (r.CharCode == 13) {
        ch = "\r\n";
    } else if (r.CharCode == 9 || r.CharCode >= 32) {
        ch.append(static_cast<char>(r.CharCode));
    }
    if (ch.isEmpty())
        return;
    // A double-byte character typed as two characters (lead byte, then trail byte).
    if (r.Msg == kCnChar && ch.size() == 1) {
        // Two kCnChar records 0x82 and 0xA0 are typed as one character: the first is held back
        // without reaching the editor, and the second is appended to it.
        if (!pendingLead.isEmpty()) {
            ch = pendingLead + ch;
            pendingLead.clear();
        } else if (IsSjisLead(static_cast<std::uint8_t>(ch[0]))) {
            pendingLead = ch;
            return;
        }
    }
    // The editor takes the character at once (also one from an input
    // method), so nothing waits in the queue for the next record.
    editor->InputChar(SjisString(ch.toStdString()));
}

void TKeyMacro::Play()
{
    if (m_state != Recorded || !m_control || m_records.empty())
        return;
    SetState(Playing);
    // Becomes null if a played command destroys the editor, and differs from m_control if another
    // one is attached.
    const QPointer<TEditor> target = m_control;
    // A copy: a command run by the macro may clear the recorder.
    const TKeyMacroDataList records = m_records;
    QByteArray pendingLead;
    for (const TKeyMacroData& r : records) {
        playRecord(r, pendingLead);
        // Stopped, cleared, or its editor closed or replaced meanwhile.
        if (m_state != Playing || !target || target != m_control) {
            if (ShowDialog) {
                ui::MessageRequest box;
                box.owner = QApplication::activeWindow();
                box.content = QStringLiteral("Cancel Execute ") + objectName();
                box.icon = QMessageBox::Information;
                ui::ShowMessageBox(box);
            }
            break;
        }
    }
    // Only if nothing else changed the state: after a Clear by a played command it must stay
    // Empty.
    if (m_state == Playing)
        SetState(Recorded);
}

void TKeyMacro::StopPlay()
{
    if (m_state == Playing)
        SetState(Recorded);
}

void TKeyMacro::Clear()
{
    if (m_state == Recording)
        EndRecord();
    else if (m_state == Playing)
        StopPlay();
    m_records.clear();
    SetState(Empty);
}

// ---- files ----

QByteArray TKeyMacro::RecordLine(const TKeyMacroData& r)
{
    QByteArray line;
    switch (r.Msg) {
    case kWmImeChar: line = "WM_IME_CHAR: "; break;
    case kCnKeyDown: line = "CN_KEYDOWN: "; break;
    case kCnChar: line = "CN_CHAR: "; break;
    default: break;
    }
    // ReadMacro finds the six numbers by position, so their order is the file format; the words
    // between them are for readers and must contain no digits. A typed 13 ends as "CharCode: 13,
    // KeyData: 1, Shift: 0, Ctrl: 0, Alt: 0 // #13".
    line += QByteArray::number(r.Msg) + ", CharCode: " + QByteArray::number(r.CharCode) + ", KeyData: "
            + QByteArray::number(r.KeyData) + ", Shift: " + QByteArray::number(r.Shift) + ", Ctrl: "
            + QByteArray::number(r.Ctrl) + ", Alt: " + QByteArray::number(r.Alt);
    if (r.Msg == kWmImeChar || r.Msg == kCnChar) {
        line += " // ";
        if (r.CharCode >= 256) {
            line.append(static_cast<char>(r.CharCode >> 8));
            line.append(static_cast<char>(r.CharCode & 0xFF));
        } else if (r.CharCode < 32) {
            // Written as a number because a raw carriage return or line feed would split the
            // record into two lines.
            line += '#' + QByteArray::number(r.CharCode);
        } else {
            line.append(static_cast<char>(r.CharCode));
        }
    }
    return line;
}

QByteArray TKeyMacro::WriteMacro() const
{
    QByteArray text;
    for (const TKeyMacroData& r : m_records)
        text += RecordLine(r) + "\r\n";
    return text;
}

TKeyMacroReadResult TKeyMacro::ReadMacro(const QByteArray& text)
{
    // The old macro is gone from here on, even if no line of the text turns out usable.
    Clear();
    TKeyMacroReadResult result;
    TKeyMacroDataList records;
    int lineNo = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        ++lineNo;
        const std::vector<std::uint64_t> n = lineNumbers(QByteArrayView(text).sliced(i, end - i));
        // CR LF counts as one line end, a lone CR or LF also as one, so the reported line numbers
        // match the text.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        i = end + 1;
        // Blank lines and lines without digits are passed over silently, though they are counted.
        if (n.empty())
            continue;
        const auto msg = static_cast<std::uint32_t>(n[0]);
        if (n.size() < 6 || !knownKind(msg)) {
            // A broken line, or a message this recorder has no way to play:
            // left out, and told.
            result.skippedLines.push_back(lineNo);
            continue;
        }
        TKeyMacroData d;
        d.Msg = msg;
        // Larger values keep their low 16 bits: 65601 loads as 65.
        d.CharCode = static_cast<std::uint16_t>(n[1] & 0xFFFF);
        d.KeyData = static_cast<std::int32_t>(static_cast<std::uint32_t>(n[2]));
        d.Shift = static_cast<std::uint8_t>(n[3] & 0xFF);
        d.Ctrl = static_cast<std::uint8_t>(n[4] & 0xFF);
        d.Alt = static_cast<std::uint8_t>(n[5] & 0xFF);
        records.push_back(d);
    }
    // A text with no records and no broken lines loads as an empty macro in Recorded. If every
    // line with numbers was broken, the state stays Empty.
    if (!records.empty() || result.skippedLines.empty()) {
        m_records = std::move(records);
        SetState(Recorded);
    }
    if (!result.skippedLines.empty() && ShowDialog) {
        QStringList lines;
        for (int l : result.skippedLines)
            lines << QString::number(l);
        ui::MessageRequest box;
        box.owner = QApplication::activeWindow();
        box.content = QStringLiteral("Invalid data loaded.") + objectName() + QStringLiteral("\n\nSkipped lines: ")
                      + lines.join(QStringLiteral(", "));
        box.icon = QMessageBox::Critical;
        ui::ShowMessageBox(box);
    }
    return result;
}

bool TKeyMacro::SaveToStream(QIODevice& stream) const
{
    const QByteArray text = WriteMacro();
    // A short write and the error answer -1 both fail the comparison; an empty macro writes 0
    // bytes and succeeds.
    return stream.write(text) == text.size();
}

bool TKeyMacro::SaveToFile(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !SaveToStream(file))
        return false;
    // QSaveFile replaces the target only here, so a failure before this leaves the existing file
    // as it was.
    return file.commit();
}

TKeyMacroReadResult TKeyMacro::LoadFromStream(QIODevice& stream)
{
    const QByteArray text = stream.readAll();
    auto* file = qobject_cast<QFileDevice*>(&stream);
    // readAll cannot report an error itself, so file devices are asked afterwards. On failure
    // ReadMacro is not reached and the current macro survives.
    if (file && file->error() != QFileDevice::NoError) {
        TKeyMacroReadResult failed;
        failed.readable = false;
        return failed;
    }
    return ReadMacro(text);
}

TKeyMacroReadResult TKeyMacro::LoadFromFile(const QString& path)
{
    // Answered when the path is no regular file or cannot be opened; the current macro is then
    // untouched.
    TKeyMacroReadResult failed;
    failed.readable = false;
    // Only a regular file: a pipe or a device would never end.
    if (!QFileInfo(path).isFile())
        return failed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed;
    return LoadFromStream(file);
}
