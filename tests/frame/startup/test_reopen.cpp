/*
 * Feeds the text that QuitStateText makes from the open documents straight into DocumentsToReopen
 * and checks the list that comes back, with no window or ini file in between. The boot action must
 * be the same on both sides.
 */
#include "frame/startup/reopen.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ReopenCase {
    const char* name;
    // -1 reopens the documents of the last run, a positive number takes that many recent files,
    // and 0 reopens nothing.
    int bootAction;
    QStringList openAtExit;  // Document path list when the program ended
    QStringList recent;
    QStringList reopened;
};

void PrintTo(const ReopenCase& c, std::ostream* os) { *os << c.name; }

class ReopenTest : public ::testing::TestWithParam<ReopenCase> {};

// What one run writes at exit, the next start reopens.
TEST_P(ReopenTest, NextStartReopensByTheOption)
{
    const ReopenCase& c = GetParam();
    const QString quitState = startup::QuitStateText(c.bootAction, c.openAtExit);
    // Only -1 stores anything at exit.
    if (c.bootAction != -1) {
        EXPECT_TRUE(quitState.isEmpty());
    }
    EXPECT_EQ(startup::DocumentsToReopen(c.bootAction, quitState, c.recent), c.reopened);
}

// A count is capped by the list: 2 of three recent files gives two, 5 of one gives one. Blanks,
// commas and quotes must survive the joining into one text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReopenTest,
    ::testing::Values(
        ReopenCase{"last_documents_without_the_untitled", -1,
                   {"/d/a.html", "(無題)", "/d/b.txt"}, {"/r/x.html"}, {"/d/a.html", "/d/b.txt"}},
        ReopenCase{"names_with_blanks_commas_and_quotes_survive", -1,
                   {"/d/my page.html", "/d/a,b.html", "/d/say \"hi\".txt"}, {},
                   {"/d/my page.html", "/d/a,b.html", "/d/say \"hi\".txt"}},
        ReopenCase{"only_untitled_reopens_nothing", -1, {"(無題)"}, {"/r/x.html"}, {}},
        ReopenCase{"first_n_recent_files", 2, {"/d/a.html"}, {"/r/1", "/r/2", "/r/3"}, {"/r/1", "/r/2"}},
        ReopenCase{"more_asked_than_recent", 5, {}, {"/r/1"}, {"/r/1"}},
        ReopenCase{"nothing_by_default", 0, {"/d/a.html"}, {"/r/1"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored path is ignored when the option asks for recent files, even if there are none. In
// turn, -1 with no stored text does not fall back to the recent files.
TEST(Reopen, QuitStateFromAnotherSettingIsIgnoredUnlessTheOptionReopens)
{
    EXPECT_EQ(startup::DocumentsToReopen(3, QStringLiteral("/d/a.html"), {}), QStringList());
    EXPECT_EQ(startup::DocumentsToReopen(-1, QString(), {"/r/1"}), QStringList());
}

} // namespace
