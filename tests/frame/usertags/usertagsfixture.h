#pragma once

// The program started with a UserTag.ini of three lines in its profile
// folder: "太字" (Ctrl+Shift+Alt+U, "<b>|</b>"), a separator and "改行付き"
// (no key, a text with a line break).

#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "foundation/tags/usertagcodec.h"
#include "frame/app/mainwindowparts.h"
#include "frame/usertags/usertags.h"

#include <QFile>
#include <QTest>

inline SjisString sjis(const char* utf8)
{
    return Sjis(QString::fromUtf8(utf8));
}

// The program with a UserTag.ini in its profile folder.
class UserTagsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window.reset();
        writeAll(UserTagFileName(), fileBytes());
        window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
        window->resize(900, 600);
        window->FormShow({});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        editor = window->GetActiveEditor();
        ASSERT_NE(editor, nullptr);
    }
    // UserTag.ini as the program writes it: UTF-8, CRLF after every line.
    virtual QByteArray fileBytes() const
    {
        const QList<SjisString> lines = {
            EncodeUserTagLine(sjis("太字"), sjis("<b>|</b>"), QKeySequence(QStringLiteral("Ctrl+Shift+Alt+U"))),
            UserTagSeparatorLine(),
            EncodeUserTagLine(sjis("改行付き"), sjis("<hr>\r\n<p>"), QKeySequence()),
        };
        QByteArray bytes;
        for (const SjisString& line : lines)
            bytes += cp932::toUnicode(line).toUtf8() + "\r\n";
        return bytes;
    }
    TEditor* editor = nullptr;
};

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs step on the modal dialog of type T once it is the active modal window
// (the dialogs run their own event loop); a dialog that never comes is a
// failure, after which the window in front is closed.
template <typename T>
void WhenShown(std::function<void(T&)> step)
{
    auto* timer = new QTimer;
    auto* waited = new int(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, step] {
        T* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d && ++*waited < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (!d) {
            ADD_FAILURE() << "the dialog did not come";
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        // Keys reach the shortcuts of the active window only.
        QApplication::setActiveWindow(d);
        step(*d);
    });
    timer->start();
}
