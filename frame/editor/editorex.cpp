#include "frame/editor/editorex.h"

TEditorEx::TEditorEx(QWidget* parent) : TEditor(parent) {}

TEditorEx::~TEditorEx() = default;

void TEditorEx::DblClick()
{
    if (m_dblClickSelect) {
        TEditor::DblClick();
        return;
    }
    // The events without the word selection.
    if (OnDblClick)
        OnDblClick(this);
    emit doubleClicked();
}
