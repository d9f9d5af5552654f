/*
 * Provides the frame shared by the tag dialogs and, on top of it, a variant driven by a TTagModel.
 * OK and preview in the frame ask GetTagString for the start text (0) and the end text (1), then
 * insert or show them. The model variant answers by pulling the bound controls into the model's
 * fields and letting the model write the tag; for re-editing the flow is reversed and the parsed
 * tag is pushed into the controls. Both work with CommonParam, which the style sheet and common
 * attribute buttons edit directly.
 */
#include "tagdialogs/base/formtagdialog.h"

#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/taginsert.h"
#include "foundation/tags/tagscan.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/formpreviewtag.h"
#include "tagdialogs/base/guidehint.h"
#include "tagdialogs/base/stylesheeteditor.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>


TFormTagDialog::TFormTagDialog(QWidget* owner)
    : QDialog(owner ? owner : (MainForm() ? MainForm()->Window() : nullptr))
{
    auto* root = new QVBoxLayout(this);
    ToolbarTagDialog = new QToolBar;
    ToolbarTagDialog->setObjectName(QStringLiteral("ToolbarTagDialog"));
    ToolbarTagDialog->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto action = [this](QAction*& a, const char* name, const QString& caption, const QString& tip) {
        a = ToolbarTagDialog->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(tip);
    };
    action(ButtonRefference, "ButtonRefference", QStringLiteral("リファレンス"),
        QStringLiteral("HTML リファレンスを参照します"));
    action(ButtonPreview, "ButtonPreview", QStringLiteral("プレビュー"),
        QStringLiteral("挿入されるタグの内容をプレビューします"));
    ToolbarTagDialog->addSeparator();
    action(ButtonCSS, "ButtonCSS", QStringLiteral("スタイル シート"),
        QStringLiteral("このタグのスタイル シートの設定を行います"));
    action(ButtonCommon, "ButtonCommon", QStringLiteral("共通属性"),
        QStringLiteral("このタグの共通属性の設定を行います"));
    root->addWidget(ToolbarTagDialog);

    m_client = new QVBoxLayout;
    root->addLayout(m_client, 1);

    AddOkCancelRow(root, ButtonOK, ButtonCancel);

    // Tooltips only with the guide-hint option (see showEvent); the reference
    // unless it is off.
    ButtonRefference->setEnabled(LumoOption.RefwebUse != 2);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormTagDialog::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonRefference, &QAction::triggered, this, [this] { ButtonRefferenceClick(); });
    connect(ButtonPreview, &QAction::triggered, this, &TFormTagDialog::ButtonPreviewClick);
    connect(ButtonCSS, &QAction::triggered, this, &TFormTagDialog::ButtonCSSClick);
    connect(ButtonCommon, &QAction::triggered, this, [this] { ButtonCommonClick(); });
}

TFormTagDialog::~TFormTagDialog() = default;

// The plain frame has no tag text of its own: it answers false and leaves the string untouched.
bool TFormTagDialog::GetTagString(int, SjisString&)
{
    return false;
}

void TFormTagDialog::FormShow()
{
    EnableRefresh();
}

namespace {

// Answers the first URL that names a local file and ignores the others; an empty result means
// there is none. Entering and dropping use the same test, so a drag of mere web links is not
// accepted in the first place.
QString firstLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
}

} // namespace

