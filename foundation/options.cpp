/*
 * Describes each program option once, in a table of section, key, default and a way to reach the
 * member, and uses that table for setting defaults, loading and saving. buildTable fills it
 * through TableBuilder on the first call of LumoOptionFields, which the constructor of LumoOption
 * already makes before main runs. Loading and saving walk the table and pick the TIniGT method by
 * the type of the member. Saving also adds values from the main window that are no members of
 * TLumoOption and travel in TLumoOptionExtras. The short forms of LoadOptions and SaveOptions work
 * on the registered main form's ini file.
 */
#include "foundation/options.h"

#include "foundation/folders.h"
#include "foundation/inigt.h"
#include "foundation/mainform.h"

// Written to the ini file on loading as well as on saving.
const QString LumoVersionText = QStringLiteral("Quorvane Creator V1.20β2");
// buildTable copies this text while LumoOption is being constructed, so it must be initialized by
// then.
const QString DefaultRefwebURL = QStringLiteral("https://www.tohoho-web.com/html/");

// Defined after the texts above: its constructor reads the defaults.
TLumoOption LumoOption;

namespace {

using Ref = TLumoOptionField::Ref;
using Value = TLumoOptionField::Value;

// Collects the table entries. A section name stays in force for the entries that follow it, so an
// entry added in the wrong place ends up under another section of the file.
class TableBuilder {
public:
    explicit TableBuilder(std::vector<TLumoOptionField>& out) : m_out(out) {}

    void section(const char* name) { m_section = QString::fromLatin1(name); }

    // T is deduced from the member alone, and in_place_type makes the default hold that same type
    // whatever was passed. readField and set rely on this: their std::get would throw on a
    // mismatch.
    template <class T, class Def>
    void add(const QString& key, T TLumoOption::*member, Def def)
    {
        push(key, [member](TLumoOption& o) -> Ref { return &(o.*member); }, Value(std::in_place_type<T>, def));
    }

    // The index n is used as it stands. The loops in buildTable start at 1, so element 0 of these
    // arrays is not in the table and is neither loaded nor saved.
    template <class T, std::size_t N, class Def>
    void addAt(const QString& key, std::array<T, N> TLumoOption::*member, std::size_t n, Def def)
    {
        push(key, [member, n](TLumoOption& o) -> Ref { return &(o.*member)[n]; }, Value(std::in_place_type<T>, def));
    }

    // BrowserConv has two indexes, which addAt cannot express, so it gets its own accessor. Its
    // default is always false.
    void addConv(const QString& key, std::size_t n, std::size_t m)
    {
        push(key, [n, m](TLumoOption& o) -> Ref { return &o.BrowserConv[n][m]; }, Value(false));
    }

    // For a default that is worked out at each use instead of being stored when the table is
    // built.
    void addComputed(const QString& key, QString TLumoOption::*member, std::function<Value()> def)
    {
        TLumoOptionField f;
        f.section = m_section;
        f.key = key;
        f.ref = [member](TLumoOption& o) -> Ref { return &(o.*member); };
        f.defaultValue = std::move(def);
        m_out.push_back(std::move(f));
    }

private:
    void push(const QString& key, std::function<Ref(TLumoOption&)> ref, Value def)
    {
        TLumoOptionField f;
        f.section = m_section;
        f.key = key;
        f.ref = std::move(ref);
        // The value is captured by copy, because def is gone by the time the default is asked for.
        f.defaultValue = [def] { return def; };
        m_out.push_back(std::move(f));
    }

