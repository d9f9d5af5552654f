/*
 * Drives the dialog that picks a document's character code and line end, through synthetic key and
 * mouse events. Execute runs a modal loop and does not return until the dialog closes, so a test
 * first queues its actions with whenShown and only then calls Execute. The queued actions reach
 * the dialog through the global FormCodeSet pointer, which must be null again afterwards. Results
 * are read from the flags variable passed to Execute.
 */
#include "foundation/codes/docflags.h"
#include "foundation/codes/formcodeset.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Key and mouse events delivered through the application, as input would be.
void keyClick(QWidget* w, int key)
{
    // sendEvent delivers synchronously, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void mouseClick(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The buttons argument holds the state after the event: the left button is down after the
    // press and no button is down after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Runs inside the modal loop once the dialog is shown.
void whenShown(std::function<void(TFormCodeSet&)> act)
{
    // The callback is copied into the timer because whenShown returns before the timer fires. A
    // failed ASSERT leaves only this lambda, which keeps act from running on a null dialog.
    QTimer::singleShot(0, [act] {
        ASSERT_NE(FormCodeSet, nullptr);
        ASSERT_TRUE(FormCodeSet->isVisible());
        act(*FormCodeSet);
    });
}

TEST(FormCodeSetDialog, HasTheCaptionsAndLists)
{
    TFormCodeSet dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("保存時の文字/改行コード"));
    EXPECT_EQ(dialog.LabelKanji->text(), QStringLiteral("文字コード(&C)"));
    EXPECT_EQ(dialog.LabelRet->text(), QStringLiteral("改行コード(&R)"));
    EXPECT_EQ(dialog.ButtonOk->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog.ButtonCancel->text(), QStringLiteral("キャンセル"));
    EXPECT_TRUE(dialog.ButtonOk->isDefault());
    EXPECT_EQ(dialog.LabelKanji->buddy(), dialog.ComboKanji);
    EXPECT_EQ(dialog.LabelRet->buddy(), dialog.ComboRet);
    // An optional screenshot for looking at the layout, written only when the variable names a
    // folder.
    if (qEnvironmentVariableIsSet("QC_GRAB_DIR")) {
        dialog.show();
        dialog.grab().save(qEnvironmentVariable("QC_GRAB_DIR") + QStringLiteral("/formcodeset.png"));
    }
    // The order is part of the contract: a row's index is the value of the dc or de constant, as
    // the next test shows by comparing currentIndex with dcUtf8N and deCr.
    const QStringList codes { QStringLiteral("Shift-JIS (Windows 標準)"), QStringLiteral("JIS"), QStringLiteral("EUC"),
        QStringLiteral("UTF-8 (BOM付き)"), QStringLiteral("UTF-8N"), QStringLiteral("UTF-16LE") };
    const QStringList ends { QStringLiteral("CRLF (Windows 標準)"), QStringLiteral("CR (Macintosh 標準)"),
        QStringLiteral("LF (Unix/Linux 標準)") };
    // The count is asserted first so that the loop compares only rows that exist.
    ASSERT_EQ(dialog.ComboKanji->count(), codes.size());
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(dialog.ComboKanji->itemText(i), codes[i]);
    ASSERT_EQ(dialog.ComboRet->count(), ends.size());
    for (int i = 0; i < ends.size(); ++i)
        EXPECT_EQ(dialog.ComboRet->itemText(i), ends[i]);
    EXPECT_FALSE(dialog.ComboKanji->isEditable());
}

TEST(FormCodeSetDialog, OkWritesTheChoicesAndKeepsTheOtherBits)
{
    int flags = SetCharCode(dcUtf8N, 0) | SetLineEndCode(deCr, 0) | kFlagXHTML | kFlagForcedFreeCaret;
    // -1 is no valid row, so a callback that never ran shows up as a mismatch below.
    int shownCode = -1;
    int shownEnd = -1;
    whenShown([&](TFormCodeSet& d) {
        shownCode = d.ComboKanji->currentIndex();
        shownEnd = d.ComboRet->currentIndex();
        // Down moves the line end from CR (1) to LF (2), and Up moves the code from UTF-8N (4) to
        // UTF-8 with a mark (3).
        keyClick(d.ComboRet, Qt::Key_Down);
        keyClick(d.ComboKanji, Qt::Key_Up);
        mouseClick(d.ButtonOk);
    });
    EXPECT_TRUE(TFormCodeSet::Execute(nullptr, flags));
    EXPECT_EQ(shownCode, dcUtf8N);
    EXPECT_EQ(shownEnd, deCr);
    EXPECT_EQ(GetCharCode(flags), dcUtf8);
    EXPECT_EQ(GetLineEndCode(flags), deLf);
    EXPECT_TRUE(IsXHTMLMode(flags));
    EXPECT_TRUE(IsForcedFreeCaret(flags));
    EXPECT_EQ(FormCodeSet, nullptr);
}

TEST(FormCodeSetDialog, CancelChangesNothing)
{
    const int before = SetCharCode(dcEuc, 0) | SetLineEndCode(deLf, 0);
    int flags = before;
    whenShown([](TFormCodeSet& d) {
        // Changes the selection before Escape, so that the unchanged flags prove the choice was
        // dropped and not that nothing had been picked.
        keyClick(d.ComboKanji, Qt::Key_Down);
        keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(TFormCodeSet::Execute(nullptr, flags));
    EXPECT_EQ(flags, before);
    EXPECT_EQ(FormCodeSet, nullptr);
}

} // namespace
