/*
 * Builds the link dialog for the A tag and gathers anchor names from the current document or a
 * linked file. HREF is made of two controls, the target and the anchor, which are joined for
 * output and split again when a tag is read. The quick buttons hold no state of their own: a click
 * writes text into a field, and EnableRefresh works out from the text which button looks pressed.
 * LinkedFile remembers the file path behind the link, set by picking or dropping a file, so that
 * its anchors can be read later.
 */
#include "foundation/codes/textfile.h"
#include "foundation/controls/dialedit.h"
#include "foundation/controls/filedialogs/getfilepath.h"
#include "foundation/mainform.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/lendcommon.h"
#include "tagdialogs/links/linkdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>

namespace {

// The sample address the "&MAIL" button puts after "mailto:".
const QString kSampleMail = QStringLiteral("webmaster@example.jp");

// Checkable, so that the button can stay down as a sign of the current kind. The caller puts it
// into a grid row, which gives it its parent.
QToolButton* quickButton(const char* name, const QString& caption)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setCheckable(true);
    b->setAutoRaise(false);
    return b;
}

// The widget passed in only lends its style for the standard icon; it does not become the parent.
QToolButton* speedButton(const char* name, const QString& tip, QStyle::StandardPixmap icon, QWidget* style)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setIcon(style->style()->standardIcon(icon));
    return b;
}

// Presses exactly one button of a group.
void press(std::initializer_list<QToolButton*> group, QToolButton* on)
{
    // The signals are blocked because the refresh sets these states to match the text; a toggled
    // signal from here would look like a user's action.
    for (QToolButton* b : group) {
        const QSignalBlocker block(b);
        b->setChecked(b == on);
    }
}

} // namespace

