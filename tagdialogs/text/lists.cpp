/*
 * Builds OL, UL and DL lists, optionally with a given number of empty items. The kind passed to
 * the constructor picks the table row and decides which controls exist. The base class supplies
 * the list's own tags, and GetTagString adds the items: the opening text ends inside the first
 * item, and the closing text finishes that item and appends the others. A re-edited list gets its
 * tags alone.
 */
#include "foundation/controls/dialedit.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/text/textdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

namespace {

const SjisString kCrLf("\r\n");

struct ListKind {
    const char* element;
    const char* caption;
    int reference;
};

// The constructor indexes this table with the Kind value, so the rows must stand in the order of
// the enum.
const ListKind kKinds[] = {
    { "OL", "箇条書き (番号付き) の設定", 31 },
    { "UL", "箇条書きの設定", 30 },
    { "DL", "箇条書き (用語解説) の設定", 32 },
};

// Gives a bare tag without attributes, in the letter case the settings ask for.
SjisString startTag(const TTagTextSettings& s, const char* element)
{
    return SjisString("<") + ApplyTagCase(s, 1, SjisString(element)) + SjisString(">");
}

SjisString endTag(const TTagTextSettings& s, const char* element)
{
    return SjisString("</") + ApplyTagCase(s, 1, SjisString(element)) + SjisString(">");
}

} // namespace

TFormTagList::TFormTagList(Kind kind, QWidget* owner)
    : TFormModelTagDialog(kKinds[kind].element, true, owner)
    , m_kind(kind)
{
    setWindowTitle(QString::fromUtf8(kKinds[kind].caption));
    ReferenceCode = kKinds[kind].reference;
    QGridLayout* grid = AddGrid();
    if (kind == OL) {
        CheckType = NewCheck("CheckType", QStringLiteral("種類(&M)"));
        ComboType = NewList("ComboType",
            { QStringLiteral("1. 2. 3.   ... [1]"), QStringLiteral("I. II. III.   ... [I]"),
                QStringLiteral("i. ii. iii.   ... [i]"), QStringLiteral("A. B. C. .... [A]"),
                QStringLiteral("a. b. c.   ... [a]") });
        AddGridRow(grid, CheckType, { ComboType });
        CheckStart = NewCheck("CheckStart", QStringLiteral("開始番号(&N)"));
        EditStart = NewDial("EditStart", 1, 99999, 1);
        AddGridRow(grid, CheckStart, { EditStart });
        // The list types are told apart by their letter case.
        BindKeywordCombo("TYPE", CheckType, ComboType, { "1", "I", "i", "A", "a" }, false, true);
        BindDial("START", CheckStart, EditStart);
    } else if (kind == UL) {
        CheckType = NewCheck("CheckType", QStringLiteral("種類(&M)"));
        ComboType = NewList("ComboType",
            { QStringLiteral("● 黒丸 ... [disc]"), QStringLiteral("○ 白丸 ... [circle]"),
                QStringLiteral("■ 四角 ... [square]") });
        AddGridRow(grid, CheckType, { ComboType });
        BindKeywordCombo("TYPE", CheckType, ComboType, { "disc", "circle", "square" }, false);
    }
    CheckNumber = NewCheck("CheckNumber", QStringLiteral("項目数(&K)"));
    EditNumber = NewDial("EditNumber", 1, 999, 3);
    AddGridRow(grid, CheckNumber, { EditNumber });
    LockOnReEdit({ CheckNumber, EditNumber });
    // The item count is not an attribute and has no binding, so its check box needs its own
    // connection to refresh the dial.
    connect(CheckNumber, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
}

void TFormTagList::FormShow()
{
    // DL creates no type list, hence the null test. An index below 0 means that no entry is
    // selected, so the first one is taken.
    if (ComboType && ComboType->currentIndex() < 0)
        ComboType->setCurrentIndex(0);
    TFormModelTagDialog::FormShow();
}

void TFormTagList::EnableRefresh()
{
    TFormModelTagDialog::EnableRefresh();
    // The count applies to new lists only; re-editing keeps the dial disabled whatever the box
    // says.
    const bool on = CheckNumber->isChecked() && !ReEdit;
    EditNumber->setEnabled(on);
    ApplyEnabledColor(EditNumber, on);
}

void TFormTagList::PrepareReEdit(const ReEditTarget&)
{
    CheckNumber->setChecked(false);
}

bool TFormTagList::GetTagString(int kind, SjisString& text)
{
    TFormModelTagDialog::GetTagString(kind, text);
    // Items are generated only for a new list, so a re-edited one leaves with the base's text
    // unchanged.
    if (ReEdit)
        return true;
    const TTagTextSettings s = CurrentTagTextSettings();
    // An unchecked box counts as 0 items, a value the dial itself cannot give because its range
    // starts at 1.
    const int items = CheckNumber->isChecked() ? EditNumber->IntValue() : 0;
    const SjisString indent = GetTagIndent(s);
    const char* first = m_kind == DL ? "DT" : "LI";
    if (kind == 0) {
        text += kCrLf;
        // Only the first item is opened here, so what lies between the opening and closing text
        // becomes its content.
        if (items >= 1)
            text += indent + startTag(s, first);
        return true;
    }
    // The list's end tag is set aside, because the remaining items have to come before it.
    const SjisString listEnd = text;
    text.clear();
    if (items == 0) {
        text += kCrLf;
    } else if (m_kind != DL) {
        // Empty unless the settings or XHTML ask for end tags. With 3 items and end tags on, the
        // first LI is closed here and the loop, starting at 1, adds two complete ones.
        const SjisString closeLI = (s.EndLI || s.XHTML) ? endTag(s, "LI") : SjisString();
        text += closeLI + kCrLf;
        for (int i = 1; i < items; ++i)
            text += indent + startTag(s, "LI") + closeLI + kCrLf;
    } else if (s.EndDT || s.XHTML) {
        // Each term gets an empty DD. The first DT was opened by the kind 0 text, so only its end
        // tag is written before the loop.
        const SjisString dd = startTag(s, "DD") + endTag(s, "DD");
        text += endTag(s, "DT") + dd + kCrLf;
        for (int i = 1; i < items; ++i)
            text += indent + startTag(s, "DT") + endTag(s, "DT") + dd + kCrLf;
    } else {
        // HTML lets a DD start tag end the open DT, so this form writes no end tags for either.
        text += startTag(s, "DD") + kCrLf;
        for (int i = 1; i < items; ++i)
            text += indent + startTag(s, "DT") + startTag(s, "DD") + kCrLf;
    }
    text += listEnd + kCrLf;
    return true;
}
