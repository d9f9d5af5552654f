#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/focuskeeper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QFileDialog>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextCharFormat>
#include <QTimer>

#include <memory>

// The event sequences an input method sends (as ibus with anthy does while
// "nihongo" is typed and converted), replayed on a shown editor.
namespace {

using Attr = QInputMethodEvent::Attribute;

// The formats ibus gives: the clause being converted reversed, the others
// underlined.
QTextCharFormat Underlined()
{
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    return f;
}
QTextCharFormat Selected()
{
    QTextCharFormat f;
    f.setBackground(QColor(0, 0, 200));
    f.setForeground(Qt::white);
    return f;
}

class EditorInputMethodTest : public ::testing::Test {
protected:
    TEditor ed;
    void SetUp() override
    {
        TEditorProp p = ed.Prop();
        p.Marks.EofMark.Visible = false;
        p.Marks.RetMark.Visible = false;
        p.Marks.Underline.Visible = false;
        ed.SetProp(p);
        ed.resize(640, 300);
        ed.show();
        ed.activateWindow();
        QApplication::setActiveWindow(&ed);
        ed.setFocus();
        QApplication::processEvents();
    }
    void preedit(const QString& text, const QList<Attr>& attrs)
    {
        QInputMethodEvent e(text, attrs);
        QApplication::sendEvent(QGuiApplication::focusObject() ? QGuiApplication::focusObject() : &ed, &e);
    }
    void commit(const QString& text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(QGuiApplication::focusObject() ? QGuiApplication::focusObject() : &ed, &e);
    }
    QImage shot()
    {
        QApplication::processEvents();
        return ed.viewport()->grab().toImage();
    }
    // Cells of a row in viewport pixels, measured from where the caret stands
    // at the start of that row.
    QRect cellRect(int row, int col, int cells = 1)
    {
        const ed::TextPos was = ed.CaretPos();
        ed.SetCaretPos(ed::TextPos(row, 0));
        const QPoint origin = ed.CaretPixelPos();
        ed.SetCaretPos(was);
        return QRect(origin.x() + col * ed.CellWidth(), origin.y(), cells * ed.CellWidth(), ed.RowHeight());
    }
    std::string text() const { return cp932::toUtf8(ed.Text().view()); }
};

int CountColour(const QImage& img, const QRect& r, const QColor& c)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (QColor(img.pixel(x, y)) == c)
                ++n;
    return n;
}

// While composing, the text right of the caret moves aside instead of being
// covered; the document holds nothing of the composition until the commit.
TEST_F(EditorInputMethodTest, CompositionStandsInlineAndPushesTheRowAside)
{
    ed.SetText(SjisString("ab\r\nxyz"));
    ed.SetCaretPos(ed::TextPos(1, 1));
    const QImage before = shot();
    preedit(QString::fromUtf16(u"にほんご"), {Attr(QInputMethodEvent::TextFormat, 0, 4, Underlined()),
                                             Attr(QInputMethodEvent::Cursor, 4, 1, QVariant())});
    const QImage during = shot();
    EXPECT_EQ(text(), "ab\r\nxyz");
    // "yz" after eight cells of composition, drawn as before (the caret's two
    // pixels left out).
    const QRect was = cellRect(1, 1, 2).adjusted(3, 0, 0, 0);
    const QRect now = was.translated(8 * ed.CellWidth(), 0);
    EXPECT_EQ(during.copy(now), before.copy(was));
    commit(QString::fromUtf16(u"日本語"));
    EXPECT_EQ(text(), "ab\r\nx日本語yz");
}

// The clause being converted on its own background, the other clauses
// underlined; a cursor the input method hides is not drawn.
TEST_F(EditorInputMethodTest, ClausesAreDrawnInTheirFormats)
{
    ed.SetText(SjisString("ab\r\n"));
    ed.SetCaretPos(ed::TextPos(1, 0));
    const QString conv = QString::fromUtf16(u"日本語");
    preedit(conv, {Attr(QInputMethodEvent::TextFormat, 0, 2, Selected()),
                   Attr(QInputMethodEvent::TextFormat, 2, 1, Underlined()),
                   Attr(QInputMethodEvent::Cursor, 3, 1, QVariant())});
    QImage img = shot();
    const QRect first = cellRect(1, 0, 4);
    const QRect third = cellRect(1, 4, 2);
    EXPECT_GT(CountColour(img, first, QColor(0, 0, 200)), first.width() * first.height() / 3);
    EXPECT_EQ(CountColour(img, third, QColor(0, 0, 200)), 0);
    const QRect underline(third.left(), third.bottom() - 1, third.width(), 1);
    EXPECT_GT(CountColour(img, underline, QColor(Qt::black)), third.width() / 2);
    const QRect cursor(third.right() + 1, third.top() + 2, 2, third.height() - 4);
    EXPECT_EQ(CountColour(img, cursor, QColor(Qt::black)), cursor.width() * cursor.height());

    preedit(conv, {Attr(QInputMethodEvent::TextFormat, 0, 2, Selected()),
                   Attr(QInputMethodEvent::TextFormat, 2, 1, Underlined()),
                   Attr(QInputMethodEvent::Cursor, 3, 0, QVariant())});
    img = shot();
    EXPECT_EQ(CountColour(img, cursor, QColor(Qt::black)), 0);
}

