#pragma once

#include "platform/text/sjisstring.h"

#include <QDialog>

class QAction;
class QMenu;
class TEditor;

// "タグのプレビュー": the text a dialog would insert, read-only, coloured by the
// HTML highlighter and laid out by the editor options.
class TFormPreviewTag : public QDialog {
    Q_OBJECT
public:
    explicit TFormPreviewTag(QWidget* owner = nullptr);

    void SetPreviewText(const SjisString& text);

    TEditor* EditorPreview = nullptr;
    QMenu* PopupMenuPreview = nullptr;
    QAction* ActClose = nullptr;
    QAction* ActCopy = nullptr;
    QAction* ActSelectAll = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyOptions();
};
