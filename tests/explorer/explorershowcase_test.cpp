// The folder dialog as a user sees it. With QC_SCREENSHOT set to a file path
// prefix the test saves four grabs of the screen (run it under a real X
// server, e.g. xvfb-run with QT_QPA_PLATFORM=xcb): the dialog opened into a
// folder, a folder being renamed, the context menu of a folder and the
// location combo opened; without
// it, it skips.

#include "explorer/formfolderdialog.h"
#include "explorer/shellcombobox.h"
#include "explorer/shellcontextmenu.h"
#include "tests/explorer/explorertest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

class FolderDialogShowcase : public ShellEnvironmentTest {};

void grab(const QString& path)
{
    waitFor([] { return false; }, 400);
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

TEST_F(FolderDialogShowcase, GrabsTheDialogARenameAndTheContextMenu)
{
    const QString prefix = qEnvironmentVariable("QC_SCREENSHOT");
    if (prefix.isEmpty())
        GTEST_SKIP() << "QC_SCREENSHOT not set";
    for (const char* d : {"ウェブサイト/images", "ウェブサイト/css", "ウェブサイト/スクリプト", "docs", "Music"})
        QDir().mkpath(homeDir() + "/" + QString::fromUtf8(d));
    writeAll(homeDir() + "/ウェブサイト/index.html", "<html>");
    QFile::link(homeDir() + "/docs", homeDir() + "/ウェブサイト/文書へのリンク");

    TFormFolderDialog dialog;
    dialog.move(40, 40);
    dialog.resize(440, 620);
    dialog.show();
    dialog.SetFolder(homeDir() + "/ウェブサイト/css");
    grab(prefix + "-dialog.png");

    TShellTreeView* tree = dialog.ShellTreeView();
    auto* node = static_cast<TShellTreeNode*>(tree->currentItem());
    tree->editItem(node, 0);
    if (auto* editor = tree->viewport()->findChild<QLineEdit*>()) {
        editor->selectAll();
        uitest::keyClicks(editor, QStringLiteral("styles"));
    }
    grab(prefix + "-rename.png");
    if (auto* editor = tree->viewport()->findChild<QLineEdit*>())
        uitest::keyClick(editor, Qt::Key_Return);
    waitFor([&] { return QFileInfo(homeDir() + "/ウェブサイト/styles").isDir(); }, 1000);
    EXPECT_TRUE(QFileInfo(homeDir() + "/ウェブサイト/styles").isDir());

    auto* site = static_cast<TShellTreeNode*>(node->parent());
    tree->scrollToItem(site);
    const QRect r = tree->visualItemRect(site);
    const QPoint p(r.left() + 30, r.center().y());
    QTimer::singleShot(300, [prefix] {
        grab(prefix + "-menu.png");
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
    });
    uitest::mousePress(tree->viewport(), Qt::RightButton, p);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, p, tree->viewport()->mapToGlobal(p));
    QApplication::sendEvent(tree->viewport(), &menuEvent);
    uitest::mouseRelease(tree->viewport(), Qt::RightButton, p);

    // The location combo opened: the desktop, its items, the volumes and the
    // chain of folders down to the selection.
    dialog.ShellComboBox()->showPopup();
    grab(prefix + "-combo.png");
    dialog.ShellComboBox()->hidePopup();
}

} // namespace