TFormTagAHref::TFormTagAHref(QWidget* owner)
    : TFormModelTagDialog("A", true, owner)
{
    setWindowTitle(QStringLiteral("ハイパーリンクの設定"));
    ReferenceCode = 11;
    setAcceptDrops(true);
    QGridLayout* grid = AddGrid();

    auto* hrefLabel = new QLabel(QStringLiteral("リンク先(&L)"));
    EditHREF = new TFilePickerField(4);
    // The plain name goes to the inner edit and the longer one to the field around it, so a lookup
    // of EditHREF finds the edit itself.
    EditHREF->setObjectName(QStringLiteral("EditHREFField"));
    EditHREF->Edit->setObjectName(QStringLiteral("EditHREF"));
    EditHREF->setMinimumWidth(300);
    hrefLabel->setBuddy(EditHREF->Edit);
    AddGridRow(grid, hrefLabel, { EditHREF });
    QuickButtonHere = quickButton("QuickButtonHere", QStringLiteral("同一文書(&E)"));
    QuickButtonOther = quickButton("QuickButtonOther", QStringLiteral("他文書(&C)"));
    QuickButtonHTTP = quickButton("QuickButtonHTTP", QStringLiteral("&HTTP"));
    QuickButtonMail = quickButton("QuickButtonMail", QStringLiteral("&MAIL"));
    QuickButtonFTP = quickButton("QuickButtonFTP", QStringLiteral("&FTP"));
    AddGridRow(grid, new QLabel, { QuickButtonHere, QuickButtonOther, QuickButtonHTTP, QuickButtonMail, QuickButtonFTP });

    CheckAnker = NewCheck("CheckAnker", QStringLiteral("アンカー(&A)"));
    ComboAnker = NewEditCombo("ComboAnker");
    ComboAnker->setMinimumWidth(200);
    SpeedButtonGetAncher = speedButton("SpeedButtonGetAncher", QStringLiteral("選択したリンク先からアンカーを取得"),
                                       QStyle::SP_BrowserReload, this);
    SpeedButtonGetAncherTo = speedButton("SpeedButtonGetAncherTo", QStringLiteral("ファイルを指定してアンカーを取得"),
                                         QStyle::SP_DialogOpenButton, this);
    AddGridRow(grid, CheckAnker, { ComboAnker, SpeedButtonGetAncher, SpeedButtonGetAncherTo });

    CheckTarget = NewCheck("CheckTarget", QStringLiteral("ターゲット(&T)"));
    EditTarget = new QLineEdit;
    EditTarget->setObjectName(QStringLiteral("EditTarget"));
    AddGridRow(grid, CheckTarget, { EditTarget });
    QuickButtonTarget = quickButton("QuickButtonTarget", QStringLiteral("特定のフレーム(&R)"));
    QuickButtonBlank = quickButton("QuickButtonBlank", QStringLiteral("新規ウインドウ(&B)"));
    QuickButtonSelf = quickButton("QuickButtonSelf", QStringLiteral("同フレーム(&S)"));
    QuickButtonParent = quickButton("QuickButtonParent", QStringLiteral("親フレーム(&P)"));
    QuickButtonTop = quickButton("QuickButtonTop", QStringLiteral("フレーム解除(&X)"));
    AddGridRow(grid, new QLabel,
               { QuickButtonTarget, QuickButtonBlank, QuickButtonSelf, QuickButtonParent, QuickButtonTop });

    QGridLayout* common = AddGrid(QStringLiteral("共通属性 <A>"));
    CheckTitle = NewCheck("CheckTitle", QStringLiteral("タイトル(&I)"));
    EditTitle = new QLineEdit;
    EditTitle->setObjectName(QStringLiteral("EditTitle"));
    AddGridRow(common, CheckTitle, { EditTitle });
    CheckAccessKey = NewCheck("CheckAccessKey", QStringLiteral("アクセス キー(&K)"));
    ComboAccessKey = NewEditCombo("ComboAccessKey", AccessKeyItems());
    AddGridRow(common, CheckAccessKey, { ComboAccessKey });
    CheckTabindex = NewCheck("CheckTabindex", QStringLiteral("タブの順序(&B)"));
    EditTabindex = NewDial("EditTabindex", -1, 9999, 0);
    AddGridRow(common, CheckTabindex, { EditTabindex });

    // HREF: the target and, with the anchor box, "#" and the anchor.
    TBinding href;
    href.name = SjisString("HREF");
    // The "#" depends on the check box, not on the anchor text: "page.htm" with the anchor "top"
    // gives "page.htm#top", and with the box off it stays "page.htm".
    href.shown = [this] {
        QString t = EditHREF->Text();
        if (CheckAnker->isChecked())
            t += u'#' + ComboAnker->currentText();
        return t;
    };
    // Splits at the first "#", the reverse of the joining above. "page.htm#top" gives the target
    // "page.htm" and the anchor "top"; "#top" leaves the target empty, which counts as the same
    // document. Without a "#" the box is cleared, but the old anchor text stays in the combo.
    href.write = [this](const SjisString& v) {
        const QString text = FromSjis(v);
        const qsizetype hash = text.indexOf(u'#');
        EditHREF->SetText(hash < 0 ? text : text.left(hash));
        CheckAnker->setChecked(hash >= 0);
        if (hash >= 0)
            ComboAnker->setEditText(text.mid(hash + 1));
    };
    Bind(std::move(href));
    BindText("TARGET", CheckTarget, EditTarget);
    BindText("TITLE", CheckTitle, EditTitle);
    BindCombo("ACCESSKEY", CheckAccessKey, ComboAccessKey, TAttrField::Keyword);
    BindDial("TABINDEX", CheckTabindex, EditTabindex);

    // The button is captured by value, since the loop variable is gone by the time a click
    // arrives.
    for (QToolButton* b : { QuickButtonHere, QuickButtonOther, QuickButtonHTTP, QuickButtonMail, QuickButtonFTP })
        connect(b, &QToolButton::clicked, this, [this, b] { QuickButtonClick(b); });
    for (QToolButton* b : { QuickButtonTarget, QuickButtonBlank, QuickButtonSelf, QuickButtonParent, QuickButtonTop })
        connect(b, &QToolButton::clicked, this, [this, b] { QuickTargetClick(b); });
    connect(EditHREF->Edit, &QComboBox::editTextChanged, this, [this] { EnableRefresh(); });
    // Picked brings the path of the chosen file, which the link text in the field need not equal.
    // The refresh follows the assignment because the anchor button depends on LinkedFile.
    connect(EditHREF, &TFilePickerField::Picked, this, [this](const QString& file) {
        LinkedFile = file;
        EnableRefresh();
    });
    connect(EditTarget, &QLineEdit::textChanged, this, [this] { EnableRefresh(); });
    connect(SpeedButtonGetAncher, &QToolButton::clicked, this, [this] { SpeedButtonGetAncherClick(); });
    connect(SpeedButtonGetAncherTo, &QToolButton::clicked, this, [this] { SpeedButtonGetAncherToClick(); });
}

