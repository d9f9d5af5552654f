/*
 * Shows tag text in a read-only editor inside a dialog whose toolbar and context menu are built
 * from the same three actions. The caller constructs it, passes the text through SetPreviewText
 * and then shows it; the editor options are applied at the moment of showing. Wheel turns are
 * caught at the editor's viewport and turned into scrolling by whole rows here.
 */
#include "tagdialogs/base/formpreviewtag.h"

#include "foundation/editoropts/editoroptions.h"
#include "foundation/utils.h"
#include "platform/editor/editor.h"

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

TFormPreviewTag::TFormPreviewTag(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormPreviewTag"));
    setWindowTitle(QStringLiteral("タグのプレビュー"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ActClose = new QAction(QStringLiteral("閉じる(&C)"), this);
    ActClose->setObjectName(QStringLiteral("ActClose"));
    ActCopy = new QAction(QStringLiteral("コピー(&C)"), this);
    ActCopy->setObjectName(QStringLiteral("ActCopy"));
    ActSelectAll = new QAction(QStringLiteral("すべて選択(&A)"), this);
    ActSelectAll->setObjectName(QStringLiteral("ActSelectAll"));

    auto* bar = new QToolBar;
    bar->addAction(ActClose);
    bar->addAction(ActCopy);
    bar->addAction(ActSelectAll);
    layout->addWidget(bar);

    EditorPreview = new TEditor;
    EditorPreview->setObjectName(QStringLiteral("EditorPreview"));
    EditorPreview->SetReadOnly(true);
    layout->addWidget(EditorPreview, 1);

    PopupMenuPreview = new QMenu(this);
    PopupMenuPreview->setObjectName(QStringLiteral("PopupMenuPreview"));
    PopupMenuPreview->addAction(ActClose);
    PopupMenuPreview->addAction(ActCopy);
    PopupMenuPreview->addAction(ActSelectAll);
    EditorPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(EditorPreview, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Looked up on each opening, as the selection may have changed since the last one.
        ActCopy->setEnabled(EditorPreview->Selected());
        PopupMenuPreview->exec(EditorPreview->mapToGlobal(pos));
    });

    connect(ActClose, &QAction::triggered, this, &QDialog::close);
    connect(ActCopy, &QAction::triggered, this, [this] {
        EditorPreview->CopyToClipboard();
        if (EditorOption.CancelSelect)
            EditorPreview->CleanSelection();
    });
    connect(ActSelectAll, &QAction::triggered, this, [this] { EditorPreview->SelectAll(); });
    // Wheel events of a scroll area arrive at its viewport, so the filter sits there and not on
    // the editor itself.
    EditorPreview->viewport()->installEventFilter(this);
    resize(520, 300);
}

void TFormPreviewTag::SetPreviewText(const SjisString& text)
{
    EditorPreview->SetText(text);
}

// The end mark is switched off last, on a copy of the properties that is then set back:
// ApplyEditorOptions, if run afterwards, could show it again.
void TFormPreviewTag::applyOptions()
{
    ApplyEditorOptions(EditorOption, EditorPreview);
    SetEditorSyntax(EditorPreview, 0);
    TEditorProp prop = EditorPreview->Prop();
    prop.Marks.EofMark.Visible = false;
    EditorPreview->SetProp(prop);
}

void TFormPreviewTag::showEvent(QShowEvent* event)
{
    applyOptions();
    QDialog::showEvent(event);
}

bool TFormPreviewTag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditorPreview->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A negative setting, or a held Shift key, scrolls by as many rows as are visible.
        int lines = GetWheelScrollLines();
        if (lines < 0 || (wheel->modifiers() & Qt::ShiftModifier))
            lines = EditorPreview->VisibleRows();
        // Turned towards the user (delta 0 or less): down.
        const int step = wheel->angleDelta().y() <= 0 ? lines : -lines;
        // Only the sign of the delta counts, not its size. With 3 lines per step, a turn up moves
        // top row 10 to 7; from top row 2 the result -1 is raised to 0, the first row.
        EditorPreview->SetTopRow(std::max(0, EditorPreview->TopRow() + step));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
