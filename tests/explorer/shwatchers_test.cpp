/*
 * Checks the folder and file watchers against real changes on disk, and volume events against a
 * made-up mount table. Callbacks are gathered while pump() or waitFor() lets time pass, so the
 * waits are part of what is tested: a watcher holds its callback back until things have been quiet
 * for a while. Each watcher is created with new and ended with Stop(), after which it deletes
 * itself; a QPointer holds it so that this can be seen.
 */
#include "explorer/shwatchers.h"
#include "tests/explorer/explorertest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The condition never becomes true, so waitFor runs for its full time.
void pump(int ms)
{
    waitFor([] { return false; }, ms);
}

class Watchers : public ShellEnvironmentTest {
protected:
    QString dir(const QString& rel) const { return homeDir() + QLatin1Char('/') + rel; }
};

// The folders come about 50 ms apart, and each one has to start the quiet time again. Since
// sinceLast restarts with every folder, delay is measured from the tenth. A wait counted from the
// first folder would end about 450 ms sooner and miss the lower bound.
TEST_F(Watchers, TenFoldersInARowGiveOneCallbackAfterTheQuietTime)
{
    QDir().mkpath(dir("watched"));
    int calls = 0;
    QElapsedTimer sinceLast;
    qint64 delay = -1;
    QPointer<TShDirWatcher> w = new TShDirWatcher({dir("watched")}, shell::FILE_NOTIFY_CHANGE_DIR_NAME, nullptr,
                                                  [&](TShDirWatcher*) {
                                                      ++calls;
                                                      delay = sinceLast.elapsed();
                                                  });
    // Gives the watching time to begin before the first change is made.
    pump(100);
    // Files alone are not asked for.
    writeAll(dir("watched/file.txt"), "x");
    for (int i = 0; i < 10; ++i) {
        QDir().mkdir(dir("watched/f%1").arg(i));
        sinceLast.start();
        pump(50);
    }
    ASSERT_TRUE(waitFor([&] { return calls > 0; }, 4000));
    EXPECT_GE(delay, 1400);
    EXPECT_LT(delay, 2500);
    // Long enough for a second callback to show itself if the burst had caused one.
    pump(1800);
    EXPECT_EQ(calls, 1);
    w->Stop();
}

TEST_F(Watchers, TheDirectoryWatcherKeepsOnlyExistingFoldersAndFollowsANewList)
{
    QDir().mkpath(dir("a"));
    QDir().mkpath(dir("b"));
    int calls = 0;
    QPointer<TShDirWatcher> w =
        new TShDirWatcher({dir("b"), dir("missing"), dir("a")}, shell::FILE_NOTIFY_CHANGE_DIR_NAME, nullptr,
                          [&](TShDirWatcher*) { ++calls; });
    // Folders() comes back sorted and with a closing slash, and the missing folder is dropped: b,
    // missing, a becomes a/, b/.
    EXPECT_EQ(w->Folders(), (QStringList{dir("a/"), dir("b/")}));
    w->SetFolders({dir("b")});
    EXPECT_EQ(w->Folders(), QStringList{dir("b/")});
    pump(100);
    // A folder renamed in b is seen; a folder made in a, no longer watched, is not.
    QDir().mkdir(dir("a/new"));
    pump(1700);
    EXPECT_EQ(calls, 0);
    QDir().mkdir(dir("b/old"));
    // The first callback is awaited before the rename; otherwise both changes could fall into one
    // quiet time and be reported together.
    ASSERT_TRUE(waitFor([&] { return calls == 1; }, 3000));
    ASSERT_TRUE(QDir().rename(dir("b/old"), dir("b/renamed")));
    ASSERT_TRUE(waitFor([&] { return calls == 2; }, 3000));
    w->SetFolders({});
    EXPECT_TRUE(w->Folders().isEmpty());
    w->Stop();
}