void TFormTagAHref::EnableRefresh()
{
    TFormModelTagDialog::EnableRefresh();
    const QString href = EditHREF->Text();
    // "Other document" is the fallback for text that matches no test below. "mailto:a" gives the
    // mail button and "page.htm" the fallback; an empty field means the current document. The
    // prefixes are compared with their case.
    QToolButton* kind = QuickButtonOther;
    if (href.startsWith(QStringLiteral("http://")))
        kind = QuickButtonHTTP;
    else if (href.startsWith(QStringLiteral("ftp://")))
        kind = QuickButtonFTP;
    else if (href.startsWith(QStringLiteral("mailto:")))
        kind = QuickButtonMail;
    else if (href.isEmpty())
        kind = QuickButtonHere;
    press({ QuickButtonHere, QuickButtonOther, QuickButtonHTTP, QuickButtonMail, QuickButtonFTP }, kind);

    const bool anchor = CheckAnker->isChecked();
    ComboAnker->setEnabled(anchor);
    ApplyEnabledColor(ComboAnker, anchor);
    // Anchors can be fetched from the document in the editor or from a file whose path is known.
    // For an http, ftp or mail link the button is off, even if LinkedFile still holds a path.
    SpeedButtonGetAncher->setEnabled(kind == QuickButtonHere || (kind == QuickButtonOther && !LinkedFile.isEmpty()));

    const bool target = CheckTarget->isChecked();
    const QString t = EditTarget->text();
    // The four reserved names must match exactly. Other text, including an empty field, counts as
    // a named frame.
    QToolButton* frame = t == u"_blank" ? QuickButtonBlank
        : t == u"_self"                 ? QuickButtonSelf
        : t == u"_parent"               ? QuickButtonParent
        : t == u"_top"                  ? QuickButtonTop
                                        : QuickButtonTarget;
    press({ QuickButtonTarget, QuickButtonBlank, QuickButtonSelf, QuickButtonParent, QuickButtonTop }, frame);
    // The buttons are locked while the TARGET box is off, though the pressed one still follows the
    // text.
    for (QToolButton* b : { QuickButtonTarget, QuickButtonBlank, QuickButtonSelf, QuickButtonParent, QuickButtonTop })
        b->setEnabled(target);
}

void TFormTagAHref::QuickButtonClick(QToolButton* button)
{
    // A combo box that is not editable has no line edit, so the pointer is tested before each
    // selection.
    QLineEdit* edit = EditHREF->Edit->lineEdit();
    EditHREF->Edit->setFocus();
    if (button == QuickButtonHTTP) {
        EditHREF->SetText(QStringLiteral("http://www."));
        if (edit)
            edit->setSelection(7, 4);
    } else if (button == QuickButtonFTP) {
        EditHREF->SetText(QStringLiteral("ftp://ftp."));
        if (edit)
            edit->setSelection(6, 4);
    } else if (button == QuickButtonMail) {
        EditHREF->SetText(QStringLiteral("mailto:") + kSampleMail);
        if (edit)
            edit->setSelection(7, int(kSampleMail.size()));
    } else if (button == QuickButtonHere) {
        EditHREF->SetText(QString());
    } else if (button == QuickButtonOther) {
        // Opens the field's own file picker; a chosen file comes back through the Picked handler,
        // which records its path.
        EditHREF->ButtonClick();
    }
    // Needed even when the text has not changed: clicking a checkable button that is already down
    // releases it, and the refresh presses the right one again.
    EnableRefresh();
}

