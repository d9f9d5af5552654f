/*
 * Carries one completion from the pending request to the text in the document. PopupPending copies
 * the request into a new popup, and Popup fills the list from the dictionary and places the window
 * so that the edit covers the caret's row. The edit keeps the focus while its event filter steers
 * the list, and Accept writes the choice back into the edit. Closing queues finish, which inserts
 * what the edit holds by then, so text typed without a choice goes in too. A popup that cannot be
 * filled leaves through end instead, and both ways clear CompletionOpen and free the object.
 */
#include "tagdialogs/completion/formautocomplete.h"

#include "foundation/controls/filedialogs/getfilepath.h"
#include "foundation/editoropts/editoroptions.h"
#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/tags/completionrequest.h"
#include "foundation/tags/taginsert.h"
#include "foundation/tags/tagscan.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/completion/completiondictionary.h"
#include "tagdialogs/pickers/fontlists.h"
#include "tagdialogs/pickers/forminsert.h"

#include <QGuiApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TEditor* activeEditor()
{
    IMainForm* form = MainForm();
    return form ? form->GetActiveEditor() : nullptr;
}

QString shown(const SjisString& s) { return cp932::toUnicode(s); }

// The rows of the list: the selection colour or the list's own, the text two
// pixels in from the row's left and top, ATTRI entries in bold.
class TCompletionRowDelegate : public QStyledItemDelegate {
public:
    explicit TCompletionRowDelegate(TFormAutoComplete& form) : QStyledItemDelegate(&form), m_form(form) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        p->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        QFont font = option.font;
        // The row number doubles as the index into EntryKinds, so the list must keep the order of
        // m_candidates and not sort itself.
        font.setBold(m_form.IsBoldEntry(index.row()));
        p->setFont(font);
        p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const QRect text = option.rect.adjusted(2, 2, 0, 0);
        p->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(TFormAutoComplete::kWidth, TFormAutoComplete::kRowHeight);
    }

private:
    TFormAutoComplete& m_form;
};

// The edit in the colours the document gives that kind of markup.
void paintEditLike(QLineEdit* edit, int item)
{
    const std::vector<TEditorColor> styles = SyntaxStyles(0);
    // A style set too short for the item leaves the edit in its own colours and font.
    if (item >= static_cast<int>(styles.size()))
        return;
    const TEditorColor& c = styles[std::size_t(item)];
    QPalette pal = edit->palette();
    // A colour that is not valid means the style sets none, and the palette's own stays.
    if (c.Color.isValid())
        pal.setColor(QPalette::Text, c.Color);
    if (c.BkColor.isValid())
        pal.setColor(QPalette::Base, c.BkColor);
    edit->setPalette(pal);
    QFont f = edit->font();
    f.setBold(c.Bold);
    edit->setFont(f);
}

// Highlighter items of the HTML set the edit borrows its colours from.
constexpr int kItemElement = 3;
constexpr int kItemAttribute = 4;
constexpr int kItemValue = 5;

} // namespace

TFormAutoComplete::TFormAutoComplete(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormAutoComplete"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    EditComplete = new QLineEdit(this);
    EditComplete->setObjectName(QStringLiteral("EditComplete"));
    EditComplete->setFrame(false);
    // The edit has the focus, so keys arrive there; the filter sees them before the edit does and
    // can turn them into list moves.
    EditComplete->installEventFilter(this);
    PanelMain = new QFrame(this);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    PanelMain->setFrameShape(QFrame::Box);
    auto* panelLayout = new QVBoxLayout(PanelMain);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    ListBoxComplete = new QListWidget(PanelMain);
    ListBoxComplete->setObjectName(QStringLiteral("ListBoxComplete"));
    // A click on a row must not take the focus from the edit, or the keys typed next would miss
    // both the edit and its filter.
    ListBoxComplete->setFocusPolicy(Qt::NoFocus);
    ListBoxComplete->setFrameShape(QFrame::NoFrame);
    ListBoxComplete->setUniformItemSizes(true);
    // The view does not own its delegate; the delegate's constructor makes the form its parent,
    // which frees it.
    ListBoxComplete->setItemDelegate(new TCompletionRowDelegate(*this));
    ListBoxComplete->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A font that fits the fixed row height.
    QFont rowFont = ListBoxComplete->font();
    rowFont.setPixelSize(kRowHeight - 3);
    ListBoxComplete->setFont(rowFont);
    panelLayout->addWidget(ListBoxComplete);
    layout->addWidget(EditComplete);
    layout->addWidget(PanelMain);
    setFixedWidth(kWidth);
    // textEdited is not emitted by setText, so the text Accept puts into the edit does not start a
    // new match.
    connect(EditComplete, &QLineEdit::textEdited, this, &TFormAutoComplete::editChanged);
    connect(ListBoxComplete, &QListWidget::itemDoubleClicked, this, [this] { Accept(SjisString()); });
}

