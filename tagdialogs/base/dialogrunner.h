#pragma once

#include <functional>

class QDialog;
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