// Each key of a composition and each caret move tells the input method where
// the caret now is, so that its candidate window follows it.
TEST_F(EditorInputMethodTest, TheInputMethodHearsOfEveryCaretMove)
{
    ASSERT_EQ(QGuiApplication::focusObject(), &ed);
    int updates = 0;
    QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, &ed, [&] { ++updates; });
    ed.SetText(SjisString("one\r\ntwo\r\nthree"));
    const int afterText = updates;
    EXPECT_GT(afterText, 0);
    ed.SetCaretPos(ed::TextPos(2, 3));
    EXPECT_GT(updates, afterText);
    const QRect at = ed.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(at.top(), ed.viewport()->geometry().top() + ed.TextAreaTop() + 2 * ed.RowHeight());

    for (const char16_t* step : {u"に", u"にほ", u"にほん"}) {
        const int was = updates;
        const QString s = QString::fromUtf16(step);
        preedit(s, {Attr(QInputMethodEvent::TextFormat, 0, int(s.size()), Underlined()),
                    Attr(QInputMethodEvent::Cursor, int(s.size()), 1, QVariant())});
        EXPECT_GT(updates, was);
        // The rectangle is at the composition's cursor.
        EXPECT_EQ(ed.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
                  at.left() + 2 * int(s.size()) * ed.CellWidth());
    }
    commit(QString::fromUtf16(u"日本"));
    EXPECT_EQ(text(), "one\r\ntwo\r\nthr日本ee");
}

// A composition typed over a selection replaces it at the commit, as one step.
TEST_F(EditorInputMethodTest, ACompositionOverASelectionReplacesItAtTheCommit)
{
    ed.SetText(SjisString("abcd"));
    ed.SetSelStart(ed::DocOffset(1));
    ed.SetSelLength(2);
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("bc"));
    preedit(QString::fromUtf16(u"にほん"), {Attr(QInputMethodEvent::TextFormat, 0, 3, Underlined()),
                                           Attr(QInputMethodEvent::Cursor, 3, 1, QVariant())});
    EXPECT_EQ(text(), "abcd");
    commit(QString::fromUtf16(u"日本"));
    EXPECT_EQ(text(), "a日本d");
    ed.Undo();
    EXPECT_EQ(text(), "abcd");
}

// The selection is offered for reconversion: itself, the lines it touches
// and where it starts and ends in them; it is also the primary selection.
TEST_F(EditorInputMethodTest, TheSelectionIsOfferedWithItsLines)
{
    ed.SetText(SjisString(cp932::fromUtf8("これは漢字です\r\nnext\r\nlast")));
    ed.Core().setSelection(ed::TextPos(0, 6), ed::TextPos(0, 10));  // 漢字, caret after it
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImCurrentSelection).toString(), QString::fromUtf16(u"漢字"));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf16(u"これは漢字です"));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 3);
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);

    // Backwards over a line break: the caret before the anchor, LF between the lines.
    ed.Core().setSelection(ed::TextPos(1, 2), ed::TextPos(0, 10));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImCurrentSelection).toString(), QString::fromUtf16(u"です\nne"));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf16(u"これは漢字です\nnext"));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 10);
    std::unique_ptr<QMimeData> primary(ed.PrimarySelectionData());
    EXPECT_EQ(primary->text(), QString::fromUtf16(u"です\r\nne"));
    if (QGuiApplication::clipboard()->supportsSelection()) {
        EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), QString::fromUtf16(u"です\r\nne"));
    }

    // Without a selection: the caret's line.
    ed.SetCaretPos(ed::TextPos(2, 2));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("last"));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 2);
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImCurrentSelection).toString(), QString());
}

// After a modal dialog the editor is the input method's client again: its
// events reach it and it tells the input method where its caret is.
TEST_F(EditorInputMethodTest, AfterDialogsCloseTheInputMethodReachesTheEditorAgain)
{
    ui::FocusKeeper keeper;  // as the program's application has it
    ed.SetText(SjisString("x"));
    int updates = 0;
    QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, &ed, [&] { ++updates; });
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Quorvane Creator"), QStringLiteral("message"),
                        QMessageBox::Ok, &ed);
        QTimer::singleShot(50, &box, [&box] { box.accept(); });
        box.exec();
    }
    {
        QFileDialog dialog(&ed);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QTimer::singleShot(50, &dialog, [&dialog] { dialog.reject(); });
        dialog.exec();
    }
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusObject(), &ed);
    EXPECT_TRUE(ed.inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_GT(updates, 0);
    ed.SetSelStart(ed.TextLength());
    commit(QString::fromUtf16(u"語"));
    EXPECT_EQ(text(), "x語");
}

} // namespace
