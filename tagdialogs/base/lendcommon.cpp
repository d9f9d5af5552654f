/*
 * Carries attributes between a tag dialog's controls and its common record through member
 * pointers, so one pair of loops serves every lent attribute. EditCommonLending writes the
 * controls into the record, lets Edit work on it, then writes the record back into the controls
 * and empties the lent fields.
 */
#include "tagdialogs/base/lendcommon.h"

#include "platform/text/cp932codec.h"
#include "tagdialogs/base/formtagdialog.h"

#include <QCheckBox>

namespace {

TLentAttribute lent(bool TCommonParam::*use, SjisString TCommonParam::*value, QCheckBox* check,
                    std::function<QString()> get, std::function<void(const QString&)> set)
{
    return TLentAttribute { use, value, check, std::move(get), std::move(set) };
}

} // namespace

TLentAttribute LentTitle(QCheckBox* check, std::function<QString()> get, std::function<void(const QString&)> set)
{
    return lent(&TCommonParam::UseTitle, &TCommonParam::Title, check, std::move(get), std::move(set));
}

TLentAttribute LentAccessKey(QCheckBox* check, std::function<QString()> get, std::function<void(const QString&)> set)
{
    return lent(&TCommonParam::UseAccessKey, &TCommonParam::AccessKey, check, std::move(get), std::move(set));
}

TLentAttribute LentTabIndex(QCheckBox* check, std::function<QString()> get, std::function<void(const QString&)> set)
{
    return lent(&TCommonParam::UseTabIndex, &TCommonParam::TabIndex, check, std::move(get), std::move(set));
}

TLentAttribute LentId(QCheckBox* check, std::function<QString()> get, std::function<void(const QString&)> set)
{
    return lent(&TCommonParam::UseId, &TCommonParam::Id, check, std::move(get), std::move(set));
}

void EditCommonLending(TFormTagDialog& dialog, const std::vector<TLentAttribute>& lent)
{
    TCommonParam& c = dialog.CommonParam;
    for (const TLentAttribute& a : lent) {
        // The value is copied even when the check box is clear, because the second loop overwrites
        // the control with whatever the record then holds.
        c.*a.use = !a.check || a.check->isChecked();
        c.*a.value = Sjis(a.get());
    }
    // Edit's answer is not tested: the loop below must run either way, or the lent values would
    // stay in the record.
    c.Edit();
    for (const TLentAttribute& a : lent) {
        if (a.check)
            a.check->setChecked(c.*a.use);
        a.set(FromSjis(c.*a.value));
        c.*a.use = false;
        c.*a.value = SjisString();
    }
    dialog.EnableRefresh();
}