    std::vector<TLumoOptionField>& m_out;
    QString m_section;
};

QString K(const char* key)
{
    return QString::fromLatin1(key);
}

// The number in the key is also the array index: "TagCase" and 2 give TagCase2 for TagCase[2].
QString numbered(const char* stem, std::size_t n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

// The keys are the names in the users' files: after a key or section is renamed, its old value is
// no longer found and the default is used. The order of the entries is the order in which
// SaveOptions writes them. A new option needs just its member and one line here.
std::vector<TLumoOptionField> buildTable()
{
    using O = TLumoOption;
    std::vector<TLumoOptionField> t;
    TableBuilder b(t);
    // The quotation marks are part of the value. They survive a fence of double quotes because
    // TIniGT fences defaults before unfencing them.
    const QString quotedArg = QStringLiteral("\"%1\"");

    b.section("General");
    b.add(K("LoadToConv"), &O::LoadToConv, true);
    b.add(K("LoadToConvUTF"), &O::LoadToConvUTF, true);
    b.add(K("ConvKind"), &O::ConvKind, 0);
    b.add(K("ConvRetKind"), &O::ConvRetKind, 0);
    b.add(K("ConvKindLoad"), &O::ConvKindLoad, 0);
    b.add(K("ConvRetKindLoad"), &O::ConvRetKindLoad, 0);
    b.add(K("ExtraWrap"), &O::ExtraWrap, false);
    b.add(K("DlgNewStyle"), &O::DlgNewStyle, true);
    b.add(K("DlgFilterUse"), &O::DlgFilterUse, false);
    b.add(K("DlgFilter"), &O::DlgFilter, QStringLiteral("*.doc,*.txt,*.man"));
    b.add(K("DlgDefault"), &O::DlgDefault, false);
    b.add(K("DlgFolder"), &O::DlgFolder, QString());
    b.add(K("HistoryNum"), &O::HistoryNum, 8);
    b.add(K("AutoExtAdd"), &O::AutoExtAdd, true);
    b.add(K("AutoExtStr"), &O::AutoExtStr, QStringLiteral("html"));
    b.add(K("PrevAutoSave"), &O::PrevAutoSave, false);
    b.add(K("NewSaveAs"), &O::NewSaveAs, false);
    b.add(K("NewAction"), &O::NewAction, 0);
    b.add(K("NewActionTmp"), &O::NewActionTmp, QString());
    b.add(K("BootAction"), &O::BootAction, 0);
    b.add(K("AutoCSS"), &O::AutoCSS, true);

    b.section("Special");
    b.add(K("RefwebBrowser"), &O::RefwebBrowser, 0);
    b.add(K("RefwebUse"), &O::RefwebUse, 1);
    // Computed, since the folder depends on where the program lies. It is asked for when a
    // TLumoOption is constructed and again on each load.
    b.addComputed(K("RefwebFolder"), &O::RefwebFolder, [] { return Value(GetExeFolder() + QStringLiteral("www")); });
    b.add(K("RefwebURL"), &O::RefwebURL, DefaultRefwebURL);
    b.add(K("BootSprash"), &O::BootSprash, true);
    b.add(K("StyleToolbar"), &O::StyleToolbar, 0);
    b.add(K("StyleMenu"), &O::StyleMenu, 0);
    b.add(K("TabIcon"), &O::TabIcon, true);
    b.add(K("TabWrap"), &O::TabWrap, false);
    b.add(K("TabExt"), &O::TabExt, true);
    b.add(K("TabDesign"), &O::TabDesign, 0);
    b.add(K("TabPos"), &O::TabPos, 0);
    b.add(K("TagPalTabPos"), &O::TagPalTabPos, 1);
    b.add(K("ExtraTabPos"), &O::ExtraTabPos, 0);

    b.section("TagHelper");
    b.add(K("AutoLower"), &O::AutoLower, true);
    b.add(K("AutoRelative"), &O::AutoRelative, true);
    b.add(K("GuideHint"), &O::GuideHint, true);
    b.add(K("PictureDialog"), &O::PictureDialog, true);
    b.add(K("ColorName"), &O::ColorName, false);
    b.add(K("AutoMeta"), &O::AutoMeta, true);
    b.add(K("SingleQuote"), &O::SingleQuote, false);
    b.add(K("RetBR"), &O::RetBR, false);
    b.add(K("RetP"), &O::RetP, false);
    b.add(K("RetPD"), &O::RetPD, false);
    b.add(K("RetLI"), &O::RetLI, false);
    b.add(K("RetDT"), &O::RetDT, false);
    b.add(K("RetOPTION"), &O::RetOPTION, false);
    b.add(K("EndLI"), &O::EndLI, true);
    b.add(K("EndDT"), &O::EndDT, true);
    b.add(K("EndOPTION"), &O::EndOPTION, true);
    b.add(K("ScriptLang"), &O::ScriptLang, true);
    b.add(K("BodyColor"), &O::BodyColor, false);
    b.add(K("BodyGene"), &O::BodyGene, true);
    b.add(K("InsDate"), &O::InsDate, true);
    b.add(K("DelDate"), &O::DelDate, true);
    b.add(K("DefaultXHTML"), &O::DefaultXHTML, false);
    b.add(K("AutoXHTML"), &O::AutoXHTML, true);
    for (std::size_t n = 1; n <= 3; ++n)
        b.addAt(numbered("TagCase", n), &O::TagCase, n, 1);
    b.add(K("TagCursor"), &O::TagCursor, 0);
    b.add(K("TagIndent"), &O::TagIndent, 1);
    b.add(K("TagIndentCnt"), &O::TagIndentCnt, 1);
    b.add(K("TagAIndent"), &O::TagAIndent, true);
    b.add(K("TagAITab"), &O::TagAITab, true);
    const char* const dateFormats[] = {"yyyy/mm/dd", "mm/dd", "hh:nn", "hh:nn:ss"};
    // The list counts from 0 and the keys from 1: DateFormat1 is yyyy/mm/dd and DateFormat4 is
    // hh:nn:ss.
    for (std::size_t n = 1; n <= 4; ++n)
        b.addAt(numbered("DateFormat", n), &O::DateFormat, n, QString::fromLatin1(dateFormats[n - 1]));
    b.add(K("TagDoubleClk"), &O::TagDoubleClk, 1);
    b.add(K("TagAutoComp"), &O::TagAutoComp, true);
    b.add(K("TagAutoClose"), &O::TagAutoClose, true);

    b.section("Explorer");
    b.add(K("AutoExplorer"), &O::AutoExplorer, true);
    b.add(K("AutoViewer"), &O::AutoViewer, false);
    b.add(K("AutoExtOpen"), &O::AutoExtOpen, false);
    b.add(K("AutoExt"), &O::AutoExt, QStringLiteral("lzh,zip,rar,cab"));
    b.add(K("AutoExtChk"), &O::AutoExtChk, true);
    b.add(K("IgnoreExtOpen"), &O::IgnoreExtOpen, true);
    b.add(K("IgnoreExt"), &O::IgnoreExt, QStringLiteral("exe,com"));
    b.add(K("IncDelete"), &O::IncDelete, true);
    b.add(K("IncAppOpen"), &O::IncAppOpen, true);
    b.add(K("AppOpenChk"), &O::AppOpenChk, true);
    b.add(K("ExpFilterUse"), &O::ExpFilterUse, false);
    b.add(K("ExpFilter"), &O::ExpFilter, QStringLiteral("*.doc,*.txt,*.man"));
    b.add(K("ExpDefault"), &O::ExpDefault, false);
    b.add(K("ExpFolder"), &O::ExpFolder, QString());
    b.add(K("ExpFolderDbl"), &O::ExpFolderDbl, false);
    b.add(K("ExpFolderTop"), &O::ExpFolderTop, false);

    b.section("Browser");
    for (std::size_t n = 1; n <= 4; ++n) {
        b.addAt(numbered("BrowserName", n), &O::BrowserName, n, QString());
        b.addAt(numbered("BrowserPath", n), &O::BrowserPath, n, QString());
        b.addAt(numbered("BrowserOpt", n), &O::BrowserOpt, n, quotedArg);
        b.addAt(numbered("BrowserDDE", n), &O::BrowserDDE, n, 0);
        b.addAt(numbered("BrowserIcon", n), &O::BrowserIcon, n, 0);
        // Gives keys such as BrowserConv2-3 for BrowserConv[2][3], twelve in all for four
        // browsers.
        for (std::size_t m = 1; m <= 3; ++m)
            b.addConv(numbered("BrowserConv", n) + QLatin1Char('-') + QString::number(m), n, m);
    }

    b.section("ExtTool");
    for (std::size_t n = 1; n <= 3; ++n) {
        b.addAt(numbered("ExtToolName", n), &O::ExtToolName, n, QString());
        b.addAt(numbered("ExtToolPath", n), &O::ExtToolPath, n, QString());
        b.addAt(numbered("ExtToolOpt", n), &O::ExtToolOpt, n, quotedArg);
    }
    return t;
}

// A missing key yields the default, so loading overwrites the member in either case and nothing of
// its former value remains.
void readField(const TLumoOptionField& f, TLumoOption& o, TIniGT& ini)
{
    const Value def = f.defaultValue();
    // The accessor returns a pointer to the member inside a variant; visiting it gives the
    // member's real type, which selects the matching read method.
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // if constexpr is needed here: with a plain if, all three assignments would have to
            // compile for each type, and a QString cannot be assigned to a bool.
            if constexpr (std::is_same_v<T, bool>)
                *p = ini.ReadBool(f.section, f.key, std::get<bool>(def));
            else if constexpr (std::is_same_v<T, int>)
                *p = ini.ReadInteger(f.section, f.key, std::get<int>(def));
            else
                *p = ini.ReadString(f.section, f.key, std::get<QString>(def));
        },
        f.ref(o));
}

