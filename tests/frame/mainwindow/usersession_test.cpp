// A session as a new user would have it, for a look at the real window:
// start, open a Shift-JIS and a UTF-8 page through the open dialog, type
// Japanese (committed by an input method), save, close, reopen. Screenshots go
// to $QC_SHOTS (default /tmp/qc-shots). Disabled in the normal run; start it
// under a display with
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb test_frame
//     --gtest_also_run_disabled_tests --gtest_filter='*UserSession*'

#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "foundation/codes/docflags.h"
#include "tests/foundation/controls/filedialogs/uievents.h"

#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QScreen>
#include <QThread>

namespace {

void Settle(int ms = 150)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

QString ShotDir()
{
    const QString d = qEnvironmentVariableIsSet("QC_SHOTS") ? qEnvironmentVariable("QC_SHOTS")
                                                              : QStringLiteral("/tmp/qc-shots");
    QDir().mkpath(d);
    return d;
}

void Shot(QWidget* w, const QString& name)
{
    Settle();
    QPixmap pm = w->screen()->grabWindow(0);
    if (pm.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        pm = w->window()->grab();
    pm.save(ShotDir() + u'/' + name + QStringLiteral(".png"));
}

void Commit(QWidget* w, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

}  // namespace

class UserSessionTest : public MainWindowTest {};

TEST_F(UserSessionTest, DISABLED_UserSession)
{
    const QByteArray sjisPage = sj(QStringLiteral(
        "<html>\r\n<head><title>会社案内</title></head>\r\n<body>\r\n<h1>ようこそ</h1>\r\n<p>表示テスト：ソース、予定</p>\r\n</body>\r\n</html>\r\n"));
    const QByteArray utf8Page = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<body>\n<p>"
        "UTF-8 の文書です</p>\n</body>\n</html>\n").toUtf8();
    const QString a = file(QStringLiteral("site/sjis.html"), sjisPage);
    const QString b = file(QStringLiteral("site/utf8.xhtml"), utf8Page);

    ApplySyntaxColors();  // the highlighters of the five sets, as the program builds them
    window->show();
    window->activateWindow();
    Settle(400);
    Shot(window.get(), QStringLiteral("1-start"));

    // The open dialog, shown for real, then answered with both files.
    TCoolOpenDialog::SetDialogRunner([&](TCoolOpenDialog& c, QFileDialog& d) {
        d.setDirectory(QFileInfo(a).absolutePath());
        d.show();
        Settle(600);
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        edit->clear();
        uievents::keyClicks(edit, QStringLiteral("sjis"));
        Settle(300);
        EXPECT_TRUE(static_cast<TTextOpenDialog&>(c).PreviewPane()->toPlainText().startsWith(
            QStringLiteral("<html>\n<head><title>会社案内")));
        Shot(&d, QStringLiteral("2-open-dialog"));
        edit->setText(QStringLiteral("\"sjis.html\" \"utf8.xhtml\""));
        QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
        return d.result();
    });
    window->Action(QStringLiteral("ActFileExistOpen"))->trigger();
    Settle(300);
    ASSERT_EQ(paths(), (QStringList{a, b}));
    Shot(window.get(), QStringLiteral("3-opened"));

    // Type Japanese into the UTF-8 page at the start of its paragraph text.
    window->SetActiveTab(1);
    TVellEditorEx* ed = active();
    ed->setFocus();
    ed->SetRowCol(3, 3);
    Commit(ed, QStringLiteral("こんにちは、世界。"));
    uievents::keyClick(ed, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Settle(200);
    EXPECT_TRUE(ed->Modified());
    Shot(window.get(), QStringLiteral("4-typed"));

    // Save with the shortcut (through the window's action), close all, reopen.
    uievents::keyClick(ed, Qt::Key_S, Qt::ControlModifier);
    Settle(200);
    if (ed->Modified())
        window->Action(QStringLiteral("ActFileOverwriteSave"))->trigger();
    EXPECT_FALSE(ed->Modified());
    window->SetActiveTab(0);
    active()->setFocus();
    active()->SetRowCol(4, 3);
    Commit(active(), QStringLiteral("日本語入力"));
    window->Action(QStringLiteral("ActFileOverwriteSave"))->trigger();
    Shot(window.get(), QStringLiteral("5-saved"));
    window->Action(QStringLiteral("ActFileCloseAll"))->trigger();
    Settle(200);
    EXPECT_EQ(paths(), QStringList{kUntitled});
    window->OpenFile(a, false);
    window->OpenFile(b, false);
    Settle(300);
    Shot(window.get(), QStringLiteral("6-reopened"));

    // The window menu with its list of documents.
    window->MenuWindow->popup(window->mapToGlobal(QPoint(150, 20)));
    Settle(300);
    Shot(window.get(), QStringLiteral("7-window-menu"));
    window->MenuWindow->close();

    // The shared picker for a picture, with its preview.
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(30, 120, 200));
    ASSERT_TRUE(logo.save(tempPath(QStringLiteral("site/logo.png"))));
    TCoolOpenDialog::SetDialogRunner([&](TCoolOpenDialog&, QFileDialog& d) {
        d.show();
        Settle(500);
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        uievents::keyClicks(edit, QStringLiteral("logo.png"));
        Settle(300);
        Shot(&d, QStringLiteral("8-picture-dialog"));
        QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
        return d.result();
    });
    TGetFilePath req;
    InitGetFilePath(req);
    req.Kind = 2;
    ExecuteGetFilePath(req);
    EXPECT_TRUE(req.Executed);
    EXPECT_EQ(req.LinkPath, QStringLiteral("logo.png"));

    const QString reB = QString::fromUtf8(readAll(b));
    EXPECT_TRUE(reB.contains(QStringLiteral("<p>こんにちは、世界。\nUTF-8 の文書です</p>\n"))) << reB.toStdString();
    EXPECT_FALSE(readAll(b).contains("\r"));
    const QString reA = cp932::toUnicode(SjisString(readAll(a).toStdString()));
    EXPECT_TRUE(reA.contains(QStringLiteral("<p>日本語入力表示テスト"))) << reA.toStdString();
    EXPECT_EQ(GetCharCode(window->GetTabEditor(1)->Tag()), 4);
    EXPECT_TRUE(IsXHTMLMode(window->GetTabEditor(1)->Tag()));
    TCoolOpenDialog::SetDialogRunner([this](TCoolOpenDialog& c, QFileDialog& d) { return runDialog(c, d); });
}
