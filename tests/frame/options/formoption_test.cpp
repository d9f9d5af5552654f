/*
 * Drives the options dialog and the date-format dialog it opens through their own widgets, on top
 * of a real main window. A setting is followed through three places: the control, the global
 * LumoOption record, and the main settings file parsed afresh from disk. OK must reach both record
 * and file, the no-save button only the record, and the ways of cancelling neither. Tests that
 * compare file bytes press OK once beforehand, so the file already has the form the dialog writes.
 * Modal dialogs are inspected from a zero timer queued before the click or command that opens
 * them.
 */
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/options/formoption.h"
#include "frame/options/formsetdateformat.h"
#include "foundation/controls/ellipsisedit.h"
#include "foundation/controls/simplespeedbutton.h"
#include "foundation/controls/cpcconfigtreeview.h"
#include "foundation/controls/dialedit.h"
#include "foundation/inigt.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <string_view>

namespace {

class FormOptionTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }

    QString iniPath() const { return window->Ini().FileName(); }
    QByteArray iniBytes() const
    {
        // A file that cannot be opened reads as an empty array, just like an empty file.
        // OkWithoutChangesLeavesTheFileAsItWas therefore asserts that the bytes are not empty
        // before comparing them.
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The options as the main settings file holds them now.
    TLumoOption fromFile() const
    {
        // A second reader on the same path, so the values come from what is on disk and not from
        // what the window's own ini object holds in memory.
        TIniGT ini;
        ini.SetDefaultDir(ddNone);
        ini.SetFence(fnDoubleQuote);
        ini.SetFileName(iniPath());
        TLumoOption o;
        LoadOptions(o, ini);
        return o;
    }
    std::unique_ptr<TFormOption> open()
    {
        // The dialog is built on the window, so it has to go first. The returned pointer is a
        // local or a temporary in the test body, which ends before the fixture tears the window
        // down.
        auto d = std::make_unique<TFormOption>(*window);
        d->show();
        return d;
    }
    static void click(TFormOption& d, const char* button)
    {
        // The string is the button's object name, not its caption. The pointer is used directly,
        // so the name must exist in the dialog.
        d.findChild<QPushButton*>(QLatin1String(button))->click();
    }
    static const TLumoOptionField& field(const char* key)
    {
        for (const TLumoOptionField& f : LumoOptionFields())
            if (f.key == QLatin1String(key))
                return f;
        // An unknown key throws, and the test framework reports the exception as a failure with
        // the key as its text.
        throw std::logic_error(key);
    }
};

TEST_F(FormOptionTest, EveryStoredOptionHasAControl)
{
    // Collects the bound keys and catches a key bound twice on the way. A row whose key is null
    // stores no option of its own and is passed over.
    QSet<QString> keys;
    for (const TOptionBinding& row : OptionBindings())
        if (row.key) {
            EXPECT_FALSE(keys.contains(QLatin1String(row.key))) << row.key << " bound twice";
            keys.insert(QLatin1String(row.key));
        }
    // The reverse direction: starting from the stored fields finds an option that no row of the
    // binding table mentions, which a walk over the rows could not show.
    for (const TLumoOptionField& f : LumoOptionFields()) {
        // The browsers are edited through the one set of browser controls.
        if (f.key.startsWith(QLatin1String("Browser")))
            continue;
        EXPECT_TRUE(keys.contains(f.key)) << f.key.toStdString() << " has no control";
    }
}

