/*
 * Fills the style-sheet editor and the rule dialog with sample declarations and saves their
 * pictures as PNG files to be looked at; no picture is compared, so the test fails only if a
 * window does not appear or a file cannot be saved.
 */
#include "tagdialogs/css/formcsseditor.h"
#include "tagdialogs/css/formcssinsert.h"

#include "platform/text/cp932codec.h"

#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// With QC_CSS_SCREENSHOT naming a folder, pictures of every page of the
// style-sheet editor and of the rule dialog are written there.
TEST(CSSScreenshots, EditorPagesAndRuleDialog)
{
    const QString folder = qEnvironmentVariable("QC_CSS_SCREENSHOT");
    // Skipping returns from the test, so an ordinary run opens no window and writes no file.
    if (folder.isEmpty())
        GTEST_SKIP() << "set QC_CSS_SCREENSHOT to a folder";
    QDir().mkpath(folder);

    TFormCSSEditor editor;
    TStyleSheet sheet;
    sheet.SetText(cp932::fromUtf8("font-family: Osaka, 'ＭＳ Ｐゴシック'; font-size: 1.5em; font-weight: bold; "
                                  "text-decoration: underline; color: navy; background-color: #FFFFCC; "
                                  "background-position: center; text-align: center; line-height: 150%; "
                                  "margin: 1px 2px; border-top-style: solid; border-color: red; list-style-type: "
                                  "square; position: relative; left: 10px; z-index: 3; zoom: 1; cursor: pointer"));
    editor.LoadFromStyleSheet(sheet);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // The single border-top-style puts the box page in per-side mode, where its controls need a
    // chosen side. Top and left are pressed to have their values in the picture.
    editor.LayoutSetT->click();
    editor.LayoutSetL->click();
    for (int i = 0; i < editor.PageControl->count(); ++i) {
        editor.PageControl->setCurrentIndex(i);
        // Runs the event loop for a moment so that the new page is laid out and painted before it
        // is grabbed.
        QTest::qWait(80);
        ASSERT_TRUE(editor.grab().save(folder + QStringLiteral("/csseditor-%1.png").arg(i)));
    }

    TFormCSSInsert rule;
    rule.StyleSheet.SetText(cp932::fromUtf8("color: red; margin: 0"));
    rule.ComboTag->setEditText(QStringLiteral("p"));
    rule.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rule));
    QTest::qWait(80);
    ASSERT_TRUE(rule.grab().save(folder + QStringLiteral("/cssrule.png")));
}

} // namespace
