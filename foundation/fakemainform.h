#pragma once

#include "foundation/inigt.h"
#include "foundation/mainform.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A main window for tests: three fenced ini components on files in a given
// folder, a document path list and editors the test supplies, and a record of
// the services called. It registers itself while it lives.
class TFakeMainForm : public IMainForm {
public:
    // The ini files are <folder>/Vandrel.ini, Bookmark.ini and ToolCust.ini
    // (fnDoubleQuote, ddNone), bound at construction.
    explicit TFakeMainForm(const QString& folder);
    ~TFakeMainForm() override;

    TEditor* GetActiveEditor() override;
    TEditor* GetTabEditor(int index) override;
    int ActiveTabIndex() const override { return activeTab; }
    int TabCount() const override { return int(documentPaths.size()); }
    QStringList& DocumentPathList() override { return documentPaths; }
    TIniGT& Ini() override { return *ini; }
    TIniGT& IniBookmark() override { return *iniBookmark; }
    TIniGT& IniFree() override { return *iniFree; }
    TMemIniFile& MiscIni() override;
    bool TextOpenDialogPreview() const override { return openDlgPreview; }
    bool TextSaveDialogPreview() const override { return saveDlgPreview; }
    bool ExplorerReady() const override { return explorerReady; }
    QString ExplorerFolder() const override { return explorerFolder; }
    void LeaveRectSelect() override { ++leaveRectSelectCalls; }
    bool OpenFile(const QString& path, bool html) override;
    void ShowExtraBarPage(int page) override { shownBarPages.push_back(page); }
    SjisString GetDocumentSelectors() override { return selectors; }

    // What the test sets.
    std::vector<TEditor*> editors;  // one per tab, may be null
    QStringList documentPaths;
    int activeTab = -1;
    bool openDlgPreview = false;
    bool saveDlgPreview = false;
    bool explorerReady = false;
    QString explorerFolder;
    SjisString selectors;
    bool openFileResult = true;

    // What the fake saw.
    int leaveRectSelectCalls = 0;
    QStringList openedFiles;
    std::vector<int> shownBarPages;

    std::unique_ptr<TIniGT> ini;
    std::unique_ptr<TIniGT> iniBookmark;
    std::unique_ptr<TIniGT> iniFree;
    std::unique_ptr<TMemIniFile> misc;

private:
    IMainForm* m_previous = nullptr;
};
