#pragma once

#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;
class QString;
class QWidget;
class TCommonParam;

// Modal dialogs of the tag dialogs go through one runner, so that tests can
// answer them without showing anything. The runner answers QDialog's result
// (QDialog::Accepted or QDialog::Rejected).
using DialogRunner = std::function<int(QDialog&)>;
void SetDialogRunner(DialogRunner runner); // empty: QDialog::exec
int RunDialog(QDialog& dialog);

// The editor of a common-attribute record (the common-attributes dialog by
// default); answers true when confirmed.
using CommonParamEditor = std::function<bool(TCommonParam&)>;
void SetCommonParamEditor(CommonParamEditor editor); // empty: the dialog
bool EditCommonParam(TCommonParam& param);

// The OK ("&OK", default) and Cancel ("キャンセル") buttons of a dialog, at the
// right end of a row appended to layout.
void AddOkCancelRow(QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);

// Text a dialog would put into the document must fit code page 932: a text
// that does not is refused with a beep and a message owned by owner, and true
// is answered (nothing is changed; the dialog stays open).
bool RefuseUnencodable(QWidget* owner, const QString& text);