void TFormTagDialog::dragEnterEvent(QDragEnterEvent* event)
{
    if (!firstLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormTagDialog::dropEvent(QDropEvent* event)
{
    const QString path = firstLocalFile(event->mimeData());
    if (path.isEmpty())
        return;
    FileDropped(path);
    event->acceptProposedAction();
}

void TFormTagDialog::showEvent(QShowEvent* event)
{
    // The derived dialog's controls exist by now.
    ApplyGuideHint(this);
    if (!m_shown) {
        // The OK row is made before the derived dialog's controls, so it
        // would take the focus first: the dialog opens on its first control
        // instead, and typing goes there (FormShow may choose another one).
        for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
            // Skips the two dialog buttons and whatever Tab could not reach: no tab focus,
            // disabled or hidden. The chain is circular, so arriving back at the dialog itself
            // ends the search.
            if (w == ButtonOK || w == ButtonCancel || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
                || !w->isVisibleTo(this))
                continue;
            w->setFocus(Qt::TabFocusReason);
            break;
        }
        FormShow();
    }
    m_shown = true;
    QDialog::showEvent(event);
}

void TFormTagDialog::ButtonCommonClick()
{
    CommonParam.Edit();
}

SjisString TFormTagDialog::GetCommonAttributeText() const
{
    return CommonParam.GetAttributeText();
}

// Both texts are fetched before the switch because the end text helps to decide whether to
// replace, wrap or insert. Replace and Single use the start text alone.
void TFormTagDialog::ButtonOKClick()
{
    SjisString start;
    SjisString end;
    GetTagString(0, start);
    GetTagString(1, end);
    switch (DecideTagInsertWay(ReEdit, end)) {
    case TagInsertWay::Replace:
        ReplaceSelectionText(start, -1);
        break;
    case TagInsertWay::Wrap:
        InsertTagPair(start, end, true, -1, false);
        break;
    case TagInsertWay::Single:
        InsertSingleTag(start, true, false, -1);
        break;
    }
    accept();
}

// Builds on the same two texts as OK, without inserting anything or closing this dialog.
void TFormTagDialog::ButtonPreviewClick()
{
    SjisString start;
    SjisString end;
    GetTagString(0, start);
    GetTagString(1, end);
    TFormPreviewTag preview(this);
    preview.SetPreviewText(TagPreviewText(ReEdit, start, end));
    RunDialog(preview);
}

void TFormTagDialog::ButtonCSSClick()
{
    SjisString style = CommonParam.Style;
    EditStyleSheet(style, SjisString(), SjisString(" "), this);
    CommonParam.Style = tagscan::trim(style);
    // Clearing the style in the editor also switches the attribute off.
    CommonParam.UseStyle = !CommonParam.Style.empty();
}

int TFormTagDialog::ShowModal()
{
    return RunDialog(*this);
}

// ---- model dialogs ---------------------------------------------------------

TFormModelTagDialog::TFormModelTagDialog(std::unique_ptr<TTagModel> model, QWidget* owner)
    : TFormTagDialog(owner)
    , m_model(std::move(model))
{
    CommonParam.TagName = m_model->Element;
}

TFormModelTagDialog::TFormModelTagDialog(const char* element, bool hasEndTag, QWidget* owner)
    : TFormModelTagDialog(std::make_unique<TTagModel>(element, hasEndTag), owner)
{
}

// Adds a missing field of the given kind to the model; a field already there keeps its own kind.
// One of shown and read can be left out, as it is derived from the other by code page conversion.
// The answer refers to the stored binding, not to the argument, which has been moved from.
TFormModelTagDialog::TBinding& TFormModelTagDialog::Bind(TBinding b, TAttrField::Kind kind)
{
    if (!m_model->Field(b.name))
        m_model->AddField(b.name, kind);
    if (!b.shown && b.read)
        b.shown = [read = b.read] { return cp932::toUnicode(read()); };
    if (!b.read && b.shown)
        b.read = [shown = b.shown] { return cp932::fromUnicode(shown()); };
    if (b.check)
        connect(b.check, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
    m_bindings.push_back(std::move(b));
    return m_bindings.back();
}

void TFormModelTagDialog::BindField(const char* upperName, QCheckBox* check, std::vector<QWidget*> controls,
                                    std::function<SjisString()> read, std::function<void(const SjisString&)> write)
{
    TBinding b;
    b.name = SjisString(upperName);
    b.check = check;
    b.controls = std::move(controls);
    b.read = std::move(read);
    b.write = std::move(write);
    // The kind is looked up by upperName and not by b.name, since b may already have been moved
    // from when this argument is evaluated.
    Bind(std::move(b), m_model->Field(SjisString(upperName)) ? m_model->Field(SjisString(upperName))->kind
                                                              : TAttrField::Text);
}

void TFormModelTagDialog::LockOnReEdit(std::vector<QWidget*> controls)
{
    m_lockedOnReEdit.insert(m_lockedOnReEdit.end(), controls.begin(), controls.end());
}

QGridLayout* TFormModelTagDialog::AddGrid(const QString& groupCaption)
{
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    if (groupCaption.isEmpty()) {
        ClientLayout()->addLayout(grid);
        return grid;
    }
    auto* group = new QGroupBox(groupCaption);
    group->setLayout(grid);
    ClientLayout()->addWidget(group);
    return grid;
}

void TFormModelTagDialog::ButtonRefferenceClick()
{
    if (ReferenceCode > 0)
        OpenTagReferenceByCode(ReferenceCode);
}

// A binding without a check box counts as switched on. The re-edit lock comes after the loop over
// the bindings, which would otherwise enable the locked controls again.
void TFormModelTagDialog::EnableRefresh()
{
    auto enable = [](QWidget* w, bool on) {
        w->setEnabled(on);
        ApplyEnabledColor(w, on);
    };
    for (const TBinding& b : m_bindings) {
        const bool on = !b.check || b.check->isChecked();
        for (QWidget* w : b.controls)
            enable(w, on);
    }
    if (ReEdit)
        for (QWidget* w : m_lockedOnReEdit)
            enable(w, false);
    ButtonOK->setEnabled(OkAllowed());
}

// A control that still shows what it showed after PushControls gives back the pushed bytes: if 010
// was pushed and the control shows 10, an unchanged 10 yields 010 again. Values are taken over
// even while the check box is clear; only the use flag records its state.
void TFormModelTagDialog::PullControls()
{
    for (const TBinding& b : m_bindings) {
        TAttrField* f = m_model->Field(b.name);
        if (!f)
            continue;
        f->use = !b.check || b.check->isChecked();
        if (b.pushed && b.shown && b.shown() == b.shownAtPush)
            f->value = b.valueAtPush;
        else if (b.read)
            f->value = b.read();
    }
    m_model->Common = CommonParam;
}

void TFormModelTagDialog::PushControls()
{
    for (TBinding& b : m_bindings) {
        const TAttrField* f = m_model->Field(b.name);
        if (!f)
            continue;
        if (b.check)
            b.check->setChecked(f->use);
        // A Boolean field is carried by its check box alone. Controls of unused fields keep their
        // text, which is later read as if newly entered.
        b.pushed = f->use && f->kind != TAttrField::Boolean;
        if (!b.pushed)
            continue;
        if (b.write)
            b.write(f->value);
        b.shownAtPush = b.shown ? b.shown() : QString();
        b.valueAtPush = f->value;
    }
    CommonParam = m_model->Common;
    EnableRefresh();
}

// Pulls the controls on every call, so each text reflects their state at that moment. A kind other
// than 0 yields the end tag.
bool TFormModelTagDialog::GetTagString(int kind, SjisString& text)
{
    PullControls();
    const TTagTextSettings s = CurrentTagTextSettings();
    text = kind == 0 ? m_model->StartTag(s) : m_model->EndTag(s);
    return true;
}

// Tests the texts that are both used and changed before the first commit, so nothing is committed
// or inserted when one is refused. Bindings whose box is clear are neither tested nor committed.
void TFormModelTagDialog::ButtonOKClick()
{
    for (const TBinding& b : m_bindings) {
        const bool used = !b.check || b.check->isChecked();
        const bool changed = !b.pushed || !b.shown || b.shown() != b.shownAtPush;
        if (used && changed && b.shown && RefuseUnencodable(this, b.shown())) {
            if (!b.controls.empty())
                b.controls.front()->setFocus();
            return;
        }
    }
    for (const TBinding& b : m_bindings)
        if (b.commit && (!b.check || b.check->isChecked()))
            b.commit();
    TFormTagDialog::ButtonOKClick();
}

int TFormModelTagDialog::ReEditTag(const THTMLAnalyzer& parsed)
{
    setWindowTitle(windowTitle() + QStringLiteral(" (再編集)"));
    // Set before PushControls, whose EnableRefresh applies the lock.
    ReEdit = true;
    m_model->Common.TagName = m_model->Element;
    m_model->FillFrom(CurrentTagTextSettings(), parsed);
    PushControls();
    // Re-edit mode ends with the dialog, also when showing it raises.
    struct ReEditEnd {
        bool& flag;
        ~ReEditEnd() { flag = false; }
    } end { ReEdit };
    // OK is handled while this call runs, so ButtonOKClick still sees ReEdit as true; the flag
    // falls once the result is obtained.
    return ShowModal();
}
