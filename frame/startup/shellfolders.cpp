/*
 * Translates the program's folder numbers and its user name request into calls to the sys layer.
 */
#include "frame/startup/shellfolders.h"

#include "platform/sys/sysenv.h"

QString GetShellFolderPath(int kind)
{
    using sys::SpecialFolder;
    // Each number is matched by hand, not cast to SpecialFolder, so the order of that enum does
    // not matter here; unlisted numbers reach the default.
    switch (kind) {
    case 1: return sys::SpecialFolderPath(SpecialFolder::AppData);
    case 2: return sys::SpecialFolderPath(SpecialFolder::Cache);
    case 4: return sys::SpecialFolderPath(SpecialFolder::Desktop);
    case 6: return sys::SpecialFolderPath(SpecialFolder::Fonts);
    case 9: return sys::SpecialFolderPath(SpecialFolder::Documents);
    case 15: return sys::SpecialFolderPath(SpecialFolder::Templates);
    case 16: return sys::SpecialFolderPath(SpecialFolder::Temp);
    default: return QString();
    }
}

QString GetWindowsUserName()
{
    return sys::LoginUserName();
}
