#include "frame/editor/velleditorex.h"

TVellEditorEx::TVellEditorEx(QWidget* parent) : TEditorEx(parent) {}

TVellEditorEx::~TVellEditorEx() = default;

void TVellEditorEx::LoadText(const SjisString& text)
{
    // The text model keeps a last line without a break as it is (the row then
    // ends the file), and a text ending in a break as ending in one.
    SetText(text);
}
