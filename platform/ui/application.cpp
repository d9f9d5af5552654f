#include "platform/ui/application.h"

#include "platform/ui/focuskeeper.h"
#include "platform/ui/messagebox.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <csignal>
#include <exception>
#include <stdexcept>

QcApplication::QcApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Under a file-size limit a write past it must fail and be reported (the
    // save keeps the old file), not kill the program with every open document.
    std::signal(SIGXFSZ, SIG_IGN);
    // A closed dialog gives the focus back to the window it belonged to.
    new ui::FocusKeeper(this);
}

bool QcApplication::notify(QObject* receiver, QEvent* event)
{
    return ui::CallGuarded([&] { return QApplication::notify(receiver, event); }, false);
}

bool QcApplication::InstallJapaneseTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qt_ja names the catalogues of every module; qtbase_ja alone is enough
    // for the standard buttons when the other one is missing.
    for (const char* name : {"qt_ja", "qtbase_ja"}) {
        auto* translator = new QTranslator(this);
        if (translator->load(QString::fromLatin1(name), folder)) {
            installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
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
    // A full stop is added after a last character above "." (so not after
    // "!", ")" or a Japanese full stop).
    const QChar last = text.back();
    if (last > QLatin1Char('.') && last != QChar(0x3002))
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
