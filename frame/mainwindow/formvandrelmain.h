#pragma once

// The main window: the document tabs with their editors, the Document path
// list beside them, and the roads between files and tabs (open, save, close).

#include "foundation/mainform.h"
#include "frame/editor/velleditorex.h"
#include "frame/startup/commandline.h"
#include "frame/startup/lifecycle.h"
#include "frame/startup/reopen.h"

#include <QAction>
#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <memory>

class ISessionCommit;
class QListWidget;
class TIniGT;
class TCoolOpenDialog;
class TCoolOpenPictureDialog;
class TCoolSaveDialog;
class TTextOpenDialog;
class TTextSaveDialog;
class TFormVandrelMain;

namespace hl {
class Highlighter;
}

// The text of an untitled document's entry in the Document path list.
inline const QString& kUntitled = startup::kUntitledDocument;

// The piece the cutter finds at the caret (a tag or a run of text), as the
// selection start and length to give the editor; with tagOnly and not anyTag
// only a start tag counts. False where there is no such piece.
bool FindPieceAtCaret(const SjisString& text, int caret, bool tagOnly, bool anyTag, int& start, int& length);

// The tab strip: a left press may start a drag (after 5 pixels) that moves the
// active tab onto the tab it is dropped on, with a marker on the target.
class TTabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TTabStrip(TFormVandrelMain* owner);

    bool Dragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    TFormVandrelMain* m_owner;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_dragging = false;
};

// The page control of the documents: one page per document, one editor per page.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(TFormVandrelMain* owner);
    TTabStrip* Strip() const { return m_strip; }

private:
    TTabStrip* m_strip;
};

// "ウインドウの選択": all tabs in a list; OK or a double-click selects one.
class TFormWindowList : public QDialog {
    Q_OBJECT
public:
    TFormWindowList(const QStringList& captions, int active, QWidget* owner);
    QListWidget* ListWindowList = nullptr;
    int SelectedIndex() const;
    void ButtonOKClick();
};

class TFormVandrelMain : public QMainWindow, public IMainForm {
    Q_OBJECT
public:
    // The parts of the window that live in other units: they put their
    // loading steps into the creation order and their saving steps into the
    // destruction order.
    using Parts = std::function<void(TFormVandrelMain&, startup::CreationSteps&, startup::DestructionSteps&)>;

    explicit TFormVandrelMain(QWidget* parent = nullptr, const Parts& parts = {});
    ~TFormVandrelMain() override;

    // The creation: this window's steps (settings files bound, options
    // loaded, the dialog folder, the recent-file list read) and those of its
    // parts, in their order, with the splash messages between them. Called by
    // the constructor.
    void FormCreate(const Parts& parts);
    // First show: the untitled tab, then the documents named by the arguments
    // ("/src" switches the HTML highlighter on for the files after it; "/prof"
    // skips the name after it; "/j" jumps), then what BootAction asks for.
    void FormShow(const QStringList& arguments);
    // The same with the start-up's reading of the command line.
    void FormShowActions(const QList<startup::StartupAction>& actions);
    // Documents and jumps of the command line or of a hand-over, in order.
    void OpenStartupActions(const QList<startup::StartupAction>& actions);
    // The destruction: saving (recent files, QuitState and what the parts
    // save), freeing, Temp.html deleted, in their order. Runs once, at the
    // close or else with the window.
    void FormDestroy();
    startup::DestructionSteps& Destruction() { return m_destruction; }
    // A hand-over arrived: the program's active window (an open dialog, else
    // this window) comes to the front, a minimised one in its former state.
    void BringToFront();

    // ---- IMainForm ------------------------------------------------------
    QWidget* Window() override { return this; }
    TVellEditorEx* GetActiveEditor() override;
    TVellEditorEx* GetTabEditor(int index) override;
    int ActiveTabIndex() const override;
    int TabCount() const override;
    QStringList& DocumentPathList() override { return m_documentPaths; }
    TIniGT& Ini() override { return *m_ini; }
    TIniGT& IniBookmark() override { return *m_iniBookmark; }
    TIniGT& IniFree() override { return *m_iniFree; }
    bool TextOpenDialogPreview() const override;
    bool TextSaveDialogPreview() const override;
    // The explorer page: started in this run, and its current folder.
    bool ExplorerReady() const override;
    QString ExplorerFolder() const override;

