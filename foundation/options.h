#pragma once

#include <QString>
#include <array>
#include <functional>
#include <variant>
#include <vector>

class TIniGT;
class IMainForm;

// The application options, read from the main settings file (Vandrel.ini)
// when the main window is created and written when the options dialog is
// confirmed. Every part of the program reads the one instance LumoOption.
//
// Numbered options are arrays indexed by their number as it appears in the
// key (TagCase[1] is key "TagCase1"); element 0 is unused.
struct TLumoOption {
    // [General]
    bool LoadToConv = {};
    bool LoadToConvUTF = {};
    int ConvKind = {};
    int ConvRetKind = {};
    int ConvKindLoad = {};
    int ConvRetKindLoad = {};
    bool ExtraWrap = {};
    bool DlgNewStyle = {};
    bool DlgFilterUse = {};
    QString DlgFilter;
    bool DlgDefault = {};
    QString DlgFolder;
    int HistoryNum = {};
    bool AutoExplorer = {};  // [Explorer]
    bool AutoExtAdd = {};
    QString AutoExtStr;
    bool PrevAutoSave = {};
    bool NewSaveAs = {};
    int NewAction = {};
    QString NewActionTmp;
    int BootAction = {};
    bool AutoCSS = {};
    // [Special]
    int RefwebBrowser = {};
    int RefwebUse = {};
    QString RefwebFolder;
    QString RefwebURL;
    bool BootSprash = {};
    int StyleToolbar = {};
    int StyleMenu = {};
    bool TabIcon = {};
    bool TabWrap = {};
    bool TabExt = {};
    int TabDesign = {};
    int TabPos = {};
    int TagPalTabPos = {};
    int ExtraTabPos = {};
    // [TagHelper]
    bool AutoLower = {};
    bool AutoRelative = {};
    bool GuideHint = {};
    bool PictureDialog = {};
    bool ColorName = {};
    bool AutoMeta = {};
    bool SingleQuote = {};
    bool RetBR = {};
    bool RetP = {};
    bool RetPD = {};
    bool RetLI = {};
    bool RetDT = {};
    bool RetOPTION = {};
    bool EndLI = {};
    bool EndDT = {};
    bool EndOPTION = {};
    bool ScriptLang = {};
    bool BodyColor = {};
    bool BodyGene = {};
    bool InsDate = {};
    bool DelDate = {};
    bool DefaultXHTML = {};
    bool AutoXHTML = {};
    std::array<int, 4> TagCase = {};  // [1..3]
    int TagCursor = {};
    int TagIndent = {};
    int TagIndentCnt = {};
    bool TagAIndent = {};
    bool TagAITab = {};
    std::array<QString, 5> DateFormat = {};  // [1..4]
    int TagDoubleClk = {};
    bool TagAutoComp = {};
    bool TagAutoClose = {};
    // [Explorer]
    bool AutoViewer = {};
    bool AutoExtOpen = {};
    QString AutoExt;
    bool AutoExtChk = {};
    bool IgnoreExtOpen = {};
    QString IgnoreExt;
    bool IncDelete = {};
    bool IncAppOpen = {};
    bool AppOpenChk = {};
    bool ExpFilterUse = {};
    QString ExpFilter;
    bool ExpDefault = {};
    QString ExpFolder;
    bool ExpFolderDbl = {};
    bool ExpFolderTop = {};
    // [Browser], n = 1..4
    std::array<QString, 5> BrowserName = {};
    std::array<QString, 5> BrowserPath = {};
    std::array<QString, 5> BrowserOpt = {};
    std::array<int, 5> BrowserDDE = {};
    std::array<int, 5> BrowserIcon = {};
    // BrowserConv[n][m], n = 1..4, m = 1..3 (key "BrowserConv<n>-<m>").
    std::array<std::array<bool, 4>, 5> BrowserConv = {};
    // [ExtTool], n = 1..3
    std::array<QString, 4> ExtToolName = {};
    std::array<QString, 4> ExtToolPath = {};
    std::array<QString, 4> ExtToolOpt = {};

    // Every field at its default from LumoOptionFields() (RefwebFolder
    // depends on the program folder at the time of the call).
    TLumoOption();
    static TLumoOption Defaults() { return TLumoOption(); }

    friend bool operator==(const TLumoOption&, const TLumoOption&) = default;
};

extern TLumoOption LumoOption;

// Keeps a copy of LumoOption and puts it back when it goes (tests that change
// options).
class ScopedLumoOption {
public:
    ScopedLumoOption() : m_saved(LumoOption) {}
    ~ScopedLumoOption() { LumoOption = m_saved; }
    ScopedLumoOption(const ScopedLumoOption&) = delete;
    ScopedLumoOption& operator=(const ScopedLumoOption&) = delete;

private:
    TLumoOption m_saved;
};

// The text written to [General] Version.
extern const QString LumoVersionText;
// The default of RefwebURL.
extern const QString DefaultRefwebURL;

// One stored option: its section and key, and where it lives in the record.
struct TLumoOptionField {
    using Ref = std::variant<bool*, int*, QString*>;
    using Value = std::variant<bool, int, QString>;

    QString section;
    QString key;
    std::function<Ref(TLumoOption&)> ref;
    // The default; for RefwebFolder it is computed when the table is asked.
    std::function<Value()> defaultValue;

    Value get(const TLumoOption& o) const;
    void set(TLumoOption& o, const Value& v) const;
};

// Every option in the order SaveOptions writes them: [General], [Special],
// [TagHelper], [Explorer], [Browser] n = 1..4, [ExtTool] n = 1..3. The one
// table that loading, saving and the defaults are made from.
const std::vector<TLumoOptionField>& LumoOptionFields();

// What SaveOptions writes beside the record.
struct TLumoOptionExtras {
    bool openDlgPreview = false;   // [Dialog] OpenDlgPreview
    bool saveDlgPreview = false;   // [Dialog] SaveDlgPreview
    bool explorerReady = false;    // write [Explorer] Folder only when set
    QString explorerFolder;
};

// The layout keys written beside the record, shared with the window layout
// store: [Dialog] the two preview flags; [Explorer] Folder, only when the
// explorer page was set up in this run and shows a folder.
void WriteDialogPreviews(TIniGT& ini, const TLumoOptionExtras& extras);
void WriteExplorerFolder(TIniGT& ini, const TLumoOptionExtras& extras);
// What a main window has of them now.
TLumoOptionExtras OptionExtrasOf(const IMainForm& form);

// Reads every field with its default (writing [General] Version first).
void LoadOptions(TLumoOption& option, TIniGT& ini);
// Writes everything and the file; false when the file could not be written.
bool SaveOptions(const TLumoOption& option, TIniGT& ini, const TLumoOptionExtras& extras);

// The same through the main window's Ini and its dialog and explorer state.
void LoadOptions(TLumoOption& option);
bool SaveOptions(const TLumoOption& option);
