// A window holding one of every control, for looking at. With QC_SCREENSHOT
// set to a file path the test saves a grab of it there (run it under a real
// X server, e.g. xvfb-run with QT_QPA_PLATFORM=xcb); without it, it skips.

#include "foundation/controls/buttonex.h"
#include "foundation/controls/colorpane.h"
#include "foundation/controls/dialedit.h"
#include "foundation/controls/ellipsisedit.h"
#include "foundation/controls/fourthtabset.h"
#include "foundation/controls/graypanel.h"
#include "foundation/controls/historycombobox.h"
#include "foundation/controls/listboxreorder.h"
#include "foundation/controls/simplebutton.h"
#include "foundation/controls/simplespeedbutton.h"
#include "tests/foundation/controls/uitest.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The parent owns the label, so a caller can pass the result straight to the grid without keeping
// it.
QLabel* label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// Builds the window row by row, with a name in the first column and samples in the second, shows
// it, puts some controls into a passing state by mouse and keyboard, and saves a grab. The steps
// after show() depend on their order: states are set up before the grab and undone after it.
TEST(ControlsShowcase, GrabsAWindowOfEveryControl)
{
    // An unset variable and one set to nothing both give an empty string here, so either skips the
    // test.
    const QString path = qEnvironmentVariable("QC_SCREENSHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "QC_SCREENSHOT not set";

    // The window lives on the stack and owns the widgets created below, so they are freed on every
    // way out, including a failed ASSERT.
    QWidget window;
    window.setWindowTitle(QStringLiteral("コントロール一覧"));
    auto* grid = new QGridLayout(&window);
    // Each pair of grid calls uses row twice: the label reads it and the control's call moves it
    // on. The label therefore has to be added first, or the two end up on different rows.
    int row = 0;

    // Flat tab strips: the palette's tabs, a narrow strip with its arrows, the
    // side bar's bevelled tabs standing on the page edge.
    auto* strips = new QVBoxLayout;
    const QStringList palette = {QStringLiteral("カスタム"), QStringLiteral("フォント"), QStringLiteral("レイアウト"),
                                 QStringLiteral("文書構造"), QStringLiteral("論理"), QStringLiteral("リンク/画像"),
                                 QStringLiteral("テーブル/箇条"), QStringLiteral("フォーム")};
    // Kinds 0 and 1 share the eight palette tabs and the flat style and differ in width; kind 2
    // has its own four tabs and the bevelled look.
    for (int kind = 0; kind < 3; ++kind) {
        auto* strip = new TFourthTabSet(&window);
        strip->SetTabs(kind == 2 ? QStringList{QStringLiteral("ファイル"), QStringLiteral("リンク"),
                                               QStringLiteral("ジャンプ"), QStringLiteral("登録タグ")}
                                 : palette);
        if (kind < 2) {
            strip->Options().SetFlatStyle(fsFullFlat);
            strip->Options().SetBoldSelectedTab(false);
        } else {
            strip->Options().SetBackgroundColor(clBtnFace);
            strip->Options().SetSeparatorColor(clBtnShadow);
            strip->Options().SetBorderStyle(bvLowered);
            strip->SetOrientation(toTop);
        }
        // At 260 pixels instead of 480, kind 1 has the same eight tabs in about half the room,
        // with the seventh selected. The other two strips select their second tab.
        strip->setFixedSize(kind == 1 ? 260 : 480, 22);
        strip->SetTabIndex(kind == 1 ? 6 : 1);
        strips->addWidget(strip);
    }
    grid->addWidget(label(QStringLiteral("TFourthTabSet"), &window), row, 0);
    grid->addLayout(strips, row++, 1);


    // Numeric dial edits: whole numbers, six decimals, a disabled one, one pressed.
    auto* dial1 = new TDialEdit(&window);
    dial1->SetMaxValue(255);
    dial1->SetValue(128);
    auto* dial2 = new TDialEdit(&window);
    dial2->SetFormat(QStringLiteral("0.######"));
    dial2->SetIncrement(0.5);
    dial2->SetValue(1.5);
    auto* dial3 = new TDialEdit(&window);
    dial3->SetValue(6);
    dial3->setEnabled(false);
    auto* dials = new QHBoxLayout;
    for (TDialEdit* d : {dial1, dial2, dial3}) {
        d->setFixedWidth(90);
        dials->addWidget(d);
    }
    // The stretch at the end takes up the spare width, so the three fixed-width edits stay
    // together at the left. The rows of speed buttons, buttons and colour panes end the same way.
    dials->addStretch();
    grid->addWidget(label(QStringLiteral("TDialEdit"), &window), row, 0);
    grid->addLayout(dials, row++, 1);

    auto* ellipsis = new TEllipsisEdit(&window);
    ellipsis->setText(QStringLiteral("/home/user/ページ/index.html"));
    ellipsis->setMinimumWidth(260);
    grid->addWidget(label(QStringLiteral("TEllipsisEdit"), &window), row, 0);
    grid->addWidget(ellipsis, row++, 1);

    auto* speeds = new QHBoxLayout;
    auto* sb1 = new TSimpleSpeedButton(&window);
    sb1->setText(QStringLiteral("A"));
    auto* sb2 = new TSimpleSpeedButton(&window);
    sb2->SetFlat(true);
    // The glyph comes from a static function, so this button can borrow the picture without an
    // ellipsis edit being involved.
    sb2->SetGlyph(TEllipsisEdit::EllipsisGlyph());
    auto* sb3 = new TSimpleSpeedButton(&window);
    sb3->setText(QStringLiteral("B"));
    // This has to come before setChecked, because Qt ignores the checked state of a button that is
    // not checkable.
    sb3->setCheckable(true);
    sb3->setChecked(true);
    for (auto* b : {sb1, sb2, sb3}) {
        b->setFixedSize(23, 22);
        speeds->addWidget(b);
    }
    speeds->addStretch();
    grid->addWidget(label(QStringLiteral("TSimpleSpeedButton"), &window), row, 0);
    grid->addLayout(speeds, row++, 1);

    auto* panels = new QHBoxLayout;
    auto* gray1 = new TGrayPanel(&window);
    auto* g1l = new QVBoxLayout(gray1);
    g1l->addWidget(new QCheckBox(QStringLiteral("有効なパネル"), gray1));
    g1l->addWidget(new QLineEdit(QStringLiteral("テキスト"), gray1));
    auto* gray2 = new TGrayPanel(&window);
    auto* g2l = new QVBoxLayout(gray2);
    g2l->addWidget(new QCheckBox(QStringLiteral("無効なパネル"), gray2));
    g2l->addWidget(new QLineEdit(QStringLiteral("テキスト"), gray2));
    // Only the panel is disabled; Qt carries that on to the check box and the edit inside, so the
    // grab shows them greyed beside the same pair in an enabled panel.
    gray2->setEnabled(false);
    auto* panelEx = new TPanelEX(&window);
    panelEx->SetModalFrame(true);
    auto* pxl = new QVBoxLayout(panelEx);
    pxl->addWidget(new QLabel(QStringLiteral("TPanelEX"), panelEx));
    panels->addWidget(gray1);
    panels->addWidget(gray2);
    panels->addWidget(panelEx);
    grid->addWidget(label(QStringLiteral("TGrayPanel / TPanelEX"), &window), row, 0);
    grid->addLayout(panels, row++, 1);

    auto* buttons = new QHBoxLayout;
    auto* bx1 = new TButtonEX(QStringLiteral("折り返して表示される長いボタンの文字"), &window);
    // The fixed size keeps the layout from widening the button to fit its long caption, so the
    // caption has to make do with 120 by 44 pixels.
    bx1->setFixedSize(120, 44);
    auto* bx2 = new TButtonEX(QStringLiteral("左下"), &window);
    bx2->SetTextAlignment(taLeft);
    bx2->SetVertAlignment(vaBottom);
    bx2->SetClientEdge(true);
    bx2->setFixedSize(80, 44);
    auto* sbtn1 = new TSimpleButton(&window);
    sbtn1->setText(QStringLiteral("文字色"));
    sbtn1->SetColor(RGBToTColor(0xFF, 0xCC, 0x99));
    sbtn1->SetFrame(true);
    sbtn1->setFixedSize(70, 28);
    auto* sbtn2 = new TSimpleButton(&window);
    sbtn2->setText(QStringLiteral("無効"));
    sbtn2->SetColor(RGBToTColor(0x99, 0xCC, 0xFF));
    sbtn2->setEnabled(false);
    sbtn2->setFixedSize(70, 28);
    // The list type is spelled out because the pointers are of two different classes, and a bare
    // braced list could not settle on one element type.
    for (QWidget* b : std::initializer_list<QWidget*>{bx1, bx2, sbtn1, sbtn2})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addWidget(label(QStringLiteral("TButtonEX / TSimpleButton"), &window), row, 0);
    grid->addLayout(buttons, row++, 1);

    auto* history = new THistoryComboBox(&window);
    history->addItems({QStringLiteral("<TABLE"), QStringLiteral("検索"), QStringLiteral(" blank ")});
    // Fills the edit line directly instead of choosing an item, which works only on an editable
    // combo box.
    history->setEditText(QStringLiteral("<TABLE"));
    history->setMinimumWidth(200);
    grid->addWidget(label(QStringLiteral("THistoryComboBox"), &window), row, 0);
    grid->addWidget(history, row++, 1);

    auto* panes = new QHBoxLayout;
    TColorPane* mainPane = nullptr;
    // The first pane, the red one, is remembered as mainPane because it is the one that gets the
    // keyboard input further down.
    for (TColor c : {RGBToTColor(0xFF, 0, 0), RGBToTColor(0x33, 0x66, 0xFF), clWhite, clBtnFace}) {
        auto* pane = new TColorPane(&window);
        pane->setFixedSize(16, 16);
        pane->SetColor(c);
        panes->addWidget(pane);
        if (!mainPane)
            mainPane = pane;
    }
    auto* disabledPane = new TColorPane(&window);
    disabledPane->setFixedSize(16, 16);
    disabledPane->SetColor(RGBToTColor(0, 0x80, 0));
    disabledPane->setEnabled(false);
    panes->addWidget(disabledPane);
    panes->addStretch();
    grid->addWidget(label(QStringLiteral("TColorPane"), &window), row, 0);
    grid->addLayout(panes, row++, 1);

    auto* list = new QListWidget(&window);
    list->addItems({QStringLiteral("ブックマーク 1"), QStringLiteral("ブックマーク 2"), QStringLiteral("ブックマーク 3")});
    list->setFixedHeight(70);
    grid->addWidget(label(QStringLiteral("ListBoxReorderDragOver"), &window), row, 0);
    grid->addWidget(list, row++, 1);
    // By now row is one past the last row in use. Giving that empty row the stretch lets it take
    // the spare height, so the controls stay packed at the top.
    grid->setRowStretch(row, 1);

    window.resize(640, 660);
    window.show();
    // Focus, item rectangles and the grab depend on a window that is really on screen and laid
    // out, so nothing below may move above this wait.
    ASSERT_TRUE(uitest::waitForExposed(&window));
    window.activateWindow();
    uitest::wait(100);

    // Show some states: a pressed dial button, a drag marker, an open palette.
    list->setCurrentRow(0);
    bool accept = false;
    // The drag is simulated over the third row while the first is current, since a drag over the
    // current row itself would leave no marker. The answer in accept is not looked at here; the
    // call is made for the marker it leaves on the list.
    const QPoint over = list->visualItemRect(list->item(2)).center();
    ListBoxReorderDragOver(list, list, over.x(), false, accept, dsDragMove, over.y());
    // The press is left without its release until the grab is taken, so the up button is drawn
    // held down.
    uitest::mousePress(dial1->Dial()->UpButton());
    mainPane->setFocus();
    // Both keys are sent to the pane, although the palette they act on is a separate window. The
    // short wait after them gives both windows time to repaint.
    uitest::keyClick(mainPane, Qt::Key_Return);
    uitest::keyClick(mainPane, Qt::Key_Right);
    uitest::wait(50);

    QPixmap shot = window.grab();
    // The palette is a window of its own: paint it in where it stands.
    if (TColorPaneFloatWindow* palette = mainPane->FloatWindow()) {
        QPainter p(&shot);
        // A top-level window's position is in screen coordinates, while the painter works in those
        // of the grab. With the window's contents at 100,100 and the palette at 150,400, it is
        // painted at 50,300. The painter ends with this block, so the pixmap is no longer being
        // painted on when it is saved.
        p.drawPixmap(window.mapFromGlobal(palette->pos()), palette->grab());
    }
    uitest::mouseRelease(dial1->Dial()->UpButton());
    // Qt picks the image format from the file name's suffix, so an unknown suffix fails here just
    // as an unwritable path does; the message shows which path was used.
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
}

} // namespace
