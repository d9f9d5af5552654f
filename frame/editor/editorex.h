#pragma once

// TEditorEx: this program's extension of the editor widget: marks for
// spaces, tabs and found text, find and replace with extended options, vertical
// lines, and the switch for double-click word selection.

#include "platform/editor/editor.h"
#include "platform/text/sjisstring.h"

class TEditorEx : public TEditor {
    Q_OBJECT
public:
    explicit TEditorEx(QWidget* parent = nullptr);
    ~TEditorEx() override;

    // A double-click also selects the word at the caret (true after creation).
    bool DblClickSelect() const { return m_dblClickSelect; }
    void SetDblClickSelect(bool on) { m_dblClickSelect = on; }

protected:
    void DblClick() override;

private:
    bool m_dblClickSelect = true;
};
