#pragma once

// Attributes a tag dialog shows on its own page (TITLE, ACCESSKEY, TABINDEX,
// the name as ID) are lent to the common-attributes dialog while it is open:
// their check boxes and values go into the record, and whatever the user left
// there (OK or Cancel) comes back into the dialog's controls, the record's
// flags cleared, so that each is written once, by the dialog.

#include "tagdialogs/base/commonparam.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class TFormTagDialog;

struct TLentAttribute {
    bool TCommonParam::*use;
    SjisString TCommonParam::*value;
    QCheckBox* check; // none: always in use
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

// The lent attributes of the common record's TITLE, ACCESSKEY, TABINDEX and ID.
TLentAttribute LentTitle(QCheckBox* check, std::function<QString()> get, std::function<void(const QString&)> set);
TLentAttribute LentAccessKey(QCheckBox* check, std::function<QString()> get, std::function<void(const QString&)> set);
TLentAttribute LentTabIndex(QCheckBox* check, std::function<QString()> get, std::function<void(const QString&)> set);
TLentAttribute LentId(QCheckBox* check, std::function<QString()> get, std::function<void(const QString&)> set);

// Opens the common-attributes dialog on the dialog's record with these lent.
void EditCommonLending(TFormTagDialog& dialog, const std::vector<TLentAttribute>& lent);
