#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/options/formoption.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

#include <string_view>

namespace {

class FormOptionTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }

    QString iniPath() const { return window->Ini().FileName(); }
    QByteArray iniBytes() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The options as the main settings file holds them now.
    TLumoOption fromFile() const
    {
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
        auto d = std::make_unique<TFormOption>(*window);
        d->show();
        return d;
    }
    static void click(TFormOption& d, const char* button)
    {
        d.findChild<QPushButton*>(QLatin1String(button))->click();
    }
    static const TLumoOptionField& field(const char* key)
    {
        for (const TLumoOptionField& f : LumoOptionFields())
            if (f.key == QLatin1String(key))
                return f;
        throw std::logic_error(key);
    }
};

TEST_F(FormOptionTest, EveryStoredOptionHasAControl)
{
    QSet<QString> keys;
    for (const TOptionBinding& row : OptionBindings())
        if (row.key) {
            EXPECT_FALSE(keys.contains(QLatin1String(row.key))) << row.key << " bound twice";
            keys.insert(QLatin1String(row.key));
        }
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
    QList<std::pair<const char*, TLumoOptionField::Value>> expected;
    for (const TOptionBinding& row : OptionBindings()) {
        // Any design but plain tabs puts the tabs on top: that pair is in
        // SteeringControlsEnableTheirDependents.
        if (!row.key || row.key == std::string_view("TabDesign"))
            continue;
        const QStringList names = QString::fromUtf8(row.name).split(u'|');
        const TLumoOptionField::Value shown = field(row.key).get(LumoOption);
        TLumoOptionField::Value want;
        switch (row.kind) {
        case TOptionControl::Check: {
            auto* c = d->findChild<QCheckBox*>(names[0]);
            ASSERT_NE(c, nullptr) << row.name;
            c->setEnabled(true);
            c->click();
            want = !std::get<bool>(shown);
            break;
        }
        case TOptionControl::Radio: {
            const QStringList values = QString::fromUtf8(row.items).split(u'|');
            int at = 0;
            for (int i = 0; i < names.size(); ++i)
                if (d->findChild<QRadioButton*>(names[i])->isChecked())
                    at = i;
            const int next = (at + 1) % int(names.size());
            d->findChild<QRadioButton*>(names[next])->click();
            const int v = values[next].toInt();
            want = std::holds_alternative<bool>(shown) ? TLumoOptionField::Value(v != 0) : TLumoOptionField::Value(v);
            break;
        }
        case TOptionControl::BootAction:
            d->findChild<QRadioButton*>(names[1])->click();
            d->findChild<TDialEdit*>(names[3])->SetValue(5);
            want = 5;
            break;
        case TOptionControl::Combo: {
            auto* c = d->findChild<QComboBox*>(names[0]);
            c->setEnabled(true);
            const int next = (c->currentIndex() + 1) % c->count();
            c->setCurrentIndex(next);
            want = next;
            break;
        }
        case TOptionControl::EditCombo:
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
            const int v = dial->IntValue() == row.max ? row.min : dial->IntValue() + 1;
            dial->SetValue(v);
            want = v;
            break;
        }
        case TOptionControl::TreeBox: {
            TCPCTreeNode* n = d->TreeViewTag->FindNodeByPath(names[0]);
            ASSERT_NE(n, nullptr) << row.name;
            EXPECT_EQ(n->Checked(), std::get<bool>(shown)) << row.name;
            d->TreeViewTag->ToggleNode(n);
            want = !std::get<bool>(shown);
            break;
        }
        case TOptionControl::TreeGroup:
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
    d->ListBrowser->setCurrentRow(0);
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("EditBrowseName"))->text(), QString());
    expected.append({ "BrowserName2", QStringLiteral("ブラウズ") });
    expected.append({ "BrowserDDE2", 2 });
    expected.append({ "BrowserConv2-3", true });

    click(*d, "ButtonOk");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    const TLumoOption stored = fromFile();
    for (const auto& [key, want] : expected) {
        EXPECT_TRUE(field(key).get(stored) == want) << key;
        EXPECT_TRUE(field(key).get(LumoOption) == want) << key;
    }
}

TEST_F(FormOptionTest, OkWithoutChangesLeavesTheFileAsItWas)
{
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
    EXPECT_EQ(LumoOption.ExtToolName[1], QStringLiteral("整形"));
    EXPECT_EQ(fromFile().ExtToolName[1], QString());
    QAction* tool = TCommandCatalogue::Of(window.get())->Action(QStringLiteral("ActToolOpenA"));
    EXPECT_EQ(tool->text(), QStringLiteral("整形(&A)"));
    EXPECT_EQ(window->findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabPosition(), QTabWidget::South);
}

TEST_F(FormOptionTest, CancelEscapeAndCloseChangeNothing)
{
    click(*open(), "ButtonOk");
    const QByteArray before = iniBytes();
    const TLumoOption options = LumoOption;
    for (int way = 0; way < 3; ++way) {
        auto d = open();
        d->findChild<QCheckBox*>(QStringLiteral("CheckLoadCv"))->click();
        d->findChild<QLineEdit*>(QStringLiteral("EditExtToolName2"))->setText(QStringLiteral("x"));
        if (way == 0) {
            click(*d, "ButtonCancel");
        } else if (way == 1) {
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
    window->Ini().SetFileName(blocker + QStringLiteral("/Vandrel.ini"));
    auto d = open();
    d->findChild<QLineEdit*>(QStringLiteral("EditExtToolName1"))->setText(QStringLiteral("整形"));
    click(*d, "ButtonOk");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(LumoOption, options);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("書き込めません"))) << messages[0].toStdString();
}

TEST_F(FormOptionTest, SteeringControlsEnableTheirDependents)
{
    auto d = open();
    auto* steer = d->findChild<QCheckBox*>(QStringLiteral("CheckOpenApp"));
    for (bool on : { true, false, true }) {
        steer->setChecked(on);
        for (const char* name : { "EditOpenApp", "CheckOpenAppChk" })
            EXPECT_EQ(d->findChild<QWidget*>(QLatin1String(name))->isEnabled(), on) << name;
    }
    auto* design = d->findChild<QComboBox*>(QStringLiteral("ComboTabDesign"));
    auto* pos = d->findChild<QComboBox*>(QStringLiteral("ComboTabPos"));
    auto* wrap = d->findChild<QCheckBox*>(QStringLiteral("CheckTabWrap"));
    design->setCurrentIndex(0);
    pos->setCurrentIndex(2);
    EXPECT_TRUE(wrap->isChecked());
    EXPECT_FALSE(wrap->isEnabled());
    design->setCurrentIndex(1);
    EXPECT_EQ(pos->currentIndex(), 0);
    EXPECT_FALSE(pos->isEnabled());
    EXPECT_TRUE(wrap->isEnabled());
    pos->setEnabled(true);
    pos->setCurrentIndex(1);
    EXPECT_EQ(pos->currentIndex(), 0) << "buttons stay on top";
    auto* name = d->findChild<QComboBox*>(QStringLiteral("ComboBoxTagName"));
    auto* value = d->findChild<QComboBox*>(QStringLiteral("ComboBoxTagValue"));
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

} // namespace