// The cast removes const only because the accessors take a changeable object; the member is just
// read through the pointer.
void writeField(const TLumoOptionField& f, const TLumoOption& o, TIniGT& ini)
{
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>)
                ini.WriteBool(f.section, f.key, *p);
            else if constexpr (std::is_same_v<T, int>)
                ini.WriteInteger(f.section, f.key, *p);
            else
                ini.WriteString(f.section, f.key, *p);
        },
        f.ref(const_cast<TLumoOption&>(o)));
}

} // namespace

// A static inside the function is built on first use, so the table is ready for constructors that
// run before main. It is built once and not changed afterwards, so references to its entries stay
// valid while the program runs.
const std::vector<TLumoOptionField>& LumoOptionFields()
{
    static const std::vector<TLumoOptionField> table = buildTable();
    return table;
}

// Returns a copy, so changing the result does not change the option.
TLumoOptionField::Value TLumoOptionField::get(const TLumoOption& o) const
{
    return std::visit([](auto* p) -> Value { return *p; }, ref(const_cast<TLumoOption&>(o)));
}

// The value must hold the member's own type; std::get throws std::bad_variant_access when, for
// instance, an int is given for a bool option.
void TLumoOptionField::set(TLumoOption& o, const Value& v) const
{
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            *p = std::get<T>(v);
        },
        ref(o));
}