    TVellEditorEx* NewEditorTab(const QString& path, bool reuse) override;
    void UpdateTabCaption(int index) override;
    void UpdateAllTabCaptions() override;
    bool SelectTagAtCaret(bool tagOnly, bool anyTag) override;
    void SetRectSelect(TEditor* editor, bool on) override;
    void LeaveRectSelect() override;
    void ExitRectSelect();
    bool OpenFile(const QString& path, bool html) override;
    bool QueryCloseDocument(int tab) override;
    bool SaveDocument(const QString& path, int tab) override;
    bool OpenAsNewDocument(const QString& path) override;
    bool InsertFileAtCaret(const QString& path) override;
    bool ShowFolder(const QString& folder) override;
    void ShowExtraBarPage(int page) override;
    // The selectors of the active document's style sheets (empty when AutoCSS is off).
    SjisString GetDocumentSelectors() override;
    void ClearShortcuts() override;
    void RestoreShortcuts() override;

    // ---- documents and tabs ------------------------------------------------
    TPageControl* PageControlMain() const { return m_pages; }
    // The tab whose Document path list entry is path, -1 when none.
    int IndexOfDocument(const QString& path) const;
    int TabIndexOfEditor(const TEditor* editor) const;
    // Removes tab i after the close question was answered (the last tab turns
    // into a new untitled document instead).
    void RemoveDocumentTab(int index);
    void SetActiveTab(int index);
    // The image of tab i in the tab image list (by highlighter, +1 modified).
    int TabImageIndex(int index) const;
    static int FountainImageBase(TFountainKind kind);
    QString TabCaptionText(int index) const;  // without "&" escaping
    int DragTargetTab = -1;
    // Moves the active tab to index to (drag and drop, tab commands).
    void MoveActiveTab(int to);

    // The highlighter set for a file by its extension (fkNone when no set lists it).
    static TFountainKind FountainForFile(const QString& path);
    // Puts a highlighter set on an editor.
    void SetEditorFountain(TVellEditorEx* editor, TFountainKind kind);

    // ---- dialogs -----------------------------------------------------------
    TCoolOpenDialog* OpenDialogPublic = nullptr;
    TCoolOpenPictureDialog* OpenPictureDialogPublic = nullptr;
    TCoolSaveDialog* SaveDialogPublic = nullptr;
    TTextOpenDialog* TextOpenDialog = nullptr;
    TTextSaveDialog* TextSaveDialog = nullptr;
    // The initial folder of the text open or save dialog.
    void SetDialogFolder(TCoolOpenDialog* dialog);

    // ---- recent files -------------------------------------------------------
    QStringList MRUList;  // newest first
    void AddRecentFile(const QString& path);
    void LoadRecentFiles();
    void SaveRecentFiles();
    // The options' share: the recent-file menu after MRUList changed, the
    // text dialogs' filters and default extension.
    void RebuildRecentMenu() { rebuildRecentMenu(); }
    void ApplyTextDialogFilters() { applyTextDialogFilters(); }

    // ---- dropped files -------------------------------------------------------
    QStringList DroppedFiles;
    bool DropsPending = false;
    void DropFiles(const QStringList& files);
    void ProcessDroppedFiles();
    // What a dropped picture opens (the image dialog, once it exists). Without
    // a handler a dropped picture is left alone with a beep.
    std::function<void(const QString& path)> OnDropImage;

    // ---- hooks for parts of the window that come later ---------------------
    // The explorer page: shows a folder (AutoExplorer). Without it a folder is
    // shown in the text open dialog.
    std::function<void(const QString& folder)> OnExplorerShowFolder;
    // Applies the editor options to a new document editor.
    std::function<void(TVellEditorEx*)> OnSetupEditor;
    // Word wrap of new editors (the editor option DefaultWrap).
    bool DefaultWrap = false;
    // The enabled and checked states of every command (one pass over the
    // rules each part registered).
    void UpdateCommandStates();
    // The side bar: shows page 1..6, 0 the bar on its page, -1 hides it.
    std::function<void(int page)> OnShowExtraBarPage;

