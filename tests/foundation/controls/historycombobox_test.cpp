/*
 * Checks the combo box that keeps a history of entered texts in a section of an ini file. Each
 * test sets the edit text, calls AddHistory and compares both the list and the raw bytes of the
 * file. Loading is a separate step, so a table case can prepare a file, load it, add texts and
 * then look at the result. The remaining tests cover section names, missing or unwritable files,
 * two histories sharing a file, and typing.
 */
#include "foundation/controls/historycombobox.h"
#include "foundation/inifile.h"
#include "tests/foundation/controls/casename.h"
#include "tests/foundation/controls/uitest.h"
#include "tests/support/testenv.h"

#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

class HistoryTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because iniPath() builds on its profile folder.
        TempFoldersTest::SetUp();
        // Called before and after each test so that shared ini state does not carry over from one
        // to the next.
        TMemIniFile::ForgetShared();
        combo = std::make_unique<THistoryComboBox>();
        combo->setObjectName(QStringLiteral("ComboSearch"));
        combo->SetSaveToIni(true);
        combo->SetSubKey(QStringLiteral("SearchHist"));
        combo->SetIniFileName(iniPath());
    }
    void TearDown() override
    {
        // The combo is destroyed before the shared ini state is dropped, so it cannot use that
        // state afterwards.
        combo.reset();
        TMemIniFile::ForgetShared();
    }
    QString iniPath() const { return profileDir() + QStringLiteral("/Misc.ini"); }
    QStringList items() const
    {
        QStringList l;
        for (int i = 0; i < combo->count(); ++i)
            l << combo->itemText(i);
        return l;
    }
    void add(const QString& text)
    {
        combo->setEditText(text);
        // Blank texts pass here too: AddHistory returns true when there is nothing to add and
        // false when saving fails. A failed ASSERT leaves only this helper, and the calling test
        // runs on.
        ASSERT_TRUE(combo->AddHistory());
    }

    std::unique_ptr<THistoryComboBox> combo;
};

// ------------------------------------------------------------ the table

struct HistoryCase {
    const char* name;
    // Raw bytes rather than a QString, so a case can hold text that is not UTF-8.
    const char* before;              // the file before loading; nullptr: no file
    int historyCount;
    std::vector<const char*> adds;   // texts used one after the other
    std::vector<const char*> items;  // the list afterwards
    const char* after;               // the file afterwards; nullptr: no file
};
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

// Joins the plain fixture with a parameter, so the table and the TEST_F tests share the same
// set-up.
class HistoryTable : public HistoryTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryTable, WritesTheSectionAtOnce)
{
    const HistoryCase& c = GetParam();
    if (c.before)
        writeAll(iniPath(), QByteArray(c.before));
    // Must precede the load, which uses the count as its limit.
    combo->SetHistoryCount(c.historyCount);
    combo->LoadHistory();
    for (const char* t : c.adds)
        add(QString::fromUtf8(t));
    QStringList expected;
    for (const char* t : c.items)
        expected << QString::fromUtf8(t);
    EXPECT_EQ(items(), expected);
    if (c.after) {
        // A byte comparison, so section order, blank lines, numbering and encoding all count.
        EXPECT_EQ(readAll(iniPath()).toStdString(), std::string(c.after));
    } else {
        EXPECT_FALSE(QFileInfo::exists(iniPath())) << "nothing may be written";
    }
}