// Each control set to a value other than the one shown, OK, and the main
// settings file holds that value under the control's option.
TEST_F(FormOptionTest, EachControlSetsItsOptionInTheSettingsFile)
{
    auto d = open();
    // Pairs of option key and expected value, gathered while the controls are changed and compared
    // in one go after OK. Comparing at the end also shows that a later control did not disturb an
    // earlier option.
    QList<std::pair<const char*, TLumoOptionField::Value>> expected;
    for (const TOptionBinding& row : OptionBindings()) {
        // Any design but plain tabs puts the tabs on top: that pair is in
        // SteeringControlsEnableTheirDependents.
        if (!row.key || row.key == std::string_view("TabDesign"))
            continue;
        // A row may stand for several widgets, with their object names joined by '|'. For radio
        // buttons the items string is split the same way, so values[i] is the number that button
        // names[i] stores.
        const QStringList names = QString::fromUtf8(row.name).split(u'|');
        // LumoOption keeps its old values until OK is pressed, so this is what the dialog showed
        // when it opened, whatever has been clicked since.
        const TLumoOptionField::Value shown = field(row.key).get(LumoOption);
        TLumoOptionField::Value want;
        switch (row.kind) {
        case TOptionControl::Check: {
            auto* c = d->findChild<QCheckBox*>(names[0]);
            ASSERT_NE(c, nullptr) << row.name;
            // click() does nothing on a disabled button, and a steering control may have greyed
            // this one, so it is enabled first.
            c->setEnabled(true);
            c->click();
            want = !std::get<bool>(shown);
            break;
        }
        case TOptionControl::Radio: {
            const QStringList values = QString::fromUtf8(row.items).split(u'|');
            // Finds the checked button and moves to the one after it, wrapping at the end: with
            // three buttons and the last one checked, (2 + 1) % 3 gives button 0. If none is
            // checked, at stays 0 and button 1 is clicked.
            int at = 0;
            for (int i = 0; i < names.size(); ++i)
                if (d->findChild<QRadioButton*>(names[i])->isChecked())
                    at = i;
            const int next = (at + 1) % int(names.size());
            d->findChild<QRadioButton*>(names[next])->click();
            const int v = values[next].toInt();
            // Variants that hold different types compare unequal, so the expected value has to
            // take the type of the field. For a bool field the value 1 becomes true; for a number
            // field it stays 1.
            want = std::holds_alternative<bool>(shown) ? TLumoOptionField::Value(v != 0) : TLumoOptionField::Value(v);
            break;
        }
        // This option is spread over a group of controls: the radio button at names[1] chooses the
        // mode and the dial at names[3] supplies the number. With that button chosen, the dial's 5
        // is itself the stored value.
        case TOptionControl::BootAction:
            d->findChild<QRadioButton*>(names[1])->click();
            d->findChild<TDialEdit*>(names[3])->SetValue(5);
            want = 5;
            break;
        case TOptionControl::Combo: {
            auto* c = d->findChild<QComboBox*>(names[0]);
            c->setEnabled(true);
            // The option stores the index of the item. The step wraps, so the last item leads to
            // item 0, and a list with nothing chosen (-1) also leads to item 0.
            const int next = (c->currentIndex() + 1) % c->count();
            c->setCurrentIndex(next);
            want = next;
            break;
        }
        case TOptionControl::EditCombo:
            // The key is part of the text, so two swapped bindings would show up as a mismatch.
            // The Japanese character checks that text outside ASCII survives the trip through the
            // file.
            d->findChild<QComboBox*>(names[0])->setEditText(QStringLiteral("値 ") + QLatin1String(row.key));
            want = QStringLiteral("値 ") + QLatin1String(row.key);
            break;
        case TOptionControl::Edit:
        case TOptionControl::Path:
            d->findChild<QLineEdit*>(names[0])->setText(QStringLiteral("/路/") + QLatin1String(row.key));
            want = QStringLiteral("/路/") + QLatin1String(row.key);
            break;
        case TOptionControl::Dial: {
            auto* dial = d->findChild<TDialEdit*>(names[0]);
            // Stays within the row's range: a dial from 1 to 10 goes from 4 to 5, but from 10 back
            // to 1, since 11 would be out of range.
            const int v = dial->IntValue() == row.max ? row.min : dial->IntValue() + 1;
            dial->SetValue(v);
            want = v;
            break;
        }
        case TOptionControl::TreeBox: {
            // For a tree row the name is the path of a node in the tree view, not an object name.
            // The node is first checked against the option it shows, then toggled, so both loading
            // and storing are covered.
            TCPCTreeNode* n = d->TreeViewTag->FindNodeByPath(names[0]);
            ASSERT_NE(n, nullptr) << row.name;
            EXPECT_EQ(n->Checked(), std::get<bool>(shown)) << row.name;
            d->TreeViewTag->ToggleNode(n);
            want = !std::get<bool>(shown);
            break;
        }
        case TOptionControl::TreeGroup:
            // This continue belongs to the for loop, not to the switch: it skips the append below,
            // so nothing is expected of a group row.
            continue;
        }
        expected.append({ row.key, want });
    }
    // Browser B through the browser controls.
    d->ListBrowser->setCurrentRow(1);
    d->findChild<QLineEdit*>(QStringLiteral("EditBrowseName"))->setText(QStringLiteral("ブラウズ"));
    d->findChild<QComboBox*>(QStringLiteral("ComboBrowseDDE"))->setCurrentIndex(2);
    d->findChild<QCheckBox*>(QStringLiteral("CheckListBrowseConv3"))->click();
    EXPECT_EQ(d->ListBrowser->item(1)->text(), QStringLiteral("B: ブラウズ"));
    // Moving to browser A must show A's empty name. If the edits belonged to the controls and not
    // to the browser, B's name would still stand here.
    d->ListBrowser->setCurrentRow(0);
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("EditBrowseName"))->text(), QString());
    expected.append({ "BrowserName2", QStringLiteral("ブラウズ") });
    expected.append({ "BrowserDDE2", 2 });
    expected.append({ "BrowserConv2-3", true });

    click(*d, "ButtonOk");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The file is parsed once after OK, and each expected value is then looked up both there and
    // in LumoOption, as OK has to save and apply.
    const TLumoOption stored = fromFile();
    for (const auto& [key, want] : expected) {
        EXPECT_TRUE(field(key).get(stored) == want) << key;
        EXPECT_TRUE(field(key).get(LumoOption) == want) << key;
    }
}

