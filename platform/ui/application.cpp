#include "platform/ui/application.h"

#include "platform/ui/messagebox.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>
#include <stdexcept>

QcApplication::QcApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QcApplication::notify(QObject* receiver, QEvent* event)
{
    return ui::CallGuarded([&] { return QApplication::notify(receiver, event); }, false);
}

bool QcApplication::InstallJapaneseTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool any = false;
    for (const char* name : {"qtbase_ja", "qt_ja"}) {
        auto* translator = new QTranslator(this);
        if (translator->load(QString::fromLatin1(name), folder)) {
            installTranslator(translator);
            any = true;
        } else {
            delete translator;
        }
    }
    return any;
}

namespace ui {

QString EscapedExceptionText(std::exception_ptr error)
{
    QString text;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("不明な例外が発生しました");
    }
    text = text.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("不明な例外が発生しました");
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QChar(0x3002)))
        text += QLatin1Char('.');
    return text;
}

void ShowEscapedException(std::exception_ptr error)
{
    MessageRequest request;
    request.owner = QApplication::activeWindow();
    request.content = EscapedExceptionText(error);
    request.icon = QMessageBox::Critical;
    request.buttons = QMessageBox::Ok;
    try {
        ShowMessageBox(request);
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}

bool CallGuarded(const std::function<bool()>& fn, bool fallback)
{
    try {
        return fn();
    } catch (...) {
        ShowEscapedException(std::current_exception());
        return fallback;
    }
}

} // namespace ui
