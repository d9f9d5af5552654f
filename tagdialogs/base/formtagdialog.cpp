#include "tagdialogs/base/formtagdialog.h"

#include "foundation/mainform.h"
#include "foundation/options.h"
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
#include <QHBoxLayout>
#include <QMap>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>
#include <string>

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

bool TFormTagDialog::GetTagString(int, SjisString&)
{
    return false;
}

void TFormTagDialog::FormShow()
{
    EnableRefresh();
}

void TFormTagDialog::showEvent(QShowEvent* event)
{
    // The derived dialog's controls exist by now.
    ApplyGuideHint(this);
    if (!m_shown)
        FormShow();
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

void TFormModelTagDialog::BindField(const char* upperName, QCheckBox* check, std::vector<QWidget*> controls,
                                    std::function<SjisString()> read, std::function<void(const SjisString&)> write)
{
    Binding b { SjisString(upperName), check, std::move(controls), std::move(read), std::move(write) };
    if (check)
        connect(check, &QCheckBox::toggled, this, [this] { EnableRefresh(); });
    m_bindings.push_back(std::move(b));
}

void TFormModelTagDialog::EnableRefresh()
{
    for (const Binding& b : m_bindings) {
        const bool on = !b.check || b.check->isChecked();
        for (QWidget* w : b.controls) {
            w->setEnabled(on);
            ApplyEnabledColor(w, on);
        }
    }
}

void TFormModelTagDialog::PullControls()
{
    for (const Binding& b : m_bindings) {
        TAttrField* f = m_model->Field(b.name);
        if (!f)
            continue;
        f->use = !b.check || b.check->isChecked();
        if (b.read)
            f->value = b.read();
    }
    m_model->Common = CommonParam;
}

void TFormModelTagDialog::PushControls()
{
    for (const Binding& b : m_bindings) {
        const TAttrField* f = m_model->Field(b.name);
        if (!f)
            continue;
        if (b.check)
            b.check->setChecked(f->use);
        if (f->use && b.write)
            b.write(f->value);
    }
    CommonParam = m_model->Common;
    EnableRefresh();
}

bool TFormModelTagDialog::GetTagString(int kind, SjisString& text)
{
    PullControls();
    const TTagTextSettings s = CurrentTagTextSettings();
    text = kind == 0 ? m_model->StartTag(s) : m_model->EndTag(s);
    return true;
}

int TFormModelTagDialog::ReEditTag(const THTMLAnalyzer& parsed)
{
    setWindowTitle(windowTitle() + QStringLiteral(" (再編集)"));
    ReEdit = true;
    m_model->Common.TagName = m_model->Element;
    m_model->FillFrom(CurrentTagTextSettings(), parsed);
    PushControls();
    // Re-edit mode ends with the dialog, also when showing it raises.
    struct ReEditEnd {
        bool& flag;
        ~ReEditEnd() { flag = false; }
    } end { ReEdit };
    return ShowModal();
}

// ---- factory ----------------------------------------------------------------

namespace {

std::map<std::string, TagDialogCreator>& creators()
{
    static std::map<std::string, TagDialogCreator> table;
    return table;
}

} // namespace

void RegisterTagDialog(const char* className, TagDialogCreator creator)
{
    if (creator)
        creators()[className] = std::move(creator);
    else
        creators().erase(className);
}

bool HasTagDialog(const char* className)
{
    return creators().count(className) != 0;
}

std::unique_ptr<QDialog> CreateTagDialog(const char* className, QWidget* owner)
{
    auto it = creators().find(className);
    if (it == creators().end())
        return nullptr;
    return it->second(owner);
}

bool ExecuteTagDialog(const char* className, const std::function<void(QDialog&)>& prepare)
{
    std::unique_ptr<QDialog> dialog
        = CreateTagDialog(className, MainForm() ? MainForm()->Window() : nullptr);
    if (!dialog)
        return false;
    if (prepare)
        prepare(*dialog);
    RunDialog(*dialog);
    return true;
}