TEST_F(FormOptionTest, OkWithoutChangesLeavesTheFileAsItWas)
{
    // The dialog is a temporary that lives to the end of this statement, so it is destroyed before
    // the file is read. This first OK writes the file; the second one must reproduce it byte for
    // byte.
    click(*open(), "ButtonOk");
    const QByteArray before = iniBytes();
    ASSERT_FALSE(before.isEmpty());
    const TLumoOption options = LumoOption;
    click(*open(), "ButtonOk");
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(LumoOption, options);
}

TEST_F(FormOptionTest, ApplyWithoutSavingChangesTheWindowButNotTheFile)
{
    click(*open(), "ButtonOk");
    const QByteArray before = iniBytes();
    auto d = open();
    d->findChild<QLineEdit*>(QStringLiteral("EditExtToolName1"))->setText(QStringLiteral("整形"));
    d->findChild<QComboBox*>(QStringLiteral("ComboTabPos"))->setCurrentIndex(1);
    click(*d, "ButtonNosave");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(iniBytes(), before);
    // The name is in the running options while the file still has the empty one.
    EXPECT_EQ(LumoOption.ExtToolName[1], QStringLiteral("整形"));
    EXPECT_EQ(fromFile().ExtToolName[1], QString());
    // Applying also reaches the window itself. Tool slot 1 belongs to the command ending in A,
    // whose caption is the tool's name followed by the access key, and position index 1 puts the
    // tabs at the bottom.
    QAction* tool = TCommandCatalogue::Of(window.get())->Action(QStringLiteral("ActToolOpenA"));
    EXPECT_EQ(tool->text(), QStringLiteral("整形(&A)"));
    EXPECT_EQ(window->findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabPosition(), QTabWidget::South);
}

TEST_F(FormOptionTest, CancelEscapeAndCloseChangeNothing)
{
    click(*open(), "ButtonOk");
    const QByteArray before = iniBytes();
    const TLumoOption options = LumoOption;
    // Three ways out in turn: the Cancel button, the Escape key and closing the window. Each
    // starts from a new dialog with a changed check box and text, so there is something to
    // discard.
    for (int way = 0; way < 3; ++way) {
        auto d = open();
        d->findChild<QCheckBox*>(QStringLiteral("CheckLoadCv"))->click();
        d->findChild<QLineEdit*>(QStringLiteral("EditExtToolName2"))->setText(QStringLiteral("x"));
        if (way == 0) {
            click(*d, "ButtonCancel");
        } else if (way == 1) {
            // Sent straight to the dialog, so the outcome does not depend on which widget has the
            // focus.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d.get(), &esc);
        } else {
            d->close();
        }
        EXPECT_EQ(d->result(), QDialog::Rejected) << way;
        EXPECT_EQ(LumoOption, options) << way;
        EXPECT_EQ(iniBytes(), before) << way;
    }
}

