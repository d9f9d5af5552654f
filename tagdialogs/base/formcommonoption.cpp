/*
 * Loads a tag's attribute record into a three-page dialog and writes it back without altering the
 * bytes of what the user left alone. Execute works on a copy: FormShow fills the controls from
 * EditParam, the modal run follows, and ButtonOKClick checks and then stores the result, which
 * reaches the caller only after acceptance. Two mechanisms preserve bytes: m_slots remembers what
 * the common controls showed after loading, and list rows carry their source bytes as item data.
 * ElementName and EditParam have to be set before FormShow, and EnableRefresh brings the enabled
 * states in line after changes.
 */
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/formcommonoption.h"

#include "foundation/controls/dialedit.h"
#include "foundation/controls/historycombobox.h"
#include "foundation/folders.h"
#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/tagscan.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/guidehint.h"
#include "tagdialogs/base/stylesheeteditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Records hold code page 932 bytes while Qt widgets hold Unicode; U and S convert between the two.
// Code page 932 has more than one code for some characters, so a round trip need not give the same
// bytes back, which is why rows and slots keep their originals.
QString U(const SjisString& s) { return cp932::toUnicode(s); }
SjisString S(const QString& s) { return cp932::fromUnicode(s); }

QTreeWidget* makeReportList(const QString& first, const QString& second)
{
    auto* list = new QTreeWidget;
    list->setColumnCount(2);
    list->setHeaderLabels({ first, second });
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    list->setColumnWidth(0, 140);
    return list;
}

// A row of a report list that remembers the bytes it was made from: while a
// cell still shows what it was filled with, those bytes are written back.
constexpr int kBytesRole = Qt::UserRole;
constexpr int kShownRole = Qt::UserRole + 1;

// Puts the name in column 0 and the value in column 1, and stores for each cell both the source
// bytes and the text it shows. keptBytes later compares that text to see whether the cell was
// changed.
void addKeptRow(QTreeWidget* list, const SjisString& name, const SjisString& value)
{
    auto* item = new QTreeWidgetItem(list, { U(name), U(value) });
    int column = 0;
    for (const SjisString* bytes : { &name, &value }) {
        item->setData(column, kBytesRole, QByteArray(bytes->data(), qsizetype(bytes->size())));
        item->setData(column, kShownRole, item->text(column));
        ++column;
    }
}

// If the cell's text still equals the one stored by addKeptRow, the stored bytes come back as they
// were; otherwise the text is encoded afresh. Rows made by addOrChangeRow carry no stored text, so
// the invalid variant sends them down the second path. A cell changed and then changed back counts
// as unchanged.
SjisString keptBytes(const QTreeWidgetItem* item, int column)
{
    const QVariant shown = item->data(column, kShownRole);
    if (shown.isValid() && shown.toString() == item->text(column)) {
        const QByteArray bytes = item->data(column, kBytesRole).toByteArray();
        return SjisString(std::string(bytes.constData(), std::size_t(bytes.size())));
    }
    return S(item->text(column));
}

} // namespace

// IMG gives StyleIMG, while TD and TH both give StyleTD. Only the exact upper-case name TH is
// mapped.
QString StyleHistorySection(const SjisString& elementName)
{
    QString name = U(elementName);
    if (name == QLatin1String("TH"))
        name = QStringLiteral("TD");
    return QStringLiteral("Style") + name;
}

QStringList ScriptEventNames()
{
    // Read once per run, also when the file is missing.
    static const QStringList names = DictionaryLines(ReadDictionaryText(QStringLiteral("ScriptEvent.dic")));
    return names;
}

