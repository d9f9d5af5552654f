#pragma once

#include "foundation/tags/completionrequest.h"
#include "platform/text/sjisstring.h"

#include <QObject>

#include <functional>
#include <map>
#include <string>

class QAction;
class QMenu;
class TCommandCatalogue;
class QWidget;
class TEditor;

// The main window's commands on markup already in the active document: the
// tag reference, completion, selecting tags and elements, moving between
// tags, stripping, erasing and commenting tags, closing the last open
// element, the letter case of tags, XHTML mode and the style rule re-edit.
// One QAction per command, children of the owner (so that its shortcuts
// reach them). The commands never enable themselves: their state rules join
// the owner's command states.
class TTagOperations : public QObject {
    Q_OBJECT
public:
    explicit TTagOperations(QWidget* owner);
    ~TTagOperations() override;

    QAction* Action(const char* name) const;
    const std::map<std::string, QAction*>& Actions() const { return m_actions; }

    // Every command into the catalogue (the main menu places them).
    void RegisterCommands(TCommandCatalogue& catalogue);

    QAction* ActToolTagRefference = nullptr;
    QAction* ActToolAutoComplete = nullptr;
    QAction* ActExtTagSelect = nullptr;
    QAction* ActExtTagSelectEx = nullptr;
    QAction* ActExtPrevTag = nullptr;
    QAction* ActExtNextTag = nullptr;
    QAction* ActExtTagRemove = nullptr;
    QAction* ActExtTagRemoveLR = nullptr;
    QAction* ActExtTagErase = nullptr;
    QAction* ActExtTagRemoveComment = nullptr;
    QAction* ActExtTagToComment = nullptr;
    QAction* ActExtTagFromComment = nullptr;
    QAction* ActExtTagAutoClose = nullptr;
    QAction* ActExtTagUpperCase = nullptr; // Tag (data) 1
    QAction* ActExtTagLowerCase = nullptr; // Tag (data) 0
    QAction* ActToolXhtmlMode = nullptr;
    QAction* ActCSSModify = nullptr;

    void ActToolTagRefferenceExecute();
    void ActToolAutoCompleteExecute();
    void ActExtTagSelectExecute();
    void ActExtTagSelectExExecute();
    void ActExtPrevTagExecute();
    void ActExtNextTagExecute();
    void ActExtTagRemoveExecute();
    void ActExtTagRemoveLRExecute();
    void ActExtTagEraseExecute();
    void ActExtTagRemoveCommentExecute();
    void ActExtTagToCommentExecute();
    void ActExtTagFromCommentExecute();
    void ActExtTagAutoCloseExecute();
    // upper: the action's Tag 1 (upper case) or 0 (lower case).
    void ActExtTagCaseExecute(int tag);
    void ActToolXhtmlModeExecute();
    void ActCSSModifyExecute();

private:
    void replaceInSelection(bool anyTag, SjisString (*rewrite)(const SjisString&));
    void stripSelection(SjisString (*strip)(const SjisString&));

    QWidget* m_owner;
    std::map<std::string, QAction*> m_actions;
};

// The selectors of the active document's style sheets (its STYLE blocks and
// the existing files its LINK tags name as style sheets), as comma text;
// empty when the AutoCSS option is off.
SjisString GetDocumentSelectors();
// The style-sheet text those selectors are taken from.
SjisString CollectDocumentStyleText();

// The re-edit of a rule's declarations (the selector dialog's EditSelector):
// shows its dialog with the selected declarations and replaces them when
// confirmed. Until one is plugged in, the rule re-edit command does nothing.
using SelectorReEditor = std::function<void(const SjisString& declarations, QWidget* owner)>;
void SetSelectorReEditor(SelectorReEditor editor);
bool HasSelectorReEditor();