TEST_F(FormOptionTest, ASaveThatFailsAppliesNothingAndSaysSo)
{
    const TLumoOption options = LumoOption;
    // A file stands where the folder of the settings file would be.
    const QString blocker = QDir(GetProfileFolder()).filePath(QStringLiteral("blocker"));
    QFile b(blocker);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();
    // No folder can be made where a plain file already stands, so writing this path fails whatever
    // rights the test runs with.
    window->Ini().SetFileName(blocker + QStringLiteral("/Vandrel.ini"));
    auto d = open();
    d->findChild<QLineEdit*>(QStringLiteral("EditExtToolName1"))->setText(QStringLiteral("整形"));
    click(*d, "ButtonOk");
    // The dialog is still open after the failed save, the record is untouched, and the user has
    // been told exactly once.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(LumoOption, options);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("書き込めません"))) << messages[0].toStdString();
}

TEST_F(FormOptionTest, SteeringControlsEnableTheirDependents)
{
    auto d = open();
    auto* steer = d->findChild<QCheckBox*>(QStringLiteral("CheckOpenApp"));
    // The first value may already be the shown one, in which case setChecked signals nothing and
    // the state set up on opening is what gets checked. The last value shows that the dependents
    // come back after being disabled.
    for (bool on : { true, false, true }) {
        steer->setChecked(on);
        for (const char* name : { "EditOpenApp", "CheckOpenAppChk" })
            EXPECT_EQ(d->findChild<QWidget*>(QLatin1String(name))->isEnabled(), on) << name;
    }
    auto* design = d->findChild<QComboBox*>(QStringLiteral("ComboTabDesign"));
    auto* pos = d->findChild<QComboBox*>(QStringLiteral("ComboTabPos"));
    auto* wrap = d->findChild<QCheckBox*>(QStringLiteral("CheckTabWrap"));
    // The two boxes limit each other. With design 0 and position 2, wrapping is checked and
    // greyed; design 1 then sends the position back to 0, greys it and releases the wrap box.
    design->setCurrentIndex(0);
    pos->setCurrentIndex(2);
    EXPECT_TRUE(wrap->isChecked());
    EXPECT_FALSE(wrap->isEnabled());
    design->setCurrentIndex(1);
    EXPECT_EQ(pos->currentIndex(), 0);
    EXPECT_FALSE(pos->isEnabled());
    EXPECT_TRUE(wrap->isEnabled());
    // Enabling the box by hand gets past the greying and shows that the rule also holds on a
    // change: choosing 1 falls back to 0 while design 1 is set.
    pos->setEnabled(true);
    pos->setCurrentIndex(1);
    EXPECT_EQ(pos->currentIndex(), 0) << "buttons stay on top";
    auto* name = d->findChild<QComboBox*>(QStringLiteral("ComboBoxTagName"));
    auto* value = d->findChild<QComboBox*>(QStringLiteral("ComboBoxTagValue"));
    // The sample label puts the three choices together: 2 for the name gives "Tagname", 1 for the
    // option gives "option" and 0 for the value gives "VALUE". They are stored as TagCase { 0, 2,
    // 1, 0 }, that is name, option and value from index 1 on.
    name->setCurrentIndex(2);
    value->setCurrentIndex(0);
    d->findChild<QComboBox*>(QStringLiteral("ComboBoxTagOption"))->setCurrentIndex(1);
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("PanelTagCase"))->text(), QStringLiteral("<Tagname option=\"VALUE\">"));
    click(*d, "ButtonOk");
    EXPECT_EQ(fromFile().TabDesign, 1);
    EXPECT_EQ(fromFile().TabPos, 0);
    EXPECT_EQ(fromFile().TagCase, (std::array<int, 4> { 0, 2, 1, 0 }));
}