// Builds the three pages, then the slot table, then the remaining connections. The order of the
// tabs matters: ButtonOKClick jumps to them by index, 0 for common attributes, 1 for other
// attributes and 2 for event handlers. No record data is loaded here.
TFormCommonOption::TFormCommonOption(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCommonOption"));
    setWindowTitle(QStringLiteral("共通属性の設定"));

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ButtonRefference = NewReferenceButton();
    top->addWidget(ButtonRefference);
    top->addStretch();
    root->addLayout(top);

    PageControlCommon = new QTabWidget;
    PageControlCommon->setObjectName(QStringLiteral("PageControlCommon"));
    root->addWidget(PageControlCommon, 1);

    // Page: common attributes.
    auto* tabCommon = new QWidget;
    tabCommon->setObjectName(QStringLiteral("TabCommon"));
    auto* commonLayout = new QVBoxLayout(tabCommon);
    auto* groupCommon = new QGroupBox(QStringLiteral("共通属性"));
    auto* grid = new QGridLayout(groupCommon);
    // Creates a check box, stores it in the member passed by reference and answers it for direct
    // placement in the grid. A toggle leads to EnableRefresh, which touches controls of all three
    // pages, so no box may be toggled before the constructor has made them all.
    auto check = [&](QCheckBox*& box, const char* name, const QString& caption) {
        box = new QCheckBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QCheckBox::toggled, this, &TFormCommonOption::EnableRefresh);
        return box;
    };
    int row = 0;
    auto* hist = new THistoryComboBox;
    hist->SetHistoryCount(10);
    hist->SetSaveToIni(true);
    // The member is a plain QComboBox pointer, but FormShow and ButtonOKClick cast it back to
    // THistoryComboBox, so the object must stay of that type.
    ComboStyle = hist;
    ComboStyle->setObjectName(QStringLiteral("ComboStyle"));
    SpeedButtonStyle = new QToolButton;
    SpeedButtonStyle->setObjectName(QStringLiteral("SpeedButtonStyle"));
    SpeedButtonStyle->setText(QStringLiteral("..."));
    SpeedButtonStyle->setToolTip(QStringLiteral("スタイルの編集"));
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(ComboStyle, 1);
    styleRow->addWidget(SpeedButtonStyle);
    grid->addWidget(check(CheckStyle, "CheckStyle", QStringLiteral("スタイルシート(&S)")), row, 0);
    grid->addLayout(styleRow, row++, 1);

    ComboClass = new QComboBox;
    ComboClass->setObjectName(QStringLiteral("ComboClass"));
    ComboClass->setEditable(true);
    grid->addWidget(check(CheckClass, "CheckClass", QStringLiteral("クラス(&C)")), row, 0);
    grid->addWidget(ComboClass, row++, 1);

    ComboID = new QComboBox;
    ComboID->setObjectName(QStringLiteral("ComboID"));
    ComboID->setEditable(true);
    grid->addWidget(check(CheckID, "CheckID", QStringLiteral("ID(&I)")), row, 0);
    grid->addWidget(ComboID, row++, 1);

    EditTitle = new QLineEdit;
    EditTitle->setObjectName(QStringLiteral("EditTitle"));
    grid->addWidget(check(CheckTitle, "CheckTitle", QStringLiteral("タイトル(&T)")), row, 0);
    grid->addWidget(EditTitle, row++, 1);

    ComboLang = new QComboBox;
    ComboLang->setObjectName(QStringLiteral("ComboLang"));
    ComboLang->setEditable(true);
    ComboLang->addItems({ "ja", "en", "zh", "ko", "de", "fr", "it", "ru" });
    ComboLang->setEditText(QStringLiteral("ja"));
    grid->addWidget(check(CheckLang, "CheckLang", QStringLiteral("言語(&G)")), row, 0);
    grid->addWidget(ComboLang, row++, 1);

    PanelDir = new QWidget;
    PanelDir->setObjectName(QStringLiteral("PanelDir"));
    auto* dirLayout = new QHBoxLayout(PanelDir);
    dirLayout->setContentsMargins(0, 0, 0, 0);
    // The captions speak of the reading direction: RadioDirLeft is labelled rightward and yields
    // LTR, RadioDirRight is labelled leftward and yields RTL.
    RadioDirLeft = new QRadioButton(QStringLiteral("右方向(&L)"));
    RadioDirLeft->setObjectName(QStringLiteral("RadioDirLeft"));
    RadioDirRight = new QRadioButton(QStringLiteral("左方向(&R)"));
    RadioDirRight->setObjectName(QStringLiteral("RadioDirRight"));
    RadioDirLeft->setChecked(true);
    dirLayout->addWidget(RadioDirLeft);
    dirLayout->addWidget(RadioDirRight);
    dirLayout->addStretch();
    grid->addWidget(check(CheckDir, "CheckDir", QStringLiteral("言語の方向(&D)")), row, 0);
    grid->addWidget(PanelDir, row++, 1);
    grid->setColumnStretch(1, 1);
    commonLayout->addWidget(groupCommon);

    auto* groupInput = new QGroupBox(QStringLiteral("入力補助"));
    auto* inputGrid = new QGridLayout(groupInput);
    ComboAccessKey = new QComboBox;
    ComboAccessKey->setObjectName(QStringLiteral("ComboAccessKey"));
    ComboAccessKey->setEditable(true);
    QStringList keys;
    for (char c = '0'; c <= '9'; ++c)
        keys << QString(QLatin1Char(c));
    keys << QStringLiteral("#") << QStringLiteral("*");
    for (char c = 'A'; c <= 'Z'; ++c)
        keys << QString(QLatin1Char(c));
    ComboAccessKey->addItems(keys);
    // A longer value from the record is cut in the display, for example AB shows as A, yet it
    // survives OK as long as the display is not changed.
    ComboAccessKey->lineEdit()->setMaxLength(1);
    ComboAccessKey->setEditText(QString());
    inputGrid->addWidget(check(CheckAccessKey, "CheckAccessKey", QStringLiteral("アクセス キー(&K)")), 0, 0);
    inputGrid->addWidget(ComboAccessKey, 0, 1);
    EditTabindex = new TDialEdit;
    EditTabindex->setObjectName(QStringLiteral("EditTabindex"));
    EditTabindex->SetMinValue(-1);
    EditTabindex->SetMaxValue(9999);
    EditTabindex->SetIncrement(1);
    EditTabindex->setMaxLength(4);
    EditTabindex->SetValue(0);
    inputGrid->addWidget(check(CheckTabindex, "CheckTabindex", QStringLiteral("タブの順序(&B)")), 1, 0);
    inputGrid->addWidget(EditTabindex, 1, 1);
    inputGrid->setColumnStretch(2, 1);
    commonLayout->addWidget(groupInput);
    commonLayout->addStretch();
    PageControlCommon->addTab(tabCommon, QStringLiteral("共通属性"));

    // Page: other attributes.
    auto* tabProperty = new QWidget;
    tabProperty->setObjectName(QStringLiteral("TabProperty"));
    auto* propLayout = new QVBoxLayout(tabProperty);
    ListViewProperty = makeReportList(QStringLiteral("属性"), QStringLiteral("値"));
    ListViewProperty->setObjectName(QStringLiteral("ListViewProperty"));
    propLayout->addWidget(ListViewProperty, 1);
    auto* propButtons = new QHBoxLayout;
    ButtonPropertyAdd = new QPushButton(QStringLiteral("↑ 属性を追加/変更(&A)"));
    ButtonPropertyAdd->setObjectName(QStringLiteral("ButtonPropertyAdd"));
    ButtonPropertyDelete = new QPushButton(QStringLiteral("× 選択した属性を削除(&D)"));
    ButtonPropertyDelete->setObjectName(QStringLiteral("ButtonPropertyDelete"));
    propButtons->addWidget(ButtonPropertyAdd);
    propButtons->addWidget(ButtonPropertyDelete);
    propButtons->addStretch();
    propLayout->addLayout(propButtons);
    auto* groupProp = new QGroupBox(QStringLiteral("属性の編集"));
    auto* propGrid = new QGridLayout(groupProp);
    EditProperty = new QLineEdit;
    EditProperty->setObjectName(QStringLiteral("EditProperty"));
    EditPropValue = new QLineEdit;
    EditPropValue->setObjectName(QStringLiteral("EditPropValue"));
    auto* labelProp = new QLabel(QStringLiteral("属性(&P)"));
    labelProp->setBuddy(EditProperty);
    auto* labelValue = new QLabel(QStringLiteral("値(&V)"));
    labelValue->setBuddy(EditPropValue);
    propGrid->addWidget(labelProp, 0, 0);
    propGrid->addWidget(EditProperty, 0, 1);
    propGrid->addWidget(labelValue, 1, 0);
    propGrid->addWidget(EditPropValue, 1, 1);
    propLayout->addWidget(groupProp);
    PageControlCommon->addTab(tabProperty, QStringLiteral("その他の属性"));

    // Page: event handlers.
    auto* tabEvent = new QWidget;
    tabEvent->setObjectName(QStringLiteral("TabEvent"));
    auto* eventLayout = new QVBoxLayout(tabEvent);
    ListViewEvent = makeReportList(QStringLiteral("イベント"), QStringLiteral("コード"));
    ListViewEvent->setObjectName(QStringLiteral("ListViewEvent"));
    eventLayout->addWidget(ListViewEvent, 1);
    auto* eventButtons = new QHBoxLayout;
    ButtonEventAdd = new QPushButton(QStringLiteral("↑ イベントを追加/変更(&A)"));
    ButtonEventAdd->setObjectName(QStringLiteral("ButtonEventAdd"));
    ButtonDelete = new QPushButton(QStringLiteral("× 選択したイベントを削除(&D)"));
    ButtonDelete->setObjectName(QStringLiteral("ButtonDelete"));
    eventButtons->addWidget(ButtonEventAdd);
    eventButtons->addWidget(ButtonDelete);
    eventButtons->addStretch();
    eventLayout->addLayout(eventButtons);
    auto* groupEvent = new QGroupBox(QStringLiteral("イベントとコードの編集"));
    auto* eventGrid = new QGridLayout(groupEvent);
    ComboEvent = new QComboBox;
    ComboEvent->setObjectName(QStringLiteral("ComboEvent"));
    ComboEvent->setEditable(true);
    ComboEvent->addItems(ScriptEventNames());
    ComboEvent->setEditText(QString());
    EditEventCode = new QLineEdit;
    EditEventCode->setObjectName(QStringLiteral("EditEventCode"));
    auto* labelEvent = new QLabel(QStringLiteral("イベント(&E)"));
    labelEvent->setBuddy(ComboEvent);
    auto* labelCode = new QLabel(QStringLiteral("コード(&C)"));
    labelCode->setBuddy(EditEventCode);
    eventGrid->addWidget(labelEvent, 0, 0);
    eventGrid->addWidget(ComboEvent, 0, 1);
    eventGrid->addWidget(labelCode, 1, 0);
    eventGrid->addWidget(EditEventCode, 1, 1);
    eventLayout->addWidget(groupEvent);
    PageControlCommon->addTab(tabEvent, QStringLiteral("イベント ハンドラ"));

    AddOkCancelRow(root, ButtonOK, ButtonCancel);

    // These helpers make closures that read a control when they are called, not now. text captures
    // the combo pointer by value, and bytes wraps a shown function so that its result is encoded
    // with S.
    auto text = [](QComboBox* combo) { return [combo] { return combo->currentText(); }; };
    auto bytes = [](std::function<QString()> shown) { return [shown] { return S(shown()); }; };
    auto dirShown = [this] { return QString::fromLatin1(RadioDirRight->isChecked() ? "RTL" : "LTR"); };
    auto titleShown = [this] { return EditTitle->text(); };
    auto tabShown = [this] { return EditTabindex->text(); };
    // The order decides which unsuitable text ButtonOKClick reports first. The fourth entry is the
    // control that then gets the focus; for the direction this is RadioDirLeft, since the pair has
    // no single editor.
    m_slots = {
        { CheckStyle, &TCommonParam::UseStyle, &TCommonParam::Style, ComboStyle, text(ComboStyle), {}, false, {} },
        { CheckClass, &TCommonParam::UseClass, &TCommonParam::ClassAttr, ComboClass, text(ComboClass), {}, false, {} },
        { CheckID, &TCommonParam::UseId, &TCommonParam::Id, ComboID, text(ComboID), {}, false, {} },
        { CheckTitle, &TCommonParam::UseTitle, &TCommonParam::Title, EditTitle, titleShown, {}, false, {} },
        { CheckLang, &TCommonParam::UseLang, &TCommonParam::Lang, ComboLang, text(ComboLang), {}, false, {} },
        { CheckDir, &TCommonParam::UseDir, &TCommonParam::Dir, RadioDirLeft, dirShown, {}, false, {} },
        { CheckAccessKey, &TCommonParam::UseAccessKey, &TCommonParam::AccessKey, ComboAccessKey,
            text(ComboAccessKey), {}, false, {} },
        { CheckTabindex, &TCommonParam::UseTabIndex, &TCommonParam::TabIndex, EditTabindex, tabShown, {}, false, {} },
    };
    // Filled in afterwards because read is built from the slot's own shown function, so displayed
    // text and stored value come from one source.
    for (Slot& slot : m_slots)
        slot.read = bytes(slot.shown);

    // Resizable in height only.
    setMinimumSize(465, 304);
    setMaximumWidth(465);
    resize(465, 420);

    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        if (ButtonOKClick())
            accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonRefference, &QToolButton::clicked, this, [] { OpenTagReference(QString()); });
    connect(SpeedButtonStyle, &QToolButton::clicked, this, [this] {
        SjisString style = S(ComboStyle->currentText());
        EditStyleSheet(style, SjisString(), SjisString(" "), this);
        ComboStyle->setEditText(U(tagscan::trim(style)));
    });
    connect(EditProperty, &QLineEdit::textChanged, this, &TFormCommonOption::EnableRefresh);
    connect(ComboEvent, &QComboBox::editTextChanged, this, &TFormCommonOption::EnableRefresh);
    connect(ButtonPropertyAdd, &QPushButton::clicked, this, [this] {
        addOrChangeRow(ListViewProperty, EditProperty->text(), EditPropValue->text());
    });
    connect(ButtonEventAdd, &QPushButton::clicked, this, [this] {
        addOrChangeRow(ListViewEvent, ComboEvent->currentText(), EditEventCode->text());
    });
    connect(ButtonPropertyDelete, &QPushButton::clicked, this, [this] { deleteSelectedRow(ListViewProperty); });
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { deleteSelectedRow(ListViewEvent); });
    // Copies the current row into the edit fields, where its value can be changed and put back
    // with the add button, which finds the row by name. Without a current item the fields keep
    // their text.
    connect(ListViewProperty, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (QTreeWidgetItem* item = ListViewProperty->currentItem()) {
            EditProperty->setText(item->text(0));
            EditPropValue->setText(item->text(1));
        }
        EnableRefresh();
    });
    connect(ListViewEvent, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (QTreeWidgetItem* item = ListViewEvent->currentItem()) {
            ComboEvent->setEditText(item->text(0));
            EditEventCode->setText(item->text(1));
        }
        EnableRefresh();
    });
}

