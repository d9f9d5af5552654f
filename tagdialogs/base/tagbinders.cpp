// The binder helpers of the model tag dialogs: one call binds an attribute's
// model field, its check box, its controls and the re-edit parse of a value.

#include "tagdialogs/base/formtagdialog.h"

#include "foundation/controls/dialedit.h"
#include "foundation/controls/historycombobox.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/tagscan.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"
#include "foundation/controls/colorpane.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using TBinding = TFormModelTagDialog::TBinding;

namespace {

QString U(const SjisString& s) { return cp932::toUnicode(s); }

// Fills in the parts that the binder methods share; the caller adds shown and write itself. The
// name is taken as given, without case conversion, and TTagModel::Field compares names with ==, so
// it has to arrive in upper case.
TBinding binding(const char* upperName, QCheckBox* check, std::vector<QWidget*> controls)
{
    TBinding b;
    b.name = SjisString(upperName);
    b.check = check;
    b.controls = std::move(controls);
    return b;
}

// Keyword lets the tag text convert the letter case of the value, while Text writes the keyword as
// the binder spells it.
TAttrField::Kind keywordKind(bool convertCase)
{
    return convertCase ? TAttrField::Keyword : TAttrField::Text;
}

} // namespace

int ReEditNumber(const SjisString& value)
{
    return SafeStrToInt(tagscan::trim(value));
}

// Answers the index of the first keyword equal to the trimmed value, or -1. With the keywords
// "left" and "center", the value "CENTER" gives 1, but -1 when caseSensitive is set. Callers use
// the index directly as a button or combo position, so the keyword order must follow the order of
// the controls.
int MatchKeyword(const SjisString& value, const std::vector<const char*>& keywords, bool caseSensitive)
{
    const SjisString v = tagscan::trim(value);
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        const SjisString k(keywords[i]);
        if (caseSensitive ? v == k : tagscan::equalsNoCase(v, k))
            return int(i);
    }
    return -1;
}

// The lambdas here and in the other binders hold plain pointers to the controls, so the controls
// must live as long as the binding is used.
TBinding& TFormModelTagDialog::BindText(const char* upperName, QCheckBox* check, QLineEdit* edit)
{
    TBinding b = binding(upperName, check, { edit });
    b.shown = [edit] { return edit->text(); };
    b.write = [edit](const SjisString& v) { edit->setText(U(v)); };
    return Bind(std::move(b));
}

TBinding& TFormModelTagDialog::BindDial(const char* upperName, QCheckBox* check, TDialEdit* dial,
                                        std::vector<QWidget*> more)
{
    // The dial goes in front of the extra controls, so it is the first control of the binding
    // whatever the caller adds.
    more.insert(more.begin(), dial);
    TBinding b = binding(upperName, check, std::move(more));
    // The text is read as the dial shows it, whereas write goes through a number, so a re-edited
    // value comes back in the dial's own notation.
    b.shown = [dial] { return dial->text(); };
    b.write = [dial](const SjisString& v) { dial->SetValue(ReEditNumber(v)); };
    return Bind(std::move(b));
}

// The pairs are split into two lists of the same order: the widgets for the binding and the
// keywords for MatchKeyword. Only the keyword pointers are copied, not their characters, so
// callers should pass string literals or other text that outlives the binding.
TBinding& TFormModelTagDialog::BindKeywordRadios(const char* upperName, QCheckBox* check,
                                                 std::vector<std::pair<QRadioButton*, const char*>> buttons,
                                                 bool convertCase, bool caseSensitive)
{
    std::vector<QWidget*> controls;
    std::vector<const char*> keywords;
    for (const auto& [radio, keyword] : buttons) {
        controls.push_back(radio);
        keywords.push_back(keyword);
    }
    TBinding b = binding(upperName, check, std::move(controls));
    b.shown = [buttons] {
        for (const auto& [radio, keyword] : buttons)
            if (radio->isChecked())
                return QString::fromLatin1(keyword);
        // With no button checked the value is empty rather than some default keyword.
        return QString();
    };
    b.write = [buttons, keywords, caseSensitive](const SjisString& v) {
        const int i = MatchKeyword(v, keywords, caseSensitive);
        // An unknown keyword leaves the buttons as they were. Because the index came from
        // keywords, which was built from buttons in step, it is always in range here.
        if (i >= 0)
            buttons[std::size_t(i)].first->setChecked(true);
    };
    return Bind(std::move(b), keywordKind(convertCase));
}

// The combo may show captions of any wording: the value comes from keywords by position. Item i of
// the combo must therefore stand for keywords[i], and an item beyond the end of the list reads as
// empty.
TBinding& TFormModelTagDialog::BindKeywordCombo(const char* upperName, QCheckBox* check, QComboBox* combo,
                                                std::vector<const char*> keywords, bool convertCase,
                                                bool caseSensitive)
{
    TBinding b = binding(upperName, check, { combo });
    b.shown = [combo, keywords] {
        const int i = combo->currentIndex();
        return i >= 0 && i < int(keywords.size()) ? QString::fromLatin1(keywords[std::size_t(i)]) : QString();
    };
    b.write = [combo, keywords, caseSensitive](const SjisString& v) {
        const int i = MatchKeyword(v, keywords, caseSensitive);
        // A value outside the list does not move the selection.
        if (i >= 0)
            combo->setCurrentIndex(i);
    };
    return Bind(std::move(b), keywordKind(convertCase));
}

