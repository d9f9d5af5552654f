/*
 * Checks the ID list manager and the properties dialog against a home folder prepared by the
 * fixture. The first test compares the text of each raised error, the second takes lists apart and
 * joins them again, and the third opens a real modal dialog. Since that dialog blocks its caller,
 * a timer set beforehand reads and closes it from inside the dialog's own event loop.
 */
#include "explorer/pidlmanager.h"
#include "explorer/shfop.h"
#include "tests/explorer/explorertest.h"

#include <QDialog>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using shell::FsItem;
using shell::ItemKind;
using shell::KindItem;

class PIDLManagerTest : public ShellEnvironmentTest {};

// Runs fn and answers the message of the EShellError it raised, or an empty string when it raised
// none; an exception of another type passes through and fails the test.
QString errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EShellError& e) {
        return e.Message();
    }
    return QString();
}

TEST_F(PIDLManagerTest, FailuresRaiseTheirTexts)
{
    const TPIDLManager& m = PIDLManager();
    // Must outlive the table below, whose calls capture it by reference.
    const IShellFolder home(KindItem(ItemKind::Home));
    const struct {
        // Kept as a function so that the call runs inside errorOf and not while the table is being
        // built.
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { m.PathToIDList(QString()); }, "FullPathName が不正です"},
        {[&] { m.PathToIDList(QStringLiteral("どこにもない")); }, "Fully-qualified PIDLs の取得に失敗しました"},
        {[&] { m.IDListToPath(PItemIDList()); }, "不正な PItemIDList が渡されました( GetPath )"},
        {[&] { m.IDListToPath(KindItem(ItemKind::Computer)); }, "SHGetPathFromIDList に失敗しました"},
        {[&] { m.ParseName(nullptr, QStringLiteral("x")); }, "IShlFldr が nil です"},
        {[&] { m.ParseName(&home, QString()); }, "DisplayName が与えられていません"},
        {[&] { m.EnumObjects(nullptr, 0); }, "IShlFldr が nil です"},
        {[&] { m.CompareIDs(home, PItemIDList(), FsItem("a", false)); }, "ItemIDListの比較に失敗しました"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), QString::fromUtf8(c.text));
}

TEST_F(PIDLManagerTest, PathsNamesAndListsOfTheNamespace)
{
    const TPIDLManager& m = PIDLManager();
    // A desktop item's name stands for it; the desktop's own name for the desktop.
    EXPECT_EQ(m.PathToIDList(QStringLiteral("ホーム")), KindItem(ItemKind::Home));
    EXPECT_TRUE(m.PathToIDList(QStringLiteral("デスクトップ")).IsDesktop());
    EXPECT_EQ(m.IDListToPath(m.PathToIDList(homeDir())), homeDir());
    // None adds nothing when joined: two of them stay None, and Home joined with None stays Home.
    EXPECT_TRUE(m.ConcatIDLists(PItemIDList(), PItemIDList()).IsNone());
    EXPECT_EQ(m.ConcatIDLists(KindItem(ItemKind::Home), PItemIDList()), KindItem(ItemKind::Home));
    const PItemIDList two = m.ConcatIDLists(KindItem(ItemKind::Home), FsItem("docs", true));
    EXPECT_EQ(m.CountItemIDs(two), 2);
    EXPECT_EQ(m.CopyItemID(two), KindItem(ItemKind::Home));
    EXPECT_EQ(m.LastItemID(two), FsItem("docs", true));
    EXPECT_EQ(m.IDListSize(two), two.Size());
    EXPECT_EQ(m.IDListSize(PItemIDList()), 0);
    // The literal is split because a hex escape takes as many hex digits as follow, and "a" and
    // "b" are hex digits too.
    EXPECT_EQ(m.ItemData(FsItem("ab", false)), QByteArray("\x10" "ab"));
    writeAll(homeDir() + "/.hidden", "x");
    EXPECT_EQ(m.FindChildByName(IShellFolder(KindItem(ItemKind::Home)), QStringLiteral(".hidden")), FsItem(".hidden", false));
}

TEST_F(PIDLManagerTest, PropertiesAreShownThroughTheMenusPropertiesItem)
{
    writeAll(homeDir() + "/page.html", QByteArray(2048, 'x'));
    TSHFOP fop;
    QStringList seen;
    // Set before ShowProperties, which returns only after the dialog is closed.
    QTimer::singleShot(100, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            for (QLabel* l : d->findChildren<QLabel*>())
                seen << l->text();
            d->accept();
        }
    });
    fop.ShowProperties(homeDir(), {QStringLiteral("page.html")}, false);
    EXPECT_TRUE(seen.contains(QStringLiteral("page.html")));
    EXPECT_TRUE(seen.contains(QStringLiteral("2,048 バイト")));
    // A missing file raises before a dialog opens, so no timer is needed here.
    EXPECT_EQ(errorOf([&] { fop.ShowProperties(homeDir(), {QStringLiteral("missing.html")}, false); }),
              QStringLiteral("プロパティの取得に失敗しました"));
    // Without names the folder itself; nothing for an empty folder path.
    QTimer::singleShot(100, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->accept();
    });
    EXPECT_EQ(errorOf([&] { fop.ShowProperties(QStringLiteral("/"), {}, false); }), QString());
    // No timer is pending for this call: it has to return by itself, without a dialog.
    EXPECT_EQ(errorOf([&] { fop.ShowProperties(QString(), {}, false); }), QString());
}

} // namespace
