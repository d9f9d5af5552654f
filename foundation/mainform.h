#pragma once

#include "platform/text/sjisstring.h"

#include <QString>
#include <QStringList>

class QWidget;
class TEditor;
class TIniGT;
class TMemIniFile;

// The services of the main window that the foundation and the dialogs use.
// The main window implements it and registers itself with SetMainForm; tests
// use TFakeMainForm (foundation/fakemainform.h).
class IMainForm {
public:
    virtual ~IMainForm();

    // The window that owns dialogs and message boxes.
    virtual QWidget* Window() { return nullptr; }

    // ---- documents -------------------------------------------------------
    // The editor of the active tab, none when there is no tab.
    virtual TEditor* GetActiveEditor() = 0;
    // The editor of tab index (0-based), none outside the tabs.
    virtual TEditor* GetTabEditor(int index) = 0;
    virtual int ActiveTabIndex() const = 0;
    virtual int TabCount() const = 0;
    // One path per tab, in tab order; "(無題)" for an untitled document.
    virtual QStringList& DocumentPathList() = 0;
    // The path of the active document ("(無題)" when untitled, empty without tabs).
    QString ActiveDocumentPath();

    // ---- settings files --------------------------------------------------
    virtual TIniGT& Ini() = 0;          // Vandrel.ini
    virtual TIniGT& IniBookmark() = 0;  // Bookmark.ini
    virtual TIniGT& IniFree() = 0;      // re-bound to ToolCust.ini, Editor/Color.ini, ...
    // Misc.ini of the profile folder, shared by every writer (recent files,
    // histories, printer). Default: TMemIniFile::Shared of that path.
    virtual TMemIniFile& MiscIni();

    // ---- state written with the options ----------------------------------
    virtual bool TextOpenDialogPreview() const { return false; }
    virtual bool TextSaveDialogPreview() const { return false; }
    // Whether the file explorer page has been set up in this run, and its folder.
    virtual bool ExplorerReady() const { return false; }
    virtual QString ExplorerFolder() const { return QString(); }

    // ---- window services -------------------------------------------------
    // Opens a tab for path (or activates the tab showing it); with reuse the
    // active tab becomes a fresh empty document. Answers the tab's editor.
    virtual TEditor* NewEditorTab(const QString& path, bool reuse) { return nullptr; }
    // Caption and image of tab index (negative: the active tab).
    virtual void UpdateTabCaption(int index) {}
    virtual void UpdateAllTabCaptions() {}
    virtual bool SelectTagAtCaret(bool tagOnly, bool anyTag) { return false; }
    virtual void SetRectSelect(TEditor* editor, bool on) {}
    // Ends box selection in the active editor; every insertion calls it first.
    virtual void LeaveRectSelect() {}
    virtual bool OpenFile(const QString& path, bool html) { return false; }
    // True when the close is to be cancelled (tab -1: the active one).
    virtual bool QueryCloseDocument(int tab) { return false; }
    // tab -1 the active tab, -2 the active tab without recording, i >= 0 tab i.
    virtual bool SaveDocument(const QString& path, int tab) { return false; }
    virtual bool OpenAsNewDocument(const QString& path) { return false; }
    virtual bool InsertFileAtCaret(const QString& path) { return false; }
    virtual bool ShowFolder(const QString& folder) { return true; }
    // 1..6 a side-bar page, 0 the bar on its current page, -1 hides the bar.
    virtual void ShowExtraBarPage(int page) {}
    // The selectors of the active document's style sheets ("" when AutoCSS is off).
    virtual SjisString GetDocumentSelectors() { return SjisString(); }
    // Every command key off while a window that takes keys of its own is
    // active (find and replace, the completion popup), and back afterwards.
    virtual void ClearShortcuts() {}
    virtual void RestoreShortcuts() {}
};

// The registered main window; none before the frame registers it.
IMainForm* MainForm();
void SetMainForm(IMainForm* form);