// Joins a number and a unit into one attribute value. The unit combo runs parallel to suffixes,
// and an empty suffix stands for the bare number. With the suffixes "" and "%", a dial at 50 and
// the second unit give "50%".
TBinding& TFormModelTagDialog::BindNumberUnit(const char* upperName, QCheckBox* check, TDialEdit* dial,
                                              QComboBox* unit, std::vector<const char*> suffixes)
{
    TBinding b = binding(upperName, check, { dial, unit });
    b.shown = [dial, unit, suffixes] {
        const int i = unit->currentIndex();
        const char* suffix = i >= 0 && i < int(suffixes.size()) ? suffixes[std::size_t(i)] : "";
        return dial->text() + QString::fromLatin1(suffix);
    };
    b.write = [dial, unit, suffixes](const SjisString& v) {
        // Position of the first empty suffix. It is only remembered during the loop, because find
        // would match an empty suffix in every value and hide the real units after it.
        int plain = -1;
        for (std::size_t i = 0; i < suffixes.size(); ++i) {
            const std::string_view suffix(suffixes[i]);
            if (suffix.empty()) {
                if (plain < 0)
                    plain = int(i);
                continue;
            }
            // The first suffix in list order that occurs anywhere in the value wins. For "50%"
            // with the suffixes "" and "%", index 0 is noted as plain, index 1 is found at
            // position 2, the unit becomes 1 and the dial gets the number of "50".
            const std::size_t at = v.view().find(suffix);
            if (at != std::string_view::npos) {
                unit->setCurrentIndex(int(i));
                dial->SetValue(ReEditNumber(v.mid(0, at)));
                return;
            }
        }
        // No unit was found: "120" selects the bare-number unit if the list has one. Otherwise the
        // combo keeps its selection, and only the dial is set.
        if (plain >= 0)
            unit->setCurrentIndex(plain);
        dial->SetValue(ReEditNumber(v));
    };
    return Bind(std::move(b));
}

// Both the name field and the colour panel belong to the binding, while the value is read and
// written through the frame. The Keyword kind makes colour names follow the value letter case.
TBinding& TFormModelTagDialog::BindColor(const char* upperName, QCheckBox* check, TFrameColor* frame)
{
    TBinding b = binding(upperName, check, { frame->ColorName, frame->ColorPanel });
    b.shown = [frame] { return frame->Text(); };
    b.write = [frame](const SjisString& v) { frame->SetText(U(v)); };
    return Bind(std::move(b), TAttrField::Keyword);
}

// Unlike BindKeywordCombo, this takes the visible text as the value, so free input is possible.
// setEditText has an effect only on an editable combo box.
TBinding& TFormModelTagDialog::BindCombo(const char* upperName, QCheckBox* check, QComboBox* combo,
                                         TAttrField::Kind kind)
{
    TBinding b = binding(upperName, check, { combo });
    b.shown = [combo] { return combo->currentText(); };
    b.write = [combo](const SjisString& v) { combo->setEditText(U(v)); };
    return Bind(std::move(b), kind);
}

// An ordinary combo binding with a commit step added on the binding that BindCombo returns. The
// step skips empty text, so that blank entries do not enter the history.
TBinding& TFormModelTagDialog::BindHistoryCombo(const char* upperName, QCheckBox* check, THistoryComboBox* combo)
{
    TBinding& b = BindCombo(upperName, check, combo);
    b.commit = [combo] {
        if (!combo->currentText().isEmpty())
            combo->AddHistory();
    };
    return b;
}

TBinding& TFormModelTagDialog::BindFilePicker(const char* upperName, QCheckBox* check, TFilePickerField* field)
{
    TBinding b = binding(upperName, check, { field->Edit, field->Button });
    b.shown = [field] { return field->Text(); };
    b.write = [field](const SjisString& v) { field->SetText(U(v)); };
    return Bind(std::move(b));
}

// A bare attribute has no value to show or to write, so shown and write stay empty and the check
// box alone carries the state.
TBinding& TFormModelTagDialog::BindFlag(const char* upperName, QCheckBox* check)
{
    return Bind(binding(upperName, check, {}), TAttrField::Boolean);
}

// Builds a whole row and binds it in one call. The new check box goes out through check, which is
// assigned before anything else uses it, and the dial is the return value. The unit label is not
// among the bound controls.
TDialEdit* BindDialRow(TFormModelTagDialog& d, QGridLayout* grid, const char* attribute, const char* checkName,
                       const QString& caption, const char* editName, int min, int max, int value, QCheckBox*& check)
{
    check = NewCheck(checkName, caption);
    TDialEdit* dial = NewDial(editName, min, max, value);
    AddGridRow(grid, check, { dial, new QLabel(QStringLiteral("ピクセル")) });
    d.BindDial(attribute, check, dial);
    return dial;
}
