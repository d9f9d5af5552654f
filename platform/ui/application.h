#pragma once

#include <QApplication>
#include <exception>
#include <functional>

// The program's QApplication. Its notify() is the one exception boundary: an
// exception escaping an event handler is shown as a message (as the class
// library's default handler shows it) and the program goes on.
class QcApplication : public QApplication {
    Q_OBJECT
public:
    QcApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Loads Qt's Japanese translations (standard button texts and dialogs);
    // false when they are not installed.
    bool InstallJapaneseTranslations();
};

namespace ui {

// Runs fn; an exception escaping it is shown with ShowEscapedException and
// fallback is answered instead.
bool CallGuarded(const std::function<bool()>& fn, bool fallback = false);

// The message for an escaped exception: its text, ending with a full stop,
// with an error icon and an OK button; the title is the application's name.
void ShowEscapedException(std::exception_ptr error);

// The text shown for an exception (what() with a final "." added when it has
// none; a fixed text for exceptions of unknown type).
QString EscapedExceptionText(std::exception_ptr error);

} // namespace ui
