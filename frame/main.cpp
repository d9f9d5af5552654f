#include "frame/app/mainwindowhost.h"
#include "frame/startup/startupcontroller.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    QcApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane Creator"));
    app.InstallJapaneseTranslations();
    startup::StartupController controller(startup::StartupInputs::FromSystem());
    return controller.Run(&CreateMainWindowHost);
}