// A report names the watched folder, not the file that changed, and gives the path as it was
// passed in, without a closing slash.
TEST_F(Watchers, TheFilesWatcherReportsFilesMadeRenamedAndRemoved)
{
    QDir().mkpath(dir("list"));
    QStringList reports;
    QPointer<TShFilesWatcher> w = new TShFilesWatcher(
        dir("list"), shell::FILE_NOTIFY_CHANGE_FILE_NAME | shell::FILE_NOTIFY_CHANGE_DIR_NAME,
        [&](TShFilesWatcher*, const QString& folder) { reports << folder; });
    pump(100);
    // An ASSERT inside a step leaves only that lambda, not the test; the wait for a report after
    // it then fails as well.
    const std::function<void()> steps[] = {
        [&] { writeAll(dir("list/new.html"), "x"); },
        [&] { ASSERT_TRUE(QFile::rename(dir("list/new.html"), dir("list/renamed.html"))); },
        [&] { QFile::remove(dir("list/renamed.html")); },
    };
    for (const auto& step : steps) {
        const qsizetype before = reports.size();
        step();
        // Exactly one more report per step: before the rename there is 1, so it waits for 2.
        // Waiting here also keeps neighbouring steps from merging.
        ASSERT_TRUE(waitFor([&] { return reports.size() == before + 1; }, 3500));
        EXPECT_EQ(reports.back(), dir("list"));
    }
    // A folder that does not exist: nothing is watched any more.
    w->SetFolder(dir("gone"));
    EXPECT_EQ(w->GetFolder(), QString());
    pump(100);
    writeAll(dir("list/later.html"), "x");
    pump(2400);
    // The three reports come from the three steps; later.html added none.
    EXPECT_EQ(reports.size(), 3);
    w->Stop();
}

TEST_F(Watchers, AStoppedWatcherCallsNobody)
{
    QDir().mkpath(dir("s"));
    int calls = 0;
    QPointer<TShFilesWatcher> w = new TShFilesWatcher(dir("s"), shell::FILE_NOTIFY_CHANGE_FILE_NAME,
                                                      [&](TShFilesWatcher*, const QString&) { ++calls; });
    pump(100);
    writeAll(dir("s/x"), "x");
    // Shorter than the quiet time, so the callback is still pending when Stop() is called and has
    // to be discarded.
    pump(300);
    w->Stop();
    pump(2500);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(w.isNull());  // it freed itself
}

// A control that hands every volume event to its watcher, as a tree does.
class WatchedControl : public IShellControl {
public:
    explicit WatchedControl(TShDirWatcher* w) : watcher(w) {}
    void ShDeviceChanged(const TDeviceChangeData& data) override
    {
        // The event arrives by const reference, but the watcher takes ownership of what it is
        // given, so it gets a copy.
        watcher->DeviceChanged(std::make_unique<TDeviceChangeData>(data));
    }
    QPointer<TShDirWatcher> watcher;
};

TEST_F(Watchers, TwoVolumeEventsWithinASecondGiveOneCallback)
{
    QList<shell::MountEntry> table{{QStringLiteral("/"), QString()}};
    // The source returns the table as it stands at each call, so editing the table and then
    // calling MountsChanged() plays a mount or an unmount.
    shell::ScopedMountSource mounts([&] { return table; });
    std::vector<std::unique_ptr<TDeviceChangeData>> got;
    QElapsedTimer sinceLast;
    qint64 delay = -1;
    QPointer<TShDirWatcher> w = new TShDirWatcher(
        {}, shell::FILE_NOTIFY_CHANGE_DIR_NAME,
        [&](TShDirWatcher*, std::unique_ptr<TDeviceChangeData> d) {
            delay = sinceLast.elapsed();
            got.push_back(std::move(d));
        },
        nullptr);
    WatchedControl control(w);
    TShellCtrlList::Instance().Register(&control);
    table.push_back({QStringLiteral("/media/cd"), QStringLiteral("DATA DISC")});
    TShellCtrlList::Instance().MountsChanged();
    pump(400);
    table.push_back({QStringLiteral("/media/usb"), QStringLiteral("STICK")});
    TShellCtrlList::Instance().MountsChanged();
    // Started after the second event. A wait counted from the first would give a delay about 400
    // ms shorter, below the 900 checked later.
    sinceLast.start();
    ASSERT_TRUE(waitFor([&] { return !got.empty(); }, 3000));
    pump(1300);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_GE(delay, 900);
    // The later event replaced the one not yet delivered.
    EXPECT_EQ(got[0]->Caption, QStringLiteral("Stick (/media/usb)"));
    EXPECT_EQ(got[0]->EventType, DBT_DEVICEARRIVAL);
    EXPECT_EQ(got[0]->PIDL,
              shell::KindItem(shell::ItemKind::Computer).Combined(shell::MountItem(QStringLiteral("/media/usb"))));
    // A removal names no label.
    table.removeLast();
    TShellCtrlList::Instance().MountsChanged();
    ASSERT_TRUE(waitFor([&] { return got.size() == 2; }, 3000));
    // With an empty label, the space before the bracket remains.
    EXPECT_EQ(got[1]->Caption, QStringLiteral(" (/media/usb)"));
    EXPECT_EQ(got[1]->EventType, DBT_DEVICEREMOVECOMPLETE);
    // Unregistered before Stop(), since the control passes events on without checking that its
    // watcher still exists.
    TShellCtrlList::Instance().Unregister(&control);
    w->Stop();
}

} // namespace