TEST_F(FormOptionTest, TheToolsCommandOpensTheDialog)
{
    bool seen = false;
    // trigger() blocks in the dialog's own event loop, so the check has to be queued beforehand.
    // The timer fires inside that loop, and reject() ends it and lets trigger() return. The flag
    // shows that the dialog really appeared.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFormOption*>(QApplication::activeModalWidget());
        seen = d != nullptr;
        if (d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("動作環境 オプション"));
            d->reject();
        }
    });
    TCommandCatalogue::Of(window.get())->Action(QStringLiteral("ActToolOption"))->trigger();
    EXPECT_TRUE(seen);
}

// The "…" of a date combo opens the date-format dialog on that combo's text
// with the first combo's formats; specifiers are appended by a double-click
// or Space, headings add nothing, the preview follows, and only OK writes back.
TEST_F(FormOptionTest, TheDateFormatDialogBuildsTheFormatOfItsCombo)
{
    auto d = open();
    auto* first = d->findChild<QComboBox*>(QStringLiteral("ComboDate1"));
    auto* second = d->findChild<QComboBox*>(QStringLiteral("ComboDate2"));
    second->setEditText(QStringLiteral("mm/dd"));
    // Gives the list row of a specifier, or -1 if there is none. Headings carry a null specifier
    // and are skipped, but they still count as rows, so the result can be used directly with the
    // list widget.
    auto rowOf = [](const char* specifier) {
        const QList<TDateFormatLine>& lines = DateFormatLines();
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].specifier && QByteArray(lines[i].specifier) == specifier)
                return i;
        return -1;
    };
    // The cancelled pass has to come first: it leaves "mm/dd" in the combo, which the second pass
    // expects to find on opening. After a confirmed pass the text would be "yyyymm".
    for (bool confirm : { false, true }) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<TFormSetDateFormat*>(QApplication::activeModalWidget());
            seen = f != nullptr;
            if (!f)
                return;
            EXPECT_EQ(f->windowTitle(), QStringLiteral("日付形式の設定"));
            ASSERT_EQ(f->ComboFormat->count(), first->count());
            for (int i = 0; i < first->count(); ++i)
                EXPECT_EQ(f->ComboFormat->itemText(i), first->itemText(i));
            EXPECT_EQ(f->ComboFormat->currentText(), QStringLiteral("mm/dd")) << "nothing is selected: nothing appended";
            // Emptied so that the text read below consists only of what the list appended.
            f->ComboFormat->setEditText(QString());
            QListWidget* list = f->ListFormat;
            // The item's rectangle is measured in the viewport, so the row is scrolled into view
            // before its centre is used as a click position.
            list->scrollToItem(list->item(rowOf("yyyy")));
            const QRect year = list->visualItemRect(list->item(rowOf("yyyy")));
            // The full sequence of a real double-click, sent to the viewport because that is where
            // an item view receives its mouse events. The text must be a single "yyyy" afterwards,
            // so the plain click at the start may add nothing.
            for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                       QEvent::MouseButtonRelease }) {
                const QPointF at = year.center();
                // On a release the left button is the one that changed but is no longer held down,
                // so the set of held buttons is empty.
                const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
                QApplication::sendEvent(list->viewport(), &e);
            }
            EXPECT_EQ(f->ComboFormat->currentText(), QStringLiteral("yyyy"));
            EXPECT_EQ(f->PanelPreview->text(), QString::number(QDate::currentDate().year()));
            list->setCurrentRow(0);  // a heading
            QTest::keyClick(list, Qt::Key_Space);
            list->setCurrentRow(rowOf("mm"));
            QTest::keyClick(list, Qt::Key_Space);
            EXPECT_EQ(f->ComboFormat->currentText(), QStringLiteral("yyyymm"));
            // Either button closes the modal dialog, which lets the click on the reference button
            // below return.
            f->findChild<QPushButton*>(confirm ? QStringLiteral("ButtonOK") : QStringLiteral("ButtonCancel"))->click();
        });
        d->findChild<QToolButton*>(QStringLiteral("SpeedButtonDateRef2"))->click();
        EXPECT_TRUE(seen);
        EXPECT_EQ(second->currentText(), confirm ? QStringLiteral("yyyymm") : QStringLiteral("mm/dd")) << confirm;
    }
    EXPECT_EQ(DateFormatLines().size(), 46);
    click(*d, "ButtonOk");
    // The number runs through all the names: SpeedButtonDateRef2 edits ComboDate2, which is stored
    // in DateFormat[2].
    EXPECT_EQ(fromFile().DateFormat[2], QStringLiteral("yyyymm"));
}

