#include "frame/editor/velleditorex.h"

#include "foundation/tags/tagscan.h"
#include "platform/text/cp932codec.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRect>
#include <QWidget>

#include <utility>

TVellEditorEx::TVellEditorEx(QWidget* parent) : TEditorEx(parent)
{
}

TVellEditorEx::~TVellEditorEx() = default;

void TVellEditorEx::LoadText(const SjisString& text)
{
    // The text model keeps a last line without a break as it is (the row then
    // ends the file), and a text ending in a break as ending in one.
    SetText(text);
}

// ---- reconversion ---------------------------------------------------------------

bool ImeSetReconvertString(QWidget* window, const SjisString& text, int x, int y)
{
    (void)x;
    (void)y;
    if (!window || text.empty() || !window->hasFocus() || !window->testAttribute(Qt::WA_InputMethodEnabled)
        || !window->inputMethodQuery(Qt::ImEnabled).toBool())
        return false;
    QInputMethod* im = QGuiApplication::inputMethod();
    if (!im)
        return false;
    im->update(Qt::ImQueryAll);
    return true;
}

bool TVellEditorEx::Reconvert()
{
    if (!Selected())
        SelectWordFromCaret();
    if (!Selected() || ReadOnly())
        return false;
    // The input method reads the selection, its lines and the caret through
    // the editor's queries, the road every reconversion takes.
    const SjisString text = tagscan::replaceAll(SelText(), "\r\n", "\n");
    const int x = TextAreaLeft() + (Col() - LeftCol()) * CellWidth();
    const int y = RowHeight() * (Row() - TopRow()) + TextAreaTop();
    return ImeSetReconvertString(this, text, x, y);
}
