// The SELECT page's option list (an editor of OPTION lines with its own HTML
// colours) and the picture information of the image button.

#include "tagdialogs/forms/inputdialog.h"

#include "foundation/tags/tagtext.h"
#include "platform/editor/editor.h"
#include "platform/editor/highlight/highlighter.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/forms/inputmodel.h"
#include "tagdialogs/links/linkdialogs.h"

#include "foundation/controls/dialedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list's colours by item of the HTML highlighter: element names blue and
// bold, attribute names green, values maroon, character references teal,
// comments grey.
std::vector<TEditorColor> optionListStyles()
{
    // The vector is indexed by highlighter item and has one entry more than the item count.
    // Entries not set below keep the default colour.
    std::vector<TEditorColor> styles(std::size_t(hl::kHighlighterItemCounts[hl::SetHtml] + 1));
    const TEditorColor element { QColor(Qt::blue), QColor(), true };
    styles[2] = element;  // "<", ">" and "/"
    styles[3] = element;
    styles[4] = { QColor(0, 128, 0), QColor(), false };
    styles[5] = { QColor(128, 0, 0), QColor(), false };
    styles[8] = { QColor(128, 128, 128), QColor(), false };
    styles[11] = { QColor(0, 128, 128), QColor(), false };
    return styles;
}

} // namespace

// Fills the select page's second tab: the entry fields for one item at the top and, below them,
// the editor that holds the finished OPTION lines. The caller passes an empty page, as the layout
// is installed on it here.
void TFormTagInput::buildOptionList(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("項目の追加 <OPTION>"));
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    EditSelectAddText = new QLineEdit;
    EditSelectAddText->setObjectName(QStringLiteral("EditSelectAddText"));
    auto* textLabel = new QLabel(QStringLiteral("テキスト(&T)"));
    textLabel->setBuddy(EditSelectAddText);
    AddGridRow(grid, textLabel, { EditSelectAddText });
    CheckSelectAddValue = NewCheck("CheckSelectAddValue", QStringLiteral("送信内容(&V)"), true);
    EditSelectAddValue = new QLineEdit;
    EditSelectAddValue->setObjectName(QStringLiteral("EditSelectAddValue"));
    AddGridRow(grid, CheckSelectAddValue, { EditSelectAddValue });
    CheckSelectAddSelected = NewCheck("CheckSelectAddSelected", QStringLiteral("選択済み(&C)"));
    ButtonSelectAdd = new QPushButton(QStringLiteral("項目の追加(&A) >>"));
    ButtonSelectAdd->setObjectName(QStringLiteral("ButtonSelectAdd"));
    // Push buttons in a dialog are auto-default in Qt, so Enter could press this one while another
    // control has the focus. Turning that off leaves Enter to the dialog's default button.
    ButtonSelectAdd->setAutoDefault(false);
    ButtonSelectClear = new QPushButton(QStringLiteral("全てクリア(&L)"));
    ButtonSelectClear->setObjectName(QStringLiteral("ButtonSelectClear"));
    ButtonSelectClear->setAutoDefault(false);
    AddGridRow(grid, CheckSelectAddSelected, { ButtonSelectAdd, ButtonSelectClear });
    outer->addWidget(group);

    EditorSelectValue = new TEditor;
    EditorSelectValue->setObjectName(QStringLiteral("EditorSelectValue"));
    // Prop() is copied into a local, so the changes reach the editor only through SetProp.
    TEditorProp prop = EditorSelectValue->Prop();
    prop.Ruler.Visible = false;
    prop.Leftbar.Visible = true;
    EditorSelectValue->SetProp(prop);
    EditorSelectValue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditorSelectValue->SetHighlighter(hl::CreateHighlighter(hl::SetHtml));
    EditorSelectValue->SetHighlightStyles(optionListStyles());
    EditorSelectValue->setMinimumHeight(120);
    outer->addWidget(EditorSelectValue, 1);

    connect(ButtonSelectAdd, &QPushButton::clicked, this, &TFormTagInput::ButtonSelectAddClick);
    connect(ButtonSelectClear, &QPushButton::clicked, this, [this] { EditorSelectValue->SetText(SjisString()); });
    // The signal is sent only on a change. The box starts checked and the field starts enabled, so
    // the two agree without a first call.
    connect(CheckSelectAddValue, &QCheckBox::toggled, EditSelectAddValue, &QWidget::setEnabled);
    // Both fields pass their key presses through eventFilter, which moves the focus on Up and
    // Down.
    EditSelectAddText->installEventFilter(this);
    EditSelectAddValue->installEventFilter(this);
}

