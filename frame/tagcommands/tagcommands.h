#pragma once

#include "frame/tagcommands/tagcommandtable.h"
#include "platform/text/sjisstring.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class TCommandCatalogue;
class QWidget;
class TColorPane;
class TEditor;

// The direct tag commands of the main window: one QAction per command, named
// and captioned as the command table says, each inserting its markup into the
// active document through the tag-insertion core. Commands that need a tag
// dialog ask the dialog registry, and are disabled while their dialog is not
// registered.
class TTagCommands : public QObject {
    Q_OBJECT
public:
    // The actions become children of owner (so that its shortcuts reach them).
    explicit TTagCommands(QWidget* owner);
    ~TTagCommands() override;

    QAction* Action(const char* name) const;
    const std::map<std::string, QAction*>& Actions() const { return m_actions; }

    // Every command into the catalogue, with the font-size and colour-code
    // submenus the main menu shows.
    void RegisterCommands(TCommandCatalogue& catalogue);

    // Runs a command as its action would.
    void Execute(const tagcommands::TagCommand& command);

    // Re-insert and re-edit, the two tag operations the commands rely on.
    QAction* ActToolTagReinsert = nullptr;
    QAction* ActToolTagModify = nullptr;
    QAction* ActToolTagModifyCom = nullptr;
    void ActToolTagReinsertExecute();
    void ActToolTagModifyExecute();
    void ActToolTagModifyComExecute();

    // The current local time for dated changes (tests fix it).
    static void SetClock(std::function<QDateTime()> clock);

    // Colour commands: kind 1 a FONT COLOR pair, kind 2 the colour text in quotes.
    void InsertColorText(const SjisString& colorText, int kind);
    // A FONT pair with COLOR around the selection (remembered).
    void InsertFontColor(const SjisString& colorText);
    // The colour text between double quotes (not remembered).
    void InsertQuotedColor(const SjisString& colorText);
    void MenuCntFontColorDlgClick(int kind);
    void MenuCntFontColorGalClick(int kind);

private:
    void pair(const char* element, const SjisString& attributes = SjisString(), bool newline = false);
    void insertDated(const char* element, bool stamp);
    void insertScript(bool vb);
    void insertStyle();
    void insertLink();
    void insertAnchor();
    void insertCommonElement(const char* element);
    QMenu* buildColorMenu(QMenu* parent, int kind);

    QWidget* m_owner;
    std::map<std::string, QAction*> m_actions;
};

// The DATETIME stamp of INS and DEL: yyyy-MM-ddThh:mm:ss and the local offset
// from UTC as +hh:mm (in Japan "+09:00").
QString DateTimeStamp(const QDateTime& local);

// The 0-based offset of the first occurrence of text in the active document at
// or after start, ignoring letter case and the difference between full and half
// width; -1 when absent.
long long FindInDocument(const SjisString& text, long long start);

// Selects the tag that begins with text (searched from the start); false and
// nothing changed when the document has none.
bool JumpToTag(const SjisString& text);

// A caret just before a tag counts as inside it: the tag at the caret is
// looked for behind the caret, so the caret steps over the "<" first. (A tag
// that was just selected, as the BODY command leaves it, starts at the caret.)
void StepIntoTagAtCaret(TEditor& editor);
