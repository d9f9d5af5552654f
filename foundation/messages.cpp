/*
 * Translates two styles of message dialog into one ui::MessageRequest and turns the button pressed
 * back into a modal result. TaskMessageDlg and MessageDlg each map their own button bits and icons
 * to those of QMessageBox, call ui::ShowMessageBox and interpret the answer. They differ in what
 * closing the box without a button means, so one cannot simply replace the other. The remaining
 * functions are short forms of these two, apart from the beep.
 */
#include "foundation/messages.h"

#include "platform/sys/beep.h"
#include "platform/ui/messagebox.h"

#include <QApplication>

namespace {

QMessageBox::Icon taskIcon(int icon)
{
    switch (icon) {
    case TaskIconWarning: return QMessageBox::Warning;
    case TaskIconQuestion: return QMessageBox::Question;
    case TaskIconError: return QMessageBox::Critical;
    case TaskIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Abort and Close share mrAbort, so a caller cannot tell them apart. SaveAll stands for the All
// button, matching the mapping in MessageDlg.
int resultOf(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Abort: return mrAbort;
    case QMessageBox::Close: return mrAbort;
    case QMessageBox::Retry: return mrRetry;
    case QMessageBox::Ignore: return mrIgnore;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::YesToAll: return mrYesToAll;
    case QMessageBox::NoToAll: return mrNoToAll;
    case QMessageBox::SaveAll: return mrAll;
    default: return mrNone;
    }
}

QString typeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("警告");
    case mtError: return QStringLiteral("エラー");
    case mtInformation: return QStringLiteral("情報");
    case mtConfirmation: return QStringLiteral("確認");
    case mtCustom: break;
    }
    // Reached for mtCustom, which has no caption of its own.
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon typeIcon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// The button bits are tested one by one, so they combine freely and unknown bits are ignored; if
// nothing known remains, the box gets OK.
int TaskMessageDlg(QWidget* owner, const QString& title, const QString& instruction, const QString& content,
                   int buttons, int icon)
{
    ui::MessageRequest request;
    request.owner = owner;
    request.title = title;
    request.instruction = instruction;
    request.content = content;
    request.icon = taskIcon(icon);
    QMessageBox::StandardButtons set;
    if (buttons & TDCBF_OK_BUTTON) set |= QMessageBox::Ok;
    if (buttons & TDCBF_YES_BUTTON) set |= QMessageBox::Yes;
    if (buttons & TDCBF_NO_BUTTON) set |= QMessageBox::No;
    if (buttons & TDCBF_CANCEL_BUTTON) set |= QMessageBox::Cancel;
    if (buttons & TDCBF_RETRY_BUTTON) set |= QMessageBox::Retry;
    if (buttons & TDCBF_CLOSE_BUTTON) set |= QMessageBox::Close;
    if (!set)
        set = QMessageBox::Ok;  // a task dialog without buttons shows OK
    request.buttons = set;
    // A box with just Yes and No that is closed by Esc answers mrOk, not mrNo. Callers asking a
    // question should therefore compare with mrYes rather than treat everything but mrNo as
    // consent.
    switch (ui::ShowMessageBox(request)) {
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Retry: return mrRetry;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Close: return mrAbort;
    case QMessageBox::NoButton:
        // Closed without a button (Esc or the window's close box): the task
        // dialog reports Cancel when it has one.
        return (buttons & TDCBF_CANCEL_BUTTON) ? mrCancel : mrOk;
    default: return mrOk;
    }
}

void TaskShowMessage(QWidget* owner, const QString& text)
{
    TaskMessageDlg(owner, QString(), QString(), text, TDCBF_OK_BUTTON, 0);
}

// The type sets caption and icon, the bits set the buttons; they are independent, so mtError with
// mbYesNo is allowed.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget* owner)
{
    ui::MessageRequest request;
    request.owner = owner;
    request.title = typeCaption(type);
    request.content = text;
    request.icon = typeIcon(type);
    QMessageBox::StandardButtons set;
    if (buttons & mbYes) set |= QMessageBox::Yes;
    if (buttons & mbNo) set |= QMessageBox::No;
    if (buttons & mbOK) set |= QMessageBox::Ok;
    if (buttons & mbCancel) set |= QMessageBox::Cancel;
    if (buttons & mbAbort) set |= QMessageBox::Abort;
    if (buttons & mbRetry) set |= QMessageBox::Retry;
    if (buttons & mbIgnore) set |= QMessageBox::Ignore;
    // QMessageBox has no plain All button, so SaveAll takes its place and resultOf turns it back
    // into mrAll.
    if (buttons & mbAll) set |= QMessageBox::SaveAll;
    if (buttons & mbNoToAll) set |= QMessageBox::NoToAll;
    if (buttons & mbYesToAll) set |= QMessageBox::YesToAll;
    if (!set)
        set = QMessageBox::Ok;
    request.buttons = set;
    const QMessageBox::StandardButton answer = ui::ShowMessageBox(request);
    // NoButton means that the box was closed without a choice; the lines below then pick a result
    // from the buttons it had.
    if (answer != QMessageBox::NoButton)
        return resultOf(answer);
    // Cancel is looked for first because it wins over whatever other buttons are present.
    if (set & QMessageBox::Cancel)
        return mrCancel;
    if (set == QMessageBox::Ok)
        return mrOk;
    // The set is compared as a whole, so this holds only for a single button and the cast yields
    // exactly that one.
    if (set == QMessageBox::No || set == QMessageBox::Yes)
        return resultOf(QMessageBox::StandardButton(int(set)));
    // With mbYesNo, Esc ends here: the answer is mrCancel although the box shows no Cancel button,
    // and callers must expect it.
    return mrCancel;
}

void ShowMessage(const QString& text, QWidget* owner)
{
    MessageDlg(text, mtCustom, mbOK, owner);
}

// The parameter has no name because the kind makes no difference to the sound.
void MessageBeep(unsigned)
{
    sys::Beep();
}
