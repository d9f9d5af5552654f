/*
 * Creates the two actions that open the customisation dialogs and registers them with the
 * catalogue. The form is the parent of both and so frees them; it is also the context of each
 * connection, so the captured reference is not used after the form is gone.
 */
#include "frame/customize/customizecommands.h"

#include "frame/commands/commandcatalogue.h"
#include "frame/customize/formshortcutset.h"
#include "frame/customize/formtoolbarset.h"
#include "frame/mainwindow/formvandrelmain.h"

#include <QAction>

void InstallCustomizeCommands(TFormVandrelMain& form, TCommandCatalogue& catalogue)
{
    // Both are always enabled: no state rule.
    auto* toolbars = new QAction(QStringLiteral("ツール バーとメニューのカスタマイズ(&C)..."), &form);
    toolbars->setObjectName(QStringLiteral("ActViewToolbarCustmize"));
    QObject::connect(toolbars, &QAction::triggered, &form, [&form] { ExecuteToolbarSetDialog(form); });
    auto* keys = new QAction(QStringLiteral("キー カスタマイズ(&K)..."), &form);
    keys->setObjectName(QStringLiteral("ActToolOptionKey"));
    QObject::connect(keys, &QAction::triggered, &form, [&form] { ExecuteShortcutSetDialog(form); });
    catalogue.RegisterActions({ toolbars, keys });
}
