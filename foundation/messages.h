#pragma once

#include <QString>

class QWidget;

// The main window's message boxes. They answer modal-result codes; tests
// answer them through ui::ScopedMessageResponder (platform/ui/messagebox.h).

// Modal results.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// Buttons of TaskMessageDlg (combine with |).
enum : int {
    TDCBF_OK_BUTTON = 1,
    TDCBF_YES_BUTTON = 2,
    TDCBF_NO_BUTTON = 4,
    TDCBF_CANCEL_BUTTON = 8,
    TDCBF_RETRY_BUTTON = 16,
    TDCBF_CLOSE_BUTTON = 32,
};

// Icons of TaskMessageDlg; any other value shows none.
enum : int {
    TaskIconWarning = 101,
    TaskIconQuestion = 102,
    TaskIconError = 103,
    TaskIconInformation = 104,
};

// Shows a modal message: title (empty: the application's name), main
// instruction, content, buttons and icon as above. Answers mrCancel, mrRetry,
// mrYes, mrNo, mrAbort (for Close) or mrOk (anything else).
int TaskMessageDlg(QWidget* owner, const QString& title, const QString& instruction, const QString& content,
                   int buttons, int icon);

// The text as content with the OK button and no icon.
void TaskShowMessage(QWidget* owner, const QString& text);

// The class library's standard message dialog.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
};
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// The dialog's caption is the type's ("警告", "エラー", "情報", "確認", or the
// application's name for mtCustom). Answers the modal result of the button
// pressed; closing the box counts as Cancel when it has one, else as the
// only button's result.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget* owner = nullptr);

// MessageDlg with no icon and an OK button, captioned with the application's name.
void ShowMessage(const QString& text, QWidget* owner = nullptr);

// Sound kinds of MessageBeep; all of them sound the program's one beep.
enum : unsigned {
    MB_OK = 0x00,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
};
void MessageBeep(unsigned kind);
