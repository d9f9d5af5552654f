/*
 * Builds the SCRIPT tag dialog and the text it inserts around a script. The constructor creates
 * rows of check boxes and fields and binds them to attribute names, so the base class can write
 * the tag from them. GetTagString then adds the wrapper that hides an inline script, which depends
 * on the SRC box, the language fields and the XHTML setting. A dropped file fills SRC and so also
 * turns that wrapper off.
 */
#include "foundation/options.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/tagtext.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/page/pagedialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMimeData>

namespace {

const SjisString kCrLf("\r\n");

} // namespace

TFormTagScript::TFormTagScript(QWidget* owner)
    : TFormModelTagDialog("SCRIPT", true, owner)
{
    setWindowTitle(QStringLiteral("スクリプトの設定"));
    setAcceptDrops(true);
    QGridLayout* grid = AddGrid();
    CheckScript = NewCheck("CheckScript", QStringLiteral("スクリプト言語(&L)"), LumoOption.ScriptLang);
    ComboScript = NewEditCombo("ComboScript",
                               { QStringLiteral("JavaScript"), QStringLiteral("JavaScript1.0"),
                                 QStringLiteral("JavaScript1.1"), QStringLiteral("JavaScript1.2"),
                                 QStringLiteral("JavaScript1.3"), QStringLiteral("Jscript"), QStringLiteral("VBScript"),
                                 QStringLiteral("VBS") });
    ComboScript->setCurrentIndex(0);
    AddGridRow(grid, CheckScript, { ComboScript });
    CheckType = NewCheck("CheckType", QStringLiteral("タイプ(&T)"), true);
    ComboType = NewEditCombo("ComboType",
                             { QStringLiteral("text/javascript"), QStringLiteral("text/javascript1.0"),
                               QStringLiteral("text/javascript1.1"), QStringLiteral("text/javascript1.2"),
                               QStringLiteral("text/javascript1.3"), QStringLiteral("text/jscript"),
                               QStringLiteral("text/vbscript"), QStringLiteral("text/vbs") });
    ComboType->setCurrentIndex(0);
    AddGridRow(grid, CheckType, { ComboType });
    CheckSrc = NewCheck("CheckSrc", QStringLiteral("外部ファイル(&F)"));
    EditSrc = new TFilePickerField(7);
    EditSrc->setObjectName(QStringLiteral("EditSrc"));
    EditSrc->setMinimumWidth(260);
    AddGridRow(grid, CheckSrc, { EditSrc });
    CheckEvent = NewCheck("CheckEvent", QStringLiteral("対応イベント(&I)"));
    EditEvent = new QLineEdit;
    EditEvent->setObjectName(QStringLiteral("EditEvent"));
    AddGridRow(grid, CheckEvent, { EditEvent });
    CheckFor = NewCheck("CheckFor", QStringLiteral("対象オブジェクト(&B)"));
    EditFor = new QLineEdit;
    EditFor->setObjectName(QStringLiteral("EditFor"));
    AddGridRow(grid, CheckFor, { EditFor });
    CheckDefer = NewCheck("CheckDefer", QStringLiteral("文書の内容に影響を与えないことを明示(&N)"));
    AddGridRow(grid, CheckDefer, {});

    BindCombo("LANGUAGE", CheckScript, ComboScript);
    BindCombo("TYPE", CheckType, ComboType);
    BindFilePicker("SRC", CheckSrc, EditSrc);
    BindText("EVENT", CheckEvent, EditEvent);
    BindText("FOR", CheckFor, EditFor);
    BindFlag("DEFER", CheckDefer);
    // The two lists run in parallel.
    connect(ComboType, &QComboBox::activated, this, [this](int index) {
        // Only a choice made by the user fires activated, and it works one way: picking
        // "text/vbscript" (index 6) selects "VBScript" (index 6), while a new language leaves the
        // type alone. Both lists must keep the same order; the range check covers a type entry
        // with no partner.
        if (index >= 0 && index < ComboScript->count())
            ComboScript->setCurrentIndex(index);
    });
}

void TFormTagScript::PrepareReEdit(const ReEditTarget&)
{
    // Clears the two boxes that the constructor may have ticked as defaults for a new tag, so they
    // don't carry over to an existing one.
    CheckScript->setChecked(false);
    CheckType->setChecked(false);
}

void TFormTagScript::ButtonRefferenceClick()
{
    OpenTagReference(QStringLiteral("SCRIPT"));
}

bool TFormTagScript::GetTagString(int kind, SjisString& text)
{
    TFormModelTagDialog::GetTagString(kind, text);
    // When an existing tag is edited again, the base text is left as it is, so no second wrapper
    // is added.
    if (ReEdit)
        return true;
    const TTagTextSettings s = CurrentTagTextSettings();
    // The content is hidden from old browsers unless the script is a file of its own.
    SjisString opening, closing;
    if (!CheckSrc->isChecked()) {
        // Either field naming VB is enough, ticked or not. The mark opens a comment in the
        // script's own language, so the engine skips the closing line: "// -->" for JavaScript, "'
        // -->" for VBScript.
        const bool vb = ComboScript->currentText().toLower().contains(QStringLiteral("vb"))
            || ComboType->currentText().toLower().contains(QStringLiteral("vb"));
        const SjisString mark(vb ? "' " : "// ");
        if (s.XHTML) {
            opening = kCrLf + SjisString("<![CDATA[") + kCrLf;
            closing = kCrLf + mark + SjisString("]]>") + kCrLf;
        } else {
            opening = kCrLf + SjisString("<!--") + kCrLf;
            closing = kCrLf + mark + SjisString("-->") + kCrLf;
        }
    }
    // Kind 0 is the start tag, which the wrapper follows; otherwise the wrapper goes ahead of the
    // end tag. With SRC ticked both parts are empty and only the final line break is added.
    if (kind == 0)
        text += opening;
    else
        text = closing + text + kCrLf;
    return true;
}

void TFormTagScript::FileDropped(const QString& path)
{
    EditSrc->SetText(FromSjis(MakeLinkPath(path)));
    CheckSrc->setChecked(true);
    EnableRefresh();
}
