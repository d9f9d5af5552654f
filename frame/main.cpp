#include "foundation/mainform.h"
#include "frame/app/mainwindowparts.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/startup/startupcontroller.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    QcApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane Creator"));
    app.InstallJapaneseTranslations();
    startup::StartupController controller(startup::StartupInputs::FromSystem());
    return controller.Run([](const startup::ProfileChoice& profile) {
        std::unique_ptr<startup::IStartupHost> host = CreateMainWindowHost(profile);
        if (auto* form = dynamic_cast<TFormVandrelMain*>(MainForm()))
            InstallMainWindowParts(*form);
        return host;
    });
}