// Builds one OPTION line from the entry fields with the current tag settings and appends it to the
// editor. The model is a temporary one, so the dialog's own fields are not touched. With the text
// "Red", the value "1" and no end tag, the line is the start tag carrying VALUE 1, followed by
// Red.
void TFormTagInput::ButtonSelectAddClick()
{
    const TTagTextSettings s = CurrentTagTextSettings();
    TTagModel option("OPTION", true);
    TAttrField& value = option.AddField("VALUE");
    // With the box unchecked the field is marked as not in use, whatever text is still in it.
    value.use = CheckSelectAddValue->isChecked();
    value.value = cp932::fromUnicode(EditSelectAddValue->text());
    option.AddField("SELECTED", TAttrField::Boolean).use = CheckSelectAddSelected->isChecked();
    SjisString line = option.StartTag(s) + cp932::fromUnicode(EditSelectAddText->text());
    // The end tag is optional in HTML, so it follows the setting, but XHTML always requires it.
    if (s.EndOPTION || s.XHTML)
        line += option.EndTag(s);
    EditorSelectValue->AddLine(line);
    // The fields are emptied for the next item and the focus returns to the text.
    // CheckSelectAddValue keeps its state, so a run of items can be added in the same way.
    EditSelectAddText->clear();
    EditSelectAddValue->clear();
    CheckSelectAddSelected->setChecked(false);
    EditSelectAddText->setFocus();
}

bool TFormTagInput::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QWidget* to = nullptr;
        // Up and Down walk through the entry controls. Down from the text skips the value field
        // while it is disabled, since a disabled widget cannot take the focus.
        if (watched == EditSelectAddText && key == Qt::Key_Up)
            to = ButtonSelectAdd;
        else if (watched == EditSelectAddText && key == Qt::Key_Down)
            to = EditSelectAddValue->isEnabled() ? static_cast<QWidget*>(EditSelectAddValue) : CheckSelectAddSelected;
        else if (watched == EditSelectAddValue && key == Qt::Key_Up)
            to = EditSelectAddText;
        else if (watched == EditSelectAddValue && key == Qt::Key_Down)
            to = CheckSelectAddSelected;
        if (to) {
            to->setFocus();
            // Returning true ends the handling of the key, so the line edit does not see it as
            // well.
            return true;
        }
    }
    return TFormModelTagDialog::eventFilter(watched, event);
}

// Shows the details of a picked picture and remembers the file for its viewer button. The main
// picture also fills in the alternative texts and the size.
void TFormTagInput::LoadImage(const QString& fileName, bool src)
{
    QLabel* label = src ? LabelSrcInfo : LabelLowSrcInfo;
    QSize size;
    // An unreadable file changes only the label; the stored file name, the size and the
    // alternative texts stay as they were.
    if (!ReadPictureSize(fileName, &size)) {
        label->setText(QStringLiteral("情報 : ") + QStringLiteral("(不明な形式)"));
        return;
    }
    const QFileInfo info(fileName);
    label->setText(QStringLiteral("情報 : ") + PictureInfoText(size, info.size()));
    if (!src) {
        LowSrcFile = fileName;
        EnableRefresh();
        return;
    }
    SrcFile = fileName;
    ComboAlt->clear();
    ComboAlt->addItems(PictureAltItems(info.fileName(), info.size()));
    // Adding items to an empty combo box selects the first one, so the edit text is cleared again
    // and the user chooses a suggestion or types one.
    ComboAlt->setEditText(QString());
    // The size is given in pixels, so both unit lists go back to item 0. A picture of 640 by 480
    // sets the dials to 640 and 480.
    CheckWidth->setChecked(true);
    EditWidth->SetValue(size.width());
    ComboWidth->setCurrentIndex(0);
    CheckHeight->setChecked(true);
    EditHeight->SetValue(size.height());
    ComboHeight->setCurrentIndex(0);
    EnableRefresh();
}