// With a count of 3 and five stored entries, loading takes four, e0 to e3, and leaves the file
// alone. Adding "n" puts it on top and cuts the list to n, e0, e1, which is then saved. A gap in
// the numbers does not end loading: His0 and His2 both arrive, and the next save numbers them
// without the gap.
INSTANTIATE_TEST_SUITE_P(Table, HistoryTable, ::testing::Values(
    HistoryCase{"first_entry", nullptr, 10, {"foo"}, {"foo"},
                "[SearchHist]\nHis0=foo\n"},
    HistoryCase{"newest_first", nullptr, 10, {"a", "b", "c"}, {"c", "b", "a"},
                "[SearchHist]\nHis0=c\nHis1=b\nHis2=a\n"},
    HistoryCase{"empty_and_blank_add_nothing", nullptr, 10, {"", "   ", "\t "}, {}, nullptr},
    HistoryCase{"blanks_are_kept_and_compared_exactly", nullptr, 10, {"foo", " foo "}, {" foo ", "foo"},
                "[SearchHist]\nHis0= foo \nHis1=foo\n"},
    HistoryCase{"letter_case_counts", nullptr, 10, {"Abc", "abc"}, {"abc", "Abc"},
                "[SearchHist]\nHis0=abc\nHis1=Abc\n"},
    HistoryCase{"repeat_moves_to_top", nullptr, 10, {"a", "b", "c", "a"}, {"a", "c", "b"},
                "[SearchHist]\nHis0=a\nHis1=c\nHis2=b\n"},
    HistoryCase{"eleventh_drops_the_oldest", nullptr, 10,
                {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11"},
                {"t11", "t10", "t9", "t8", "t7", "t6", "t5", "t4", "t3", "t2"},
                "[SearchHist]\nHis0=t11\nHis1=t10\nHis2=t9\nHis3=t8\nHis4=t7\nHis5=t6\nHis6=t5\nHis7=t4\n"
                "His8=t3\nHis9=t2\n"},
    HistoryCase{"other_sections_stay", "[Recent]\nFile0=/tmp/a.html\n\n[SearchHist]\nHis0=old\n", 10, {"new"},
                {"new", "old"}, "[Recent]\nFile0=/tmp/a.html\n\n[SearchHist]\nHis0=new\nHis1=old\n"},
    HistoryCase{"gaps_load_in_order_and_save_renumbered", "[SearchHist]\nHis0=a\nHis2=c\n", 10, {"d"},
                {"d", "a", "c"}, "[SearchHist]\nHis0=d\nHis1=a\nHis2=c\n"},
    HistoryCase{"long_section_loads_count_plus_one_and_saves_count",
                "[SearchHist]\nHis0=e0\nHis1=e1\nHis2=e2\nHis3=e3\nHis4=e4\n", 3, {},
                {"e0", "e1", "e2", "e3"}, "[SearchHist]\nHis0=e0\nHis1=e1\nHis2=e2\nHis3=e3\nHis4=e4\n"},
    HistoryCase{"long_section_cut_on_the_next_add",
                "[SearchHist]\nHis0=e0\nHis1=e1\nHis2=e2\nHis3=e3\nHis4=e4\n", 3, {"n"},
                {"n", "e0", "e1"}, "[SearchHist]\nHis0=n\nHis1=e0\nHis2=e1\n"},
    HistoryCase{"equals_signs_and_japanese_survive", nullptr, 10, {"a=b", "表示=ソ\\"},
                {"表示=ソ\\", "a=b"}, "[SearchHist]\nHis0=表示=ソ\\\nHis1=a=b\n"},
    HistoryCase{"cp932_file_reads", "[SearchHist]\nHis0=\x95\x5C\n", 10, {}, {"表"}, "[SearchHist]\nHis0=\x95\x5C\n"}),
    casename::ByName());

// -------------------------------------------------------------- the rest

TEST_F(HistoryTest, SectionDefaultsToTheObjectName)
{
    // An empty key falls back to the object name given in SetUp, here ComboSearch.
    combo->SetSubKey(QString());
    add(QStringLiteral("x"));
    EXPECT_EQ(readAll(iniPath()).toStdString(), "[ComboSearch]\nHis0=x\n");
}

TEST_F(HistoryTest, NoFileNameLeavesTheItemsAlone)
{
    combo->SetIniFileName(QString());
    combo->addItem(QStringLiteral("kept"));
    // Without a file name, loading returns with the items untouched; with a name whose file is
    // missing, it empties the list, as the next test shows.
    combo->LoadHistory();
    EXPECT_EQ(items(), QStringList{QStringLiteral("kept")});
}

TEST_F(HistoryTest, MissingFileLoadsEmpty)
{
    combo->addItem(QStringLiteral("stale"));
    combo->LoadHistory();
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(HistoryTest, UnwritableFileIsReportedAndTheListKeepsItsChange)
{
    // A regular file stands where the path needs a folder, so the save fails whatever permissions
    // the user running the test has.
    writeAll(profileDir() + QStringLiteral("/plain"), "x");
    combo->SetIniFileName(profileDir() + QStringLiteral("/plain/Misc.ini"));
    combo->setEditText(QStringLiteral("abc"));
    // The text enters the list before the save, so a false result does not mean that the list is
    // unchanged.
    EXPECT_FALSE(combo->AddHistory());
    EXPECT_EQ(items(), QStringList{QStringLiteral("abc")});
}

TEST_F(HistoryTest, TwoHistoriesInOneFileKeepEachOther)
{
    THistoryComboBox replace;
    replace.SetSaveToIni(true);
    replace.SetSubKey(QStringLiteral("ReplaceHist"));
    replace.SetIniFileName(iniPath());
    add(QStringLiteral("find"));
    replace.setEditText(QStringLiteral("with"));
    ASSERT_TRUE(replace.AddHistory());
    // The second save of SearchHist moves it behind ReplaceHist, and must carry over the section
    // that the other combo wrote in between.
    add(QStringLiteral("again"));
    // A save writes its section anew, at the end of the file.
    EXPECT_EQ(readAll(iniPath()).toStdString(),
              "[ReplaceHist]\nHis0=with\n\n[SearchHist]\nHis0=again\nHis1=find\n");
}

TEST_F(HistoryTest, RegistryFormStoresNothing)
{
    combo->SetSaveToIni(false);
    combo->SetRegistryKey(QStringLiteral("Software\\Maker"));
    // The setter adds the closing backslash that the given key lacks.
    EXPECT_EQ(combo->RegistryKey(), QStringLiteral("Software\\Maker\\"));
    // With saving to the ini file off, AddHistory still reports success, yet no file appears.
    add(QStringLiteral("x"));
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
}

TEST_F(HistoryTest, EnterInTheEditInsertsNothingByItself)
{
    combo->show();
    ASSERT_TRUE(uitest::waitForExposed(combo.get()));
    // The line edit gets the focus and the events directly, as the typing goes to it and not to
    // the combo.
    combo->lineEdit()->setFocus();
    uitest::keyClicks(combo->lineEdit(), QStringLiteral("Abc"));
    // Return alone must leave the list empty; a text enters it only through AddHistory.
    uitest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Abc"));
    // Stores "Abc" so that completion has a candidate differing from the typed "a" only in case.
    ASSERT_TRUE(combo->AddHistory());
    combo->setEditText(QString());
    // Completion keeps the case of what is typed.
    uitest::keyClicks(combo->lineEdit(), QStringLiteral("a"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("a"));
}

} // namespace
