/*
 * Sends key presses to a THotKey box and calls SetHotKey on it, then compares the stored sequence,
 * the shown text and the number of HotKeyChanged signals. The fixture stands the box in a live
 * dialog beside a button and an action that count their own runs, so a test can tell a key the box
 * kept from one it let through. The last test needs no key events and therefore works on a bare
 * box without a window.
 */
#include "foundation/controls/hotkey.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A hot-key box in a dialog with a mnemonic button and a window shortcut,
// which a combination typed into the box must not reach.
class HotKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog);
        box = new THotKey(&dialog);
        layout->addWidget(box);
        button = new QPushButton(QStringLiteral("キー一覧(&L)"), &dialog);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        auto* save = new QAction(&dialog);
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        dialog.addAction(save);
        QObject::connect(save, &QAction::triggered, [this] { ++shortcutRuns; });
        dialog.show();
        // Window shortcuts and mnemonics act only in an active window, so the dialog has to be
        // exposed and activated before a key is sent; otherwise counters that stay at zero would
        // prove nothing. A failure here also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        box->setFocus();
    }
    QDialog dialog;
    THotKey* box = nullptr;
    QPushButton* button = nullptr;
    int buttonClicks = 0;
    int shortcutRuns = 0;
};

TEST_F(HotKeyTest, TakesCombinationsWithCtrlOrAltAndRefusesTheRest)
{
    // All rows run in order on the same box, so a refused key is recognised by the value of the
    // row before it staying in place. Moving a row means working out the expected values after it
    // again.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* value; // portable key text after the key, "" for none
    } cases[] = {
        { Qt::Key_S, Qt::ControlModifier, "Ctrl+S" },
        { Qt::Key_L, Qt::AltModifier, "Alt+L" },
        { Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+F5" },
        { Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab" },
        { Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Tab" },
        { Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, "Ctrl+Return" },
        // Refused: no modifier, Shift alone, a lone modifier key.
        { Qt::Key_A, Qt::NoModifier, "Ctrl+Return" },
        { Qt::Key_F2, Qt::NoModifier, "Ctrl+Return" },
        { Qt::Key_A, Qt::ShiftModifier, "Ctrl+Return" },
        { Qt::Key_F2, Qt::ShiftModifier, "Ctrl+Return" },
        { Qt::Key_Control, Qt::ControlModifier, "Ctrl+Return" },
        // A plain Backspace empties the box.
        { Qt::Key_Backspace, Qt::NoModifier, "" },
        { Qt::Key_Delete, Qt::AltModifier, "Alt+Del" },
        { Qt::Key_Delete, Qt::NoModifier, "" },
    };
    // The box starts empty, as last does, so only a row with a new value raises the count: six
    // accepted keys give 6, the five refused ones leave it there, and Backspace, Alt+Del and
    // Delete bring it to 7, 8 and 9.
    QSignalSpy changes(box, &THotKey::HotKeyChanged);
    int expectedChanges = 0;
    QString last;
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.mods, c.key)).toString().toStdString());
        QTest::keyClick(box, c.key, c.mods);
        const QString value = QString::fromLatin1(c.value);
        EXPECT_EQ(box->HotKey().toString(QKeySequence::PortableText), value);
        EXPECT_EQ(box->text(), value.isEmpty() ? QStringLiteral("なし") : value);
        if (value != last)
            ++expectedChanges;
        last = value;
        EXPECT_EQ(changes.size(), expectedChanges);
    }
    // The combinations were the box's: neither the mnemonic nor the window's
    // shortcut ran.
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(shortcutRuns, 0);
}

TEST_F(HotKeyTest, EnterAndEscapeStillReachTheDialog)
{
    // A dialog answers Return by clicking its default button and Escape by closing, but only if
    // the focused box passes both keys on.
    button->setDefault(true);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(buttonClicks, 1);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(box->HotKey().isEmpty());
}

TEST(HotKey, SetHotKeyKeepsOneCombinationAndSignalsOnlyOnChange)
{
    THotKey box;
    QSignalSpy changes(&box, &THotKey::HotKeyChanged);
    EXPECT_EQ(box.text(), QStringLiteral("なし"));
    // A QKeySequence can hold several combinations, of which the box keeps the first. Setting
    // plain Ctrl+K afterwards is therefore no change, and the count stays at 1 until the box is
    // cleared.
    box.SetHotKey(QKeySequence(QStringLiteral("Ctrl+K, Ctrl+L")));
    EXPECT_EQ(box.HotKey(), QKeySequence(Qt::CTRL | Qt::Key_K));
    box.SetHotKey(QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_EQ(changes.size(), 1);
    box.SetHotKey(QKeySequence());
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(box.text(), QStringLiteral("なし"));
}

} // namespace