// Sets the table's members only, so a member without a table entry needs an initializer of its
// own.
TLumoOption::TLumoOption()
{
    for (const TLumoOptionField& f : LumoOptionFields())
        f.set(*this, f.defaultValue());
}

// Writing the version marks the ini file as unsaved. A run that never saves its options therefore
// still writes the file when the TIniGT is destroyed.
void LoadOptions(TLumoOption& option, TIniGT& ini)
{
    ini.WriteString(QStringLiteral("General"), QStringLiteral("Version"), LumoVersionText);
    for (const TLumoOptionField& f : LumoOptionFields())
        readField(f, option, ini);
}

// These two keys have no table entry, so LoadOptions does not read them.
void WriteDialogPreviews(TIniGT& ini, const TLumoOptionExtras& extras)
{
    ini.WriteBool(QStringLiteral("Dialog"), QStringLiteral("OpenDlgPreview"), extras.openDlgPreview);
    ini.WriteBool(QStringLiteral("Dialog"), QStringLiteral("SaveDlgPreview"), extras.saveDlgPreview);
}

// The key Folder is no table entry either; loading the options leaves it alone.
void WriteExplorerFolder(TIniGT& ini, const TLumoOptionExtras& extras)
{
    // An explorer that never started (or found no folder) keeps the last run's.
    if (extras.explorerReady && !extras.explorerFolder.isEmpty())
        ini.WriteString(QStringLiteral("Explorer"), QStringLiteral("Folder"), extras.explorerFolder);
}

// Takes a snapshot, so that saving needs no main form and can be given made-up values.
TLumoOptionExtras OptionExtrasOf(const IMainForm& form)
{
    TLumoOptionExtras extras;
    extras.openDlgPreview = form.TextOpenDialogPreview();
    extras.saveDlgPreview = form.TextSaveDialogPreview();
    extras.explorerReady = form.ExplorerReady();
    extras.explorerFolder = form.ExplorerFolder();
    return extras;
}

// The values go into the ini object first and reach the disk together in UpdateFile. If that
// fails, they stay there marked as unsaved and the result is false.
bool SaveOptions(const TLumoOption& option, TIniGT& ini, const TLumoOptionExtras& extras)
{
    ini.WriteString(QStringLiteral("General"), QStringLiteral("Version"), LumoVersionText);
    WriteDialogPreviews(ini, extras);
    for (const TLumoOptionField& f : LumoOptionFields()) {
        writeField(f, option, ini);
        // ExpFolderTop is the last entry of the Explorer section, so the folder follows that
        // section's options. If this key is renamed or removed from the table, this test must
        // change too, or the folder is no longer written.
        if (f.key == QStringLiteral("ExpFolderTop"))
            WriteExplorerFolder(ini, extras);
    }
    return ini.UpdateFile();
}

// Without a registered main form the option keeps its present values.
void LoadOptions(TLumoOption& option)
{
    if (IMainForm* form = MainForm())
        LoadOptions(option, form->Ini());
}

// False means either that no main form is registered or that the file could not be written.
bool SaveOptions(const TLumoOption& option)
{
    IMainForm* form = MainForm();
    if (!form)
        return false;
    return SaveOptions(option, form->Ini(), OptionExtrasOf(*form));
}
