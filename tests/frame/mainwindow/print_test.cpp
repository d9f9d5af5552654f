/*
 * Runs the print and preview commands with the settings dialog, the progress display and the
 * preview replaced by runners. The first print changes the column count and applies it, which
 * writes the settings to the ini file; the second opens a new dialog that must read them back. The
 * preview then passes its laid-out pages to the test without a printer.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "foundation/controls/dialedit.h"
#include "printing/formstringsprint.h"
#include "printing/stringsprinter.h"

#include <QPushButton>

namespace {

class PrintCommandTest : public MainWindowTest {
protected:
    // The runners are static and hold references to a test's locals, so they are cleared here for
    // the next test.
    void TearDown() override
    {
        TFormStringsPrint::SetRunner({});
        TStringsPrinter::SetPreviewRunner({});
        TStringsPrinter::SetProgressFactory({});
        MainWindowTest::TearDown();
    }
};

// The print command shows the settings dialog on the document's lines; the
// settings confirmed there come back from Misc.ini for the next print.
TEST_F(PrintCommandTest, SettingsConfirmedInTheDialogAreStoredAndReadForTheNextPrint)
{
    const QString path = homeDir() + QStringLiteral("/doc.html");
    writeAll(path, QByteArray("<p>\x93\xfa\x96\x7b</p>\r\nsecond\r\n"));
    ASSERT_TRUE(window->OpenFile(path, false));

    QStringList seenLines;
    TFormStringsPrint::SetRunner([&](TFormStringsPrint& d) {
        EXPECT_EQ(d.StringsPrinter1.Title, QStringLiteral("Quorvane Creator - ") + path);
        EXPECT_EQ(d.StringsPrinter1.FileName(), path);
        EXPECT_EQ(d.StringsPrinter1.MarginLeft(), 20); // the main window's printer
        d.DialColumnCount->setText(QStringLiteral("2"));
        // Setting the text in code does not count as a user's edit here, so the change signal is
        // sent by hand before Apply.
        emit d.DialColumnCount->OnChange();
        d.ButtonApply->click();
        return d.result();
    });
    window->Action(QStringLiteral("ActFilePrint"))->trigger();
    // The default is 0, so a larger value shows that the key was written.
    EXPECT_GT(window->MiscIni().ReadInteger(QStringLiteral("Printer"), QStringLiteral("Property_c"), 0), 0);

    TFormStringsPrint::SetRunner([&](TFormStringsPrint& d) {
        EXPECT_EQ(d.StringsPrinter1.ColumnCount(), 2);
        d.ButtonCancel->click();
        return d.result();
    });
    window->Action(QStringLiteral("ActFilePrint"))->trigger();

    // The preview lays the document's lines out directly.
    int pages = 0;
    TStringsPrinter::SetProgressFactory([](QWidget*, const QString& text) {
        EXPECT_EQ(text, QStringLiteral("プレビューを作成中"));
        return TPrintProgress();
    });
    TStringsPrinter::SetPreviewRunner([&](const TMetaFileList& list, const TPrintGeometry&, QWidget*) {
        pages = int(list.pages.size());
        bool sawJapanese = false;
        for (const TPrintRun& r : list.pages[0].runs)
            sawJapanese = sawJapanese || r.text.contains(QStringLiteral("日本"));
        EXPECT_TRUE(sawJapanese);
    });
    window->Action(QStringLiteral("ActFilePrintPreview"))->trigger();
    // pages starts at 0, so this also shows that the preview runner was called.
    EXPECT_EQ(pages, 1);
}

} // namespace
