#include "foundation/codes/docflags.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

namespace {

// Half-width kana have no place in JIS (they would be written full width): a
// save in JIS asks first, as for the other characters JIS cannot carry.
TEST_F(MainWindowTest, SavingHalfWidthKanaAsJisAsksFirst)
{
    const QByteArray bytes("<p>\xB6\xDE\xB7</p>\r\n");  // ｶﾞｷ
    const QString path = file(QStringLiteral("kana.html"), bytes);
    ASSERT_TRUE(window->OpenFile(path, false));
    active()->SetTag(SetCharCode(dcJis, active()->Tag()));
    messages.clear();

    answers = {QMessageBox::No};
    EXPECT_FALSE(window->SaveDocument(path, -1));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("JIS"))) << messages[0].toStdString();
    EXPECT_EQ(readAll(path), bytes);

    answers = {QMessageBox::Yes};
    EXPECT_TRUE(window->SaveDocument(path, -1));
    EXPECT_EQ(readAll(path), QByteArray("<p>\x1B$B%,%-\x1B(J</p>\r\n"));
}

} // namespace