TFormAutoComplete::~TFormAutoComplete()
{
    CompletionAttrNames.clear();
}

TFormAutoComplete* TFormAutoComplete::PopupPending(QWidget* owner)
{
    // The popup deletes itself, so the caller must not. Even when Popup gives up at once, deletion
    // waits for the event loop and the returned pointer is still valid on return.
    auto* popup = new TFormAutoComplete(owner);
    popup->Mode = CompletionMode;
    popup->ElementName = CompletionElement;
    popup->CaretAttribute = CompletionAttribute;
    popup->Popup();
    return popup;
}

bool TFormAutoComplete::IsBoldEntry(int row) const
{
    if (Mode != 1 || row < 0 || row >= static_cast<int>(EntryKinds.size()))
        return false;
    const SjisString& line = EntryKinds[std::size_t(row)];
    // The kind follows the last comma, so an entry may contain commas itself: "a,b,ATTRI" yields
    // ATTRI. In CP932 a comma byte is never the second half of a character, so the byte search is
    // exact.
    const std::size_t comma = line.view().rfind(',');
    return comma != std::string_view::npos && line.mid(comma + 1) == SjisString("ATTRI");
}

void TFormAutoComplete::end()
{
    CompletionOpen = false;
    // Marks the popup as done, so a close event that still arrives does not queue finish. Nothing
    // is inserted here, and the shortcuts need no restoring because Popup had not cleared them
    // yet.
    m_closing = true;
    deleteLater();
}

void TFormAutoComplete::Popup()
{
    TEditor* editor = activeEditor();
    if (!editor) {
        end();
        return;
    }
    // The editor's font and row height let the edit lie over the caret's line like a part of the
    // text.
    EditComplete->setFont(editor->EditorFont());
    EditComplete->setFixedHeight(editor->RowHeight());
    LoadCompletionDictionary();
    const TTagTextSettings settings = CurrentTagTextSettings();
    EntryKinds.clear();
    if (Mode == 0) {
        m_candidates = ElementCandidates(CompletionDictionary, settings);
        paintEditLike(EditComplete, kItemElement);
    } else {
        // Mode 0 can fall back on built-in element names, but attributes and values come from the
        // dictionary alone; without it m_candidates stays empty and the popup ends below.
        if (!IsMissingDictionary(CompletionDictionary)) {
            TCompletionContext context;
            context.Mode = Mode;
            context.ElementName = ElementName;
            context.CaretAttribute = CaretAttribute;
            context.AttrNames = CompletionAttrNames;
            context.Settings = settings;
            // Passed as a function, so the selectors are gathered when the collector asks for them
            // and not for each popup.
            context.DocumentSelectors = [] { return MainForm() ? MainForm()->GetDocumentSelectors() : SjisString(); };
            context.FontLists = FontLists;
            TCompletionEntries found = TCompletionCollector(CompletionDictionary, context).CollectEntries();
            m_candidates = std::move(found.Entries);
            // The entries have just been moved out of found, so they are read from m_candidates;
            // found.Kinds is still whole and parallel to them.
            for (std::size_t i = 0; i < m_candidates.size() && Mode == 1; ++i)
                EntryKinds.push_back(m_candidates[i] + SjisString(",") + found.Kinds[i]);
        }
        if (m_candidates.empty()) {
            end();
            return;
        }
        paintEditLike(EditComplete, Mode == 1 ? kItemAttribute : kItemValue);
    }
    ClosingText.clear();
    ReEditAfter = false;
    QStringList rows;
    rows.reserve(static_cast<int>(m_candidates.size()));
    for (const SjisString& c : m_candidates)
        rows << shown(c);
    ListBoxComplete->addItems(rows);
    const int visible = std::min<int>(static_cast<int>(m_candidates.size()), kVisibleRows);
    // Three candidates give 3 * 14 + 6 = 48 pixels; eight or more stop at 118 and the list
    // scrolls.
    PanelMain->setFixedHeight(visible * kRowHeight + 6);

    // The edit on the caret's row, the list below it, or above it when the
    // popup would reach below the screen's work area.
    const QPoint caret = editor->viewport()->mapToGlobal(editor->CaretPixelPos());
    const int height = EditComplete->height() + PanelMain->height();
    QScreen* screen = QGuiApplication::screenAt(caret);
    // A caret that lies on no screen gets a huge work area, which in practice keeps the list below
    // the edit.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    QPoint at = caret;
    // QRect::bottom() is the last row inside, hence the + 1. With a work area of rows 0 to 1039
    // and a height of 138, a caret at 900 ends at 1038 and fits, while one at 910 ends at 1048 and
    // puts the list on top.
    if (caret.y() + height > work.bottom() + 1) {
        layout->removeWidget(PanelMain);
        layout->insertWidget(0, PanelMain);
        // The list now comes first in the layout, so the window moves up by its height to keep the
        // edit on the caret's row.
        at.ry() -= PanelMain->height();
    }
    setFixedHeight(height);
    move(at);
    show();
    // Done only once the popup is certain to stay, because finish is what restores the shortcuts.
    if (IMainForm* form = MainForm())
        form->ClearShortcuts();
    activateWindow();
    EditComplete->setFocus();
}

