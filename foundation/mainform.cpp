/*
 * Holds the pointer to the registered main window, which it does not own, and supplies the
 * interface's few shared default methods.
 */
#include "foundation/mainform.h"

#include "foundation/folders.h"
#include "foundation/inifile.h"

namespace {
IMainForm* g_mainForm = nullptr;
} // namespace

IMainForm::~IMainForm()
{
    // Another form's destruction must not unregister the current one.
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

QString IMainForm::ActiveDocumentPath()
{
    const int index = ActiveTabIndex();
    const QStringList& paths = DocumentPathList();
    if (index < 0 || index >= paths.size())
        return QString();
    return paths[index];
}

TMemIniFile& IMainForm::MiscIni()
{
    // The static pointer keeps the file alive after the return; the folder is asked for again on
    // each call, so a caller should not hold the reference for long.
    static std::shared_ptr<TMemIniFile> held;
    held = TMemIniFile::Shared(GetProfileFolder() + QStringLiteral("Misc.ini"));
    return *held;
}

IMainForm* MainForm()
{
    return g_mainForm;
}

void SetMainForm(IMainForm* form)
{
    g_mainForm = form;
}