TFormCommonOption::~TFormCommonOption() = default;

// The form lives on the stack for one run, so FormShow starts from freshly built controls each
// time. Its owner is the main window, or none where no main form exists.
bool TFormCommonOption::Execute(TCommonParam& param)
{
    TFormCommonOption form(MainForm() ? MainForm()->Window() : nullptr);
    form.EditParam.Assign(param);
    form.EditParam.TagName = param.TagName;
    form.ElementName = param.TagName;
    form.FormShow();
    if (RunDialog(form) != QDialog::Accepted)
        return false;
    // The caller's tag name is saved around Assign, so it comes out unchanged whatever the edited
    // record holds.
    const SjisString tagName = param.TagName;
    param.Assign(form.EditParam);
    param.TagName = tagName;
    return true;
}

// Loads nothing: the controls are expected to be filled by FormShow beforehand, as Execute does.
// Only the first showing refreshes the enabled states.
void TFormCommonOption::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        EnableRefresh();
    m_shown = true;
}

// Fills the drop-down lists and the style history first, then the record's values, then the
// snapshots and the two row lists. The drop-down lists have to come before the values, because
// filling and resetting them changes the edit texts and would overwrite what was loaded.
void TFormCommonOption::FormShow()
{
    ApplyGuideHint(this);

    const SjisString selectors = MainForm() ? MainForm()->GetDocumentSelectors() : SjisString();
    ComboClass->clear();
    ComboID->clear();
    if (!selectors.empty()) {
        ComboClass->addItems(DictionaryLines(ListSelectorNames(ElementName, selectors, 0)));
        ComboID->addItems(DictionaryLines(ListSelectorNames(ElementName, selectors, 1)));
    }
    // Drops the first name, which becomes the edit text when items are added to an empty box.
    ComboClass->setEditText(QString());
    ComboID->setEditText(QString());

    auto* hist = static_cast<THistoryComboBox*>(ComboStyle);
    hist->SetIniFileName(GetProfileFolder() + QStringLiteral("StyleHist.ini"));
    hist->SetSubKey(StyleHistorySection(ElementName));
    hist->LoadHistory();
    hist->setEditText(QString());

    const TCommonParam& p = EditParam;
    // These blocks tick boxes but untick none, and controls of unused attributes keep their
    // defaults, such as ja for the language. FormShow therefore relies on a form whose boxes are
    // still clear.
    if (p.UseStyle) {
        CheckStyle->setChecked(true);
        ComboStyle->setEditText(U(p.Style));
    }
    if (p.UseClass) {
        CheckClass->setChecked(true);
        ComboClass->setEditText(U(p.ClassAttr));
    }
    if (p.UseId) {
        CheckID->setChecked(true);
        ComboID->setEditText(U(p.Id));
    }
    if (p.UseTitle) {
        CheckTitle->setChecked(true);
        EditTitle->setText(U(p.Title));
    }
    if (p.UseLang) {
        CheckLang->setChecked(true);
        ComboLang->setEditText(U(p.Lang));
    }
    if (p.UseDir) {
        CheckDir->setChecked(true);
        // The case of the stored value is ignored, and a value other than rtl leaves LTR selected,
        // as the constructor set it.
        if (U(p.Dir).toLower() == QLatin1String("rtl"))
            RadioDirRight->setChecked(true);
    }
    if (p.UseAccessKey) {
        CheckAccessKey->setChecked(true);
        ComboAccessKey->setEditText(U(p.AccessKey));
    }
    if (p.UseTabIndex) {
        CheckTabindex->setChecked(true);
        EditTabindex->SetValue(SafeStrToInt(p.TabIndex));
    }
    // Taken after the controls are filled, since it records what they display and not what was put
    // in. A stored direction rtl, for example, displays as RTL; if RTL is still displayed at OK,
    // the record keeps rtl. Slots that were not in use get loaded false and so count as touched.
    for (Slot& slot : m_slots) {
        slot.loaded = p.*slot.use;
        slot.shownAtLoad = slot.loaded ? slot.shown() : QString();
    }
    ListViewProperty->clear();
    for (std::size_t i = 0; i < p.OtherNames.size(); ++i)
        addKeptRow(ListViewProperty, p.OtherNames[i], p.OtherValues[i]);
    ListViewEvent->clear();
    for (std::size_t i = 0; i < p.EventNames.size(); ++i)
        addKeptRow(ListViewEvent, p.EventNames[i], p.EventCode[i]);
    EnableRefresh();
}