// What one preset is expected to leave in the controls: dde and icon are combo indexes, encode is
// conversion box 1 and fileUrl is conversion box 2.
struct PresetCase {
    const char* caption;
    const char* name;
    int dde, icon;
    bool encode, fileUrl;
};

// Each preset of "簡単設定(&E)" fills browser C's controls and working copy;
// the blank conversion is always switched off.
TEST_F(FormOptionTest, BrowserPresetsFillTheChosenBrowser)
{
    const PresetCase cases[] = {
        { "Internet Explorer(&I)", "Internet Explorer", 1, 3, false, false },
        { "Mozilla Firefox(&F)", "Mozilla Firefox", 2, 4, false, false },
        { "Opera(&O)", "Opera", 1, 5, true, true },
        { "Safari(&S)", "Safari", 0, 7, true, true },
        { "Seamonkey(&M)", "Seamonkey", 3, 8, true, true },
        { "Mozilla Suite(&U)", "Mozilla Suite", 2, 9, false, true },
        { "Netscape Navigator 4(&N)", "Netscape Navigator 4", 1, 14, false, true },
        { "Netscape 6(&6)", "Netscape 6", 3, 11, false, true },
        { "Netscape 7(&7)", "Netscape 7", 0, 12, true, true },
    };
    auto d = open();
    QMenu* menu = d->findChild<QPushButton*>(QStringLiteral("ButtonBrowseQuick"))->menu();
    ASSERT_NE(menu, nullptr);
    QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 10);
    EXPECT_TRUE(items[5]->isSeparator()) << "between Seamonkey and Mozilla Suite";
    // The menu holds nine presets and a separator at index 5. With the separator taken out,
    // items[i] and cases[i] speak of the same preset.
    items.removeAt(5);
    d->ListBrowser->setCurrentRow(2);
    auto conv = [&](int m) { return d->findChild<QCheckBox*>(QStringLiteral("CheckListBrowseConv%1").arg(m)); };
    for (int i = 0; i < 9; ++i) {
        const PresetCase& c = cases[i];
        // Switched on before each preset, so that finding it off afterwards is the preset's doing
        // and not a state left by the previous round.
        conv(3)->setChecked(true);
        EXPECT_EQ(items[i]->text(), QString::fromUtf8(c.caption));
        items[i]->trigger();
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("EditBrowseName"))->text(), QString::fromUtf8(c.name));
        EXPECT_FALSE(d->findChild<QLineEdit*>(QStringLiteral("EditBrowsePath"))->text().isEmpty()) << c.name;
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("ComboBrowseDDE"))->currentIndex(), c.dde) << c.name;
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("ComboBrowseIcon"))->currentIndex(), c.icon) << c.name;
        EXPECT_EQ(conv(1)->isChecked(), c.encode) << c.name;
        EXPECT_EQ(conv(2)->isChecked(), c.fileUrl) << c.name;
        EXPECT_FALSE(conv(3)->isChecked()) << c.name;
        EXPECT_EQ(d->ListBrowser->item(2)->text(), QStringLiteral("C: ") + QString::fromUtf8(c.name));
    }
    // Every icon choice shows an image of its own.
    auto* icons = d->findChild<QComboBox*>(QStringLiteral("ComboBrowseIcon"));
    ASSERT_EQ(icons->count(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(icons->itemIcon(i).isNull()) << i;
    // The valid choices are 0 to 14; the first number past them has no image and gives -1.
    EXPECT_EQ(BrowserIconImage(15), -1);
    // The loop ended on the last preset, so Opera is chosen once more to give the stored values
    // below.
    items[2]->trigger();  // Opera
    EXPECT_FALSE(d->ListBrowser->item(2)->icon().isNull());
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("EditBrowseOption"))->text(), QStringLiteral("-url \"%1\""));
    d->ListBrowser->setCurrentRow(0);
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("EditBrowseName"))->text(), QString()) << "browser A untouched";
    click(*d, "ButtonOk");
    const TLumoOption stored = fromFile();
    EXPECT_EQ(stored.BrowserName[3], QStringLiteral("Opera"));
    EXPECT_EQ(stored.BrowserDDE[3], 1);
    EXPECT_EQ(stored.BrowserIcon[3], 5);
    // Element 0 belongs to no conversion box and stays false; boxes 1 to 3 use their own number as
    // index, so Opera's true, true and the cleared blank conversion follow it.
    EXPECT_EQ(stored.BrowserConv[3], (std::array<bool, 4> { false, true, true, false }));
    EXPECT_EQ(stored.BrowserName[1], QString());
    QAction* browse = TCommandCatalogue::Of(window.get())->Action(QStringLiteral("ActToolBrowseC"));
    EXPECT_EQ(browse->text(), QStringLiteral("Opera(&C)"));
}

