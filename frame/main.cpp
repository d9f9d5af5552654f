#include "frame/app/mainwindowhost.h"
#include "frame/commands/imagelist.h"
#include "frame/startup/startupcontroller.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    QcApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane Creator"));
    app.InstallJapaneseTranslations();
    // The program icon of every window and the splash; the desktop entry of
    // the same name ties the running windows to the installed entry.
    QApplication::setWindowIcon(commands::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane-creator"));
    startup::StartupController controller(startup::StartupInputs::FromSystem());
    return controller.Run(&CreateMainWindowHost);
}