void TFormAutoComplete::editChanged()
{
    ListBoxComplete->clearSelection();
    // Without a match the row is -1 and nothing stays selected, so Accept then reports no
    // candidate.
    selectRow(MatchCandidate(m_candidates, Mode, cp932::fromUnicode(EditComplete->text())));
}

void TFormAutoComplete::selectRow(int row)
{
    // Rows outside the list clear the selection, which also covers Home and End on an empty list.
    if (row < 0 || row >= ListBoxComplete->count()) {
        ListBoxComplete->setCurrentRow(-1);
        ListBoxComplete->clearSelection();
        return;
    }
    ListBoxComplete->setCurrentRow(row);
    ListBoxComplete->scrollToItem(ListBoxComplete->item(row));
}

void TFormAutoComplete::moveSelection(int delta)
{
    const int count = ListBoxComplete->count();
    if (count == 0)
        return;
    const bool selected = !ListBoxComplete->selectedItems().isEmpty();
    // With nothing selected, moving down counts from -1, so Down reaches row 0 and Page Down row
    // 7; moving up stays at row 0. The clamp stops the other moves at the ends: Page Up from row 3
    // gives -5 and lands on 0.
    const int from = selected ? ListBoxComplete->currentRow() : (delta > 0 ? -1 : 0);
    const int row = std::clamp(from + delta, 0, count - 1);
    selectRow(row);
    if (std::abs(delta) == kVisibleRows)
        ListBoxComplete->scrollToItem(ListBoxComplete->item(row), QAbstractItemView::PositionAtTop);
}

void TFormAutoComplete::Accept(const SjisString& keyText)
{
    // clearSelection leaves the current row set, so the selection has to be tested before
    // currentRow can be trusted.
    const int selected = ListBoxComplete->selectedItems().isEmpty() ? -1 : ListBoxComplete->currentRow();
    const TCompletionChoice choice = AcceptCompletion(Mode, cp932::fromUnicode(EditComplete->text()), m_candidates,
        selected, keyText, ReEditAfter, CurrentTagTextSettings(), LumoOption.TagAutoClose);
    // The edit and these fields are the only way the choice reaches finish, which runs after the
    // close.
    EditComplete->setText(shown(choice.Text));
    ClosingText = choice.ClosingText;
    ReEditAfter = choice.ReEditAfter;
    ContinueAfter = choice.ContinueAfter;
    close();
}