void TFormTagAHref::QuickTargetClick(QToolButton* button)
{
    // The named-frame button clears the field only when it holds one of the reserved names. A
    // frame name typed by the user, such as "menu", is kept and selected for editing.
    const QString t = EditTarget->text();
    if (button == QuickButtonBlank)
        EditTarget->setText(QStringLiteral("_blank"));
    else if (button == QuickButtonSelf)
        EditTarget->setText(QStringLiteral("_self"));
    else if (button == QuickButtonParent)
        EditTarget->setText(QStringLiteral("_parent"));
    else if (button == QuickButtonTop)
        EditTarget->setText(QStringLiteral("_top"));
    else if (t == u"_blank" || t == u"_self" || t == u"_parent" || t == u"_top")
        EditTarget->clear();
    EditTarget->setFocus();
    EditTarget->selectAll();
    EnableRefresh();
}

void TFormTagAHref::fillAnchors(const SjisString& text)
{
    const QStringList names = FromSjis(ListAnchorNames(text)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The typed anchor is saved first, because clearing an editable combo empties its text and
    // adding items to an empty one selects the first. Putting it back keeps the user's entry, with
    // the new names as choices in the list.
    const QString current = ComboAnker->currentText();
    ComboAnker->clear();
    ComboAnker->addItems(names);
    ComboAnker->setEditText(current);
    // Finding names ticks the anchor box; finding none leaves it as it was, so an anchor typed by
    // hand is not switched off.
    if (!names.isEmpty())
        CheckAnker->setChecked(true);
    EnableRefresh();
}

namespace {

// The bytes of a page as they are: only a regular file is read.
SjisString pageBytes(const QString& path)
{
    // A missing path, a folder and an unreadable file all end in the same empty text, so the
    // caller empties the list instead of reporting an error.
    if (!QFileInfo(path).isFile())
        return SjisString();
    try {
        TTextfileManager file;
        file.LoadFromFileRaw(path);
        return SjisString(file.Text);
    } catch (...) {
        return SjisString(); // a file that cannot be read has no anchors
    }
}

} // namespace

void TFormTagAHref::SpeedButtonGetAncherClick()
{
    // The pressed buttons serve as the current link kind, which holds because EnableRefresh keeps
    // them in step with the text. For the same document the text comes from the editor, so unsaved
    // anchors are found too; with no active editor the list is emptied.
    if (QuickButtonHere->isChecked()) {
        IMainForm* form = MainForm();
        TEditor* editor = form ? form->GetActiveEditor() : nullptr;
        fillAnchors(editor ? editor->Text() : SjisString());
    } else if (QuickButtonOther->isChecked() && !LinkedFile.isEmpty()) {
        fillAnchors(pageBytes(LinkedFile));
    }
}

void TFormTagAHref::SpeedButtonGetAncherToClick()
{
    TGetFilePath request;
    InitGetFilePath(request);
    request.Kind = 5;
    ExecuteGetFilePath(request);
    // Cancelling leaves the list untouched. A chosen file supplies anchor names only: neither the
    // link text nor LinkedFile changes.
    if (request.Executed)
        fillAnchors(pageBytes(request.FileName));
}

void TFormTagAHref::SetLinkedFile(const QString& path, const QString& link)
{
    // Changing the text can already cause a refresh, but that one still sees the old path. The
    // refresh at the end is the one that sets the anchor button by the new LinkedFile, and it also
    // covers a link equal to the text already there.
    EditHREF->SetText(link);
    LinkedFile = path;
    EnableRefresh();
}

void TFormTagAHref::ButtonCommonClick()
{
    // Each entry pairs a check box with functions to read and set its text, so a line edit, a
    // combo and a dial can be handled alike. The functions capture this and therefore need the
    // dialog to be alive when they run.
    EditCommonLending(*this,
                      { LentTitle(
                            CheckTitle, [this] { return EditTitle->text(); },
                            [this](const QString& t) { EditTitle->setText(t); }),
                        LentAccessKey(
                            CheckAccessKey, [this] { return ComboAccessKey->currentText(); },
                            [this](const QString& t) { ComboAccessKey->setEditText(t); }),
                        LentTabIndex(
                            CheckTabindex, [this] { return EditTabindex->text(); },
                            [this](const QString& t) { EditTabindex->setText(t); }) });
}

void TFormTagAHref::FileDropped(const QString& path)
{
    // The raw path is kept for reading anchors, while its link form goes into HREF.
    SetLinkedFile(path, FromSjis(MakeLinkPath(path)));
}