    // ---- commands ------------------------------------------------------------
    QAction* Action(const QString& name) const { return m_actions.value(name); }
    QMenu* MenuFile = nullptr;
    QMenu* MenuWindow = nullptr;
    QMenu* MenuCntWindowList = nullptr;  // the window list items live in MenuWindow
    QMenu* PopupMenuTab = nullptr;
    QMenu* MenuRecent = nullptr;

    void ActFileNewOpenExecute();
    void ActFileExistOpenExecute();
    void ActFileTemplateOpenExecute();
    void ActFileTemplateSaveExecute();
    void ActFileComponentOpenExecute();
    void ActFileComponentSaveExecute();
    void ActFileInsertExecute();
    bool ActFileOverwriteSaveExecute();
    bool ActFileSaveAsExecute();
    void ActFileSaveAllExecute();
    void ActFileReloadExecute();
    void ActFileCodeSetExecute();
    void ActFileCloseExecute();
    bool ActFileCloseAllExecute();
    void ActFileQuitExecute();
    // The session is ending: every modified document is asked about as when
    // the window closes; a cancel there cancels the logout. A session manager
    // that gives no leave to ask is not answered with questions.
    void CommitSessionData(ISessionCommit& session);
    void ActFilePrintExecute();
    void ActFilePrintPreviewExecute();
    void ActTabPrevExecute();
    void ActTabNextExecute();
    void ActTabShiftLeftExecute();
    void ActTabShiftRightExecute();
    void ActTabMoveLeftExecute();
    void ActTabMoveRightExecute();

    void MenuWindowPopup();
    void PopupMenuTabPopup();
    void WindowOtherClick();
    // Items of the window list group in the window menu.
    QList<QAction*> WindowListItems() const { return m_windowListItems; }

    // Where the profile subfolders lie (Templates/, Components/).
    QString TemplateFolder() const;
    QString ComponentFolder() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    friend class TTabStrip;
    void createActions();
    void createMenus();
    void applyTextDialogFilters();
    void rebuildRecentMenu();
    void EditorChange(TEditor* editor);
    void PageControlMainChange(int index);
    void TabStripRightClick(QPoint pos);
    // The load road shared by open and reload: flags and text into the editor.
    bool loadIntoEditor(TVellEditorEx* editor, const QString& path, bool recordRecent, std::string* xmlHead = nullptr);
    // The active tab holds an untitled document with no text: opening a file reuses it.
    bool ActiveTabIsBlank();
    // The failure of reading or writing a file, told to the user.
    void warnFileFailed(const QString& path);
    // The common end of opening a file into the active tab: before is the tab
    // that was active, reused whether the file went into that blank tab.
    bool finishOpening(TVellEditorEx* editor, const QString& path, bool ok, int before, bool reused);
    bool saveAsDialog(int tab, QString* chosen);
    // The file of the editor's lossy mark that path names (the same file,
    // whatever the spelling), empty when saving there loses nothing more.
    QString lossSourceAt(const TVellEditorEx* editor, const QString& path) const;
    // The text open dialog in a profile subfolder (templates, components); the chosen files.
    QStringList chooseInFolder(const QString& folder, int filterIndex);
    // The text save dialog in a profile subfolder; saves without recording the path.
    void saveInFolder(const QString& folder, int filterIndex);
    void openChosenFiles(const QStringList& files);
    bool FormCloseQuery();
    QAction* addAction(const QString& name, const QString& caption, void (TFormVandrelMain::*slot)(),
                       const QKeySequence& shortcut = {});

    TPageControl* m_pages = nullptr;
    QStringList m_documentPaths;
    QList<int> m_tabImages;  // image index per tab
    QList<QIcon> m_imageListTab;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_windowListItems;
    std::unique_ptr<TIniGT> m_ini, m_iniBookmark, m_iniFree;
    startup::DestructionSteps m_destruction;
    bool m_destroyed = false;
    // The session end asked every document and nothing changed since: the
    // window closing with the session does not ask again.
    bool m_sessionAsked = false;
};