bool TFormAutoComplete::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != EditComplete || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Left, Right and Backspace belong to the edit while it holds text; in an empty edit they
    // close the popup.
    const bool empty = EditComplete->text().isEmpty();
    switch (key->key()) {
    case Qt::Key_Up:
        moveSelection(-1);
        return true;
    case Qt::Key_Down:
        moveSelection(1);
        return true;
    case Qt::Key_PageUp:
        moveSelection(-kVisibleRows);
        return true;
    case Qt::Key_PageDown:
        moveSelection(kVisibleRows);
        return true;
    case Qt::Key_Home:
        selectRow(0);
        return true;
    case Qt::Key_End:
        selectRow(ListBoxComplete->count() - 1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Backspace:
        if (empty) {
            close();
            return true;
        }
        return false;
    case Qt::Key_F2:
        // F2 passes over the first row, which in mode 0 is the comment entry. ReEditAfter is set
        // beforehand because Accept hands it to AcceptCompletion.
        if (!ListBoxComplete->selectedItems().isEmpty() && ListBoxComplete->currentRow() > 0) {
            ReEditAfter = true;
            Accept(SjisString());
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Accept(SjisString());
        return true;
    case Qt::Key_Space:
        Accept(SjisString(" "));
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        break;
    }
    const QString text = key->text();
    // These characters end the name or tag being typed. They join the edit first so that finish
    // inserts them too: "br" and then ">" puts "br>" into the document, and the selected candidate
    // is not used.
    if (text == QLatin1String(">") || (Mode == 1 && text == QLatin1String("="))) {
        EditComplete->insert(text);
        close();
        return true;
    }
    return false;
}

void TFormAutoComplete::closeEvent(QCloseEvent* event)
{
    event->accept();
    // finish must be queued once only, however many close events come.
    if (m_closing)
        return;
    m_closing = true;
    // The insertion and any picker run once the popup is gone.
    QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
}

void TFormAutoComplete::finish()
{
    const SjisString text = cp932::fromUnicode(EditComplete->text());
    TEditor* editor = activeEditor();
    if (editor) {
        // Picker entries arrive as plain text in the edit, so they are recognised before the
        // branches that would insert them.
        if (text == PickerEntry(kPickColor) || text == PickerEntry(kPickFont)) {
            ExecuteTagDialog(text == PickerEntry(kPickColor) ? "TFormColorIns" : "TFormFontIns", [](QDialog& d) {
                if (auto* color = qobject_cast<TFormColorIns*>(&d))
                    color->CheckQuote->setChecked(false);
                else if (auto* font = qobject_cast<TFormFontIns*>(&d))
                    font->CheckQuote->setChecked(false);
            });
        } else if (text == PickerEntry(kPickFile) || text == PickerEntry(kPickImage)) {
            TGetFilePath request;
            InitGetFilePath(request);
            request.Kind = text == PickerEntry(kPickFile) ? 0 : 2;
            ExecuteGetFilePath(request);
            if (request.Executed)
                InsertSingleTag(cp932::fromUnicode(request.LinkPath), false, false, -1);
        } else if (!ClosingText.empty()) {
            InsertTagPair(text, ClosingText, false, -1, false);
        } else if (!text.empty()) {
            InsertSingleTag(text, false, false, -1);
        }
        // The editor is asked for again because a dialog may have run since it was fetched.
        if (ReEditAfter && (editor = activeEditor())) {
            // One step back brings the caret from behind the insertion into it, so that the tag
            // there can be selected; offset 0 stays 0.
            editor->SetSelStart(ed::DocOffset(std::max<long long>(editor->SelStart().value - 1, 0)));
            if (MainForm()->SelectTagAtCaret(true, false))
                ModifyTagText(editor->SelText());
        }
    }
    if (IMainForm* form = MainForm())
        form->RestoreShortcuts();
    // Cleared before the next completion is requested, so that the request does not find this
    // popup still marked as open.
    CompletionOpen = false;
    if (ContinueAfter)
        PrepareAttributeCompletion(false);
    deleteLater();
}