// The template box's "…" opens the main window's text dialog in the
// profile's template folder (made when missing) on the template files.
TEST_F(FormOptionTest, TheTemplateBoxChoosesFromTheTemplateFolder)
{
    const QString folder = window->TemplateFolder();
    // Removed beforehand, so finding the folder after the click proves that the click created it.
    QDir(folder).removeRecursively();
    auto d = open();
    // The dialog opens in the folder it made; the template is there by the time it is chosen.
    TCoolOpenDialog::SetDialogRunner([&](TCoolOpenDialog& c, QFileDialog& f) {
        writeAll(QDir(folder).filePath(QStringLiteral("top.lmt")), "<html>");
        return runDialog(c, f);
    });
    d->findChild<QRadioButton*>(QStringLiteral("RadioNewActionTemplate"))->click();
    auto* box = d->findChild<TEllipsisEdit*>(QStringLiteral("EditNewActionTemplate"));
    // The answer is queued before the click because the dialog runs, and takes it, while the click
    // is still being handled.
    dialogAnswers.push_back({ QStringLiteral("top.lmt") });
    box->EllipsisButton()->click();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_EQ(dialogDirs.size(), 1);
    EXPECT_EQ(QDir(dialogDirs[0]), QDir(folder));
    EXPECT_EQ(window->TextOpenDialog->FilterIndex, 7);
    EXPECT_EQ(QFileInfo(box->text()).fileName(), QStringLiteral("top.lmt"));
    // A cancelled choice keeps the box's text.
    const QString chosen = box->text();
    // No answer is queued this time, so the dialog comes back as cancelled.
    box->EllipsisButton()->click();
    EXPECT_EQ(box->text(), chosen);
}

// "履歴をすべて削除(&D)" asks first; on OK the recent files go from
// Misc.ini and from the window, a Cancel keeps them.
TEST_F(FormOptionTest, ClearingTheHistoryAsksAndEmptiesTheRecentFiles)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b.html"), "b");
    window->AddRecentFile(a);
    window->AddRecentFile(b);
    // Writes the two names to Misc.ini, so that there is a History section to delete.
    window->SaveRecentFiles();
    TMemIniFile& misc = window->MiscIni();
    ASSERT_TRUE(misc.SectionExists(QStringLiteral("History")));
    auto d = open();
    auto* clear = d->findChild<QPushButton*>(QStringLiteral("ButtonHistDel"));
    // Reset so that the count below covers just the question asked by the next click.
    sys::ResetBeepCount();
    answers.push_back(QMessageBox::Cancel);
    clear->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("ファイルの履歴を削除します。よろしいですか?"));
    EXPECT_EQ(sys::BeepCount(), 1);
    EXPECT_EQ(window->MRUList.size(), 2);
    EXPECT_TRUE(misc.SectionExists(QStringLiteral("History")));
    answers.push_back(QMessageBox::Ok);
    clear->click();
    EXPECT_TRUE(window->MRUList.isEmpty());
    EXPECT_FALSE(misc.SectionExists(QStringLiteral("History")));
    // A new object on the same path reads the disk. The window's object alone could have dropped
    // the section in memory without writing it.
    TMemIniFile reread(misc.FileName());
    EXPECT_FALSE(reread.SectionExists(QStringLiteral("History"))) << "the file is written";
}

} // namespace
