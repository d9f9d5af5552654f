/*
 * Construction binds the settings files and replaces the registered main window; destruction puts
 * the earlier one back, so nested fakes must go in reverse order.
 */
#include "foundation/fakemainform.h"

#include "foundation/inifile.h"

namespace {

std::unique_ptr<TIniGT> makeIni(const QString& path)
{
    auto ini = std::make_unique<TIniGT>();
    ini->SetFence(fnDoubleQuote);
    ini->SetDefaultDir(ddNone);
    // Named last, because SetDefaultDir re-applies whatever name is already set.
    ini->SetFileName(path);
    return ini;
}

} // namespace

TFakeMainForm::TFakeMainForm(const QString& folder)
    : ini(makeIni(folder + QStringLiteral("/Vandrel.ini"))),
      iniBookmark(makeIni(folder + QStringLiteral("/Bookmark.ini"))),
      iniFree(makeIni(folder + QStringLiteral("/ToolCust.ini"))),
      misc(std::make_unique<TMemIniFile>(folder + QStringLiteral("/Misc.ini"))),
      m_previous(MainForm())
{
    SetMainForm(this);
}

TFakeMainForm::~TFakeMainForm()
{
    SetMainForm(m_previous);
}

TEditor* TFakeMainForm::GetActiveEditor()
{
    return GetTabEditor(activeTab);
}

TEditor* TFakeMainForm::GetTabEditor(int index)
{
    // Bounded by editors, not documentPaths: with two paths and one editor, index 1 gives null
    // although TabCount is 2.
    if (index < 0 || std::size_t(index) >= editors.size())
        return nullptr;
    return editors[std::size_t(index)];
}

TMemIniFile& TFakeMainForm::MiscIni()
{
    return *misc;
}

bool TFakeMainForm::OpenFile(const QString& path, bool html)
{
    // Recorded even when openFileResult is false; html is not kept.
    openedFiles << path;
    return openFileResult;
}
