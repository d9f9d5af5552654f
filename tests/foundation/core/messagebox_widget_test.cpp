/*
 * Drives real message boxes by posing as the user. A test first arms a polling timer, then makes a
 * dialog call that does not return until the box is closed. The timer ticks inside the box's own
 * event loop, finds the box and hands it to the test's action, which answers with synthetic mouse
 * or key events. Arming has to come first, because nothing after the dialog call runs while the
 * box is open.
 */
#include "foundation/messages.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

void clickWidget(QWidget* w)
{
    // Aims at the middle: a button of 80 by 24 is hit at (40, 12).
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // On release no button is held any more, hence Qt::NoButton as the button state, while the
    // press above reports the left one as down.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Runs act on the message box once it is shown (the test thread is inside
// its modal loop by then).
void whenBoxShown(std::function<void(QMessageBox*)> act)
{
    // On the heap and without a parent, because the function returns long before the first tick;
    // the handler disposes of it.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Too early, or another kind of modal window: the timer keeps running and looks again 10
        // ms later.
        if (!box || !box->isVisible())
            return;
        // Stopped before act runs, so a nested event loop cannot start the action twice. Deletion
        // is deferred because this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start();
}

TEST(RealMessageBox, AClickedButtonIsTheAnswer)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    // Capturing locals by reference works since the dialog call below keeps this frame alive until
    // the box is closed. Icon and text are read before the click that ends the box.
    whenBoxShown([&](QMessageBox* box) {
        icon = box->icon();
        text = box->text() + QLatin1Char('|') + box->informativeText();
        clickWidget(box->button(QMessageBox::No));
    });
    EXPECT_EQ(TaskMessageDlg(nullptr, QStringLiteral("Quorvane Creator"), QStringLiteral("main"),
                             QStringLiteral("a.html の変更を破棄して再読み込みしますか?"),
                             TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, TaskIconQuestion),
              mrNo);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(text, QStringLiteral("main|a.html の変更を破棄して再読み込みしますか?"));
}

TEST(RealMessageBox, EscapeAnswersCancel)
{
    whenBoxShown([](QMessageBox* box) { pressKey(box, Qt::Key_Escape); });
    EXPECT_EQ(TaskMessageDlg(nullptr, QString(), QString(), QStringLiteral("x"),
                             TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON, TaskIconQuestion),
              mrCancel);
}

TEST(RealMessageBox, EnterPressesTheDefaultOkButton)
{
    // Key events go to the focused child, as real typing would, and to the box itself if nothing
    // has the focus.
    whenBoxShown([](QMessageBox* box) { pressKey(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return); });
    EXPECT_EQ(MessageDlg(QStringLiteral("x"), mtInformation, mbOK), mrOk);
}

} // namespace