// Derives the enabled states from the present contents of the controls and keeps no state of its
// own, so it can be called repeatedly once construction is done. An add button needs a name,
// whereas an empty value is accepted.
void TFormCommonOption::EnableRefresh()
{
    auto enable = [](QWidget* w, bool on) {
        w->setEnabled(on);
        ApplyEnabledColor(w, on);
    };
    enable(ComboStyle, CheckStyle->isChecked());
    SpeedButtonStyle->setEnabled(CheckStyle->isChecked());
    enable(ComboClass, CheckClass->isChecked());
    enable(ComboID, CheckID->isChecked());
    enable(EditTitle, CheckTitle->isChecked());
    enable(ComboLang, CheckLang->isChecked());
    PanelDir->setEnabled(CheckDir->isChecked());
    enable(ComboAccessKey, CheckAccessKey->isChecked());
    enable(EditTabindex, CheckTabindex->isChecked());
    ButtonPropertyAdd->setEnabled(!EditProperty->text().isEmpty());
    ButtonEventAdd->setEnabled(!ComboEvent->currentText().isEmpty());
    ButtonPropertyDelete->setEnabled(ListViewProperty->currentItem() && ListViewProperty->currentItem()->isSelected());
    ButtonDelete->setEnabled(ListViewEvent->currentItem() && ListViewEvent->currentItem()->isSelected());
}

// Works in two passes: all texts are checked first, and EditParam is written only once nothing can
// be refused any more. A refusal therefore cannot leave the record half updated.
bool TFormCommonOption::ButtonOKClick()
{
    // Only what the user changed is read from the controls (and must fit the
    // document's code); the rest keeps the record's bytes.
    auto untouched = [](const Slot& slot) { return slot.loaded && slot.shown() == slot.shownAtLoad; };
    for (const Slot& slot : m_slots) {
        // Slots whose box is clear are checked too, because the second pass stores their text as
        // well.
        if (!untouched(slot) && RefuseUnencodable(this, slot.shown())) {
            PageControlCommon->setCurrentIndex(0);
            slot.control->setFocus();
            return false;
        }
    }
    for (QTreeWidget* list : { ListViewProperty, ListViewEvent }) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            if (RefuseUnencodable(this, item->text(0) + item->text(1))) {
                PageControlCommon->setCurrentIndex(list == ListViewProperty ? 1 : 2);
                list->setCurrentItem(list->topLevelItem(i));
                return false;
            }
        }
    }

    TCommonParam& p = EditParam;
    // The use flag follows the box in any case, but an untouched slot leaves the value alone.
    // Unticking a loaded style, for instance, clears UseStyle while Style keeps its bytes.
    for (const Slot& slot : m_slots) {
        p.*slot.use = slot.check->isChecked();
        if (!untouched(slot))
            p.*slot.value = slot.read();
    }
    // Names and values are emptied together and rebuilt from the rows, so deleted rows drop out
    // and the rest are added in screen order.
    p.OtherNames.clear();
    p.OtherValues.clear();
    for (int i = 0; i < ListViewProperty->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListViewProperty->topLevelItem(i);
        p.AddOther(keptBytes(item, 0), keptBytes(item, 1));
    }
    p.EventNames.clear();
    p.EventCode.clear();
    for (int i = 0; i < ListViewEvent->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListViewEvent->topLevelItem(i);
        p.AddEvent(keptBytes(item, 0), keptBytes(item, 1));
    }
    if (!ComboStyle->currentText().isEmpty())
        static_cast<THistoryComboBox*>(ComboStyle)->AddHistory();
    return true;
}

// Changes the first row with the given name or appends a new one. The name goes through
// EventNameCase first, for both lists, and rows are compared without regard to case: the name
// onclick also finds a row onClick and replaces its spelling.
void TFormCommonOption::addOrChangeRow(QTreeWidget* list, const QString& typedName, const QString& value)
{
    const QString name = U(EventNameCase(S(typedName)));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(0).compare(name, Qt::CaseInsensitive) == 0) {
            // Bytes stored by addKeptRow stay attached to the item, but keptBytes uses them only
            // for a cell whose text came out the same.
            item->setText(0, name);
            item->setText(1, value);
            EnableRefresh();
            return;
        }
    }
    auto* item = new QTreeWidgetItem(list, { name, value });
    list->setCurrentItem(item);
    item->setSelected(true);
    EnableRefresh();
}

// Deleting a QTreeWidgetItem also removes it from its list, so no separate take is needed. If the
// current row is not selected, nothing is deleted and only the enabled states are refreshed.
void TFormCommonOption::deleteSelectedRow(QTreeWidget* list)
{
    QTreeWidgetItem* item = list->currentItem();
    if (item && item->isSelected())
        delete item;
    EnableRefresh();
}
