#include "platform/editor/editor.h"
#include "platform/editor/highlight/highlighter.h"
#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>

#include <string>
#include <vector>

namespace {

std::string sj(const char16_t* s) { return Sjis(QStringView(s)).bytes(); }

int g_beeps = 0;
void countBeep() { ++g_beeps; }

// Drives a shown editor with key and mouse events as the window system would
// deliver them.
class EditorWidgetTest : public ::testing::Test {
protected:
    TEditor ed;
    void SetUp() override
    {
        g_beeps = 0;
        ed::SetBeepFunction(&countBeep);
        ed.resize(640, 400);
        ed.show();
        ed.activateWindow();
        ed.setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { ed::SetBeepFunction(nullptr); }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(&ed, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(&ed, &release);
    }
    void typeText(const QString& s)
    {
        for (QChar c : s) {
            const int k = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
            key(c == QLatin1Char('\r') ? Qt::Key_Return : k, Qt::NoModifier, QString(c));
        }
    }
    // Viewport point at the middle of cell (row, col) of the visible text.
    QPoint cell(int row, int col) const
    {
        return QPoint(ed.TextAreaLeft() + col * ed.CellWidth() + 1, ed.TextAreaTop() + row * ed.RowHeight() + ed.RowHeight() / 2);
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* vp = ed.viewport();
        const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), b, buttons, mods);
        QApplication::sendEvent(vp, &e);
    }
    void click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, mods);
    }
    std::string text() const { return ed.Text().bytes(); }
};

TEST_F(EditorWidgetTest, TypingReturnIndentAndNavigation)
{
    ASSERT_TRUE(ed.hasFocus());
    key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    typeText(QStringLiteral("ab"));
    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    typeText(QStringLiteral("cd"));
    EXPECT_EQ(text(), "\tab\r\n\tcd");
    EXPECT_TRUE(ed.Modified());
    EXPECT_EQ(ed.Row(), 1);
    EXPECT_EQ(ed.Col(), 6);

    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(ed.SelText().bytes(), "cd");
    key(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(text(), "\tab\r\n\t");
    key(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(text(), "\tab\r\n\tcd");
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(ed.Row(), 0);
    EXPECT_EQ(ed.Col(), 0);
    key(Qt::Key_Insert);
    EXPECT_TRUE(ed.OverWrite());
    key(Qt::Key_Insert);
    // Shift+Tab on selected lines unindents them; handlers see it as Tab with Shift.
    int seenKey = 0;
    Qt::KeyboardModifiers seenMods;
    ed.OnKeyDown = [&](TEditor*, int& k, Qt::KeyboardModifiers m) {
        seenKey = k;
        seenMods = m;
    };
    ed.SelectAll();
    key(Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
    EXPECT_EQ(seenKey, Qt::Key_Tab);
    EXPECT_TRUE(seenMods & Qt::ShiftModifier);
    EXPECT_EQ(text(), "ab\r\ncd");
}

TEST_F(EditorWidgetTest, MouseClickDragAndDoubleClick)
{
    ed.SetText(SjisString(sj(u"漢字かな word\r\nsecond line")));
    click(cell(1, 3));
    EXPECT_EQ(ed.Row(), 1);
    EXPECT_EQ(ed.Col(), 3);
    // A click on the right half of a double-byte character puts the caret after it.
    click(cell(0, 1) + QPoint(ed.CellWidth() / 2, 0));
    EXPECT_EQ(ed.Col(), 2);
    click(cell(0, 0));
    EXPECT_EQ(ed.Col(), 0);

    mouse(QEvent::MouseButtonPress, cell(0, 0), Qt::LeftButton);
    mouse(QEvent::MouseMove, cell(0, 4), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, cell(0, 4), Qt::NoButton);
    EXPECT_EQ(ed.SelText().bytes(), sj(u"漢字"));

    click(cell(1, 9), Qt::ShiftModifier); // shift extends
    EXPECT_EQ(ed.SelText().bytes(), sj(u"漢字かな word\r\nsecond li"));

    click(cell(0, 10));
    mouse(QEvent::MouseButtonPress, cell(0, 10), Qt::LeftButton);
    mouse(QEvent::MouseButtonDblClick, cell(0, 10), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, cell(0, 10), Qt::NoButton);
    EXPECT_EQ(ed.SelText().bytes(), "word");
}

// A click on the ruler leaves the caret and the view alone; one in the top
// margin goes to the top row, not above it.
TEST_F(EditorWidgetTest, ClicksOnTheRulerAndTheTopMargin)
{
    std::string t;
    for (int i = 0; i < 60; ++i)
        t += "line " + std::to_string(i) + "\r\n";
    ed.SetText(SjisString(t));
    ed.SetTopRow(10);
    ed.SetCaretPos(ed::TextPos(12, 2));
    const int rulerHeight = ed.TextAreaTop() - ed.Prop().Margin.Top;
    ASSERT_GT(ed.Prop().Margin.Top, 1);
    click(QPoint(cell(0, 3).x(), rulerHeight / 2));
    EXPECT_EQ(ed.CaretPos(), ed::TextPos(12, 2));
    EXPECT_EQ(ed.TopRow(), 10);
    click(QPoint(cell(0, 3).x(), rulerHeight + 1));
    EXPECT_EQ(ed.CaretPos(), ed::TextPos(10, 3));
    EXPECT_EQ(ed.TopRow(), 10);
    mouse(QEvent::MouseButtonDblClick, QPoint(cell(0, 3).x(), rulerHeight / 2), Qt::LeftButton);
    EXPECT_FALSE(ed.Selected());
}

TEST_F(EditorWidgetTest, InputMethodPreeditAndCommit)
{
    ed.SetText(SjisString("ab"));
    ed.SetCaretPos(ed::TextPos(0, 1));
    QString refused;
    QObject::connect(&ed, &TEditor::inputRefused, [&](const QString& t) { refused = t; });

    QInputMethodEvent pre(QString::fromUtf16(u"かんじ"), {});
    QApplication::sendEvent(&ed, &pre);
    EXPECT_EQ(text(), "ab"); // the composition is not text yet
    const QRect r = ed.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_GT(r.height(), 0);
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);

    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"漢字"));
    QApplication::sendEvent(&ed, &commit);
    EXPECT_EQ(text(), std::string("a\x8A\xBF\x8E\x9A" "b"));

    QInputMethodEvent bad;
    bad.setCommitString(QString::fromUtf16(u"€"));
    QApplication::sendEvent(&ed, &bad);
    EXPECT_EQ(text(), std::string("a\x8A\xBF\x8E\x9A" "b"));
    EXPECT_EQ(refused, QString::fromUtf16(u"€"));
    EXPECT_EQ(g_beeps, 1);
    // A key that types a character CP932 lacks is refused the same way.
    key(0x20AC, Qt::NoModifier, QString::fromUtf16(u"€"));
    EXPECT_EQ(g_beeps, 2);
}

// Reconversion through the surrounding text: the input method replaces
// characters relative to the caret (here the two before it), as one undo step;
// a refused commit replaces nothing.
TEST_F(EditorWidgetTest, InputMethodReplacesSurroundingCharacters)
{
    ed.SetText(Sjis(u"これはかんじです"));
    ed.SetCaretPos(ed::TextPos(0, 10)); // after かん
    QInputMethodEvent bad;
    bad.setCommitString(QString::fromUtf16(u"€"), -2, 2);
    QApplication::sendEvent(&ed, &bad);
    EXPECT_EQ(text(), sj(u"これはかんじです"));

    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"漢"), -2, 2);
    QApplication::sendEvent(&ed, &commit);
    EXPECT_EQ(text(), sj(u"これは漢じです"));
    EXPECT_EQ(ed.CaretPos(), ed::TextPos(0, 8));

    // Removed while a new composition starts.
    QInputMethodEvent pre(QString::fromUtf16(u"じ"), {});
    pre.setCommitString(QString(), 0, 1);
    QApplication::sendEvent(&ed, &pre);
    EXPECT_EQ(text(), sj(u"これは漢です"));
    ed.Undo();
    ed.Undo();
    EXPECT_EQ(text(), sj(u"これはかんじです"));
}

TEST_F(EditorWidgetTest, ClipboardCarriesExactBytesAndBoxes)
{
    // 0x87 0x40 (a circled 1) survives the round trip byte for byte.
    ed.SetText(SjisString(std::string("x\x87\x40y")));
    ed.SelectAll();
    key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* md = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(md);
    EXPECT_EQ(md->data(QString::fromLatin1(kCp932MimeType)), QByteArray("x\x87\x40y"));
    EXPECT_FALSE(md->text().isEmpty());
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), std::string("x\x87\x40yx\x87\x40y"));

    // Box copy, then a box paste.
    ed.SetText(SjisString("abc\r\ndef\r\nghi"));
    ed.SetFreeCaret(true);
    ed.SetSelectionMode(smBox);
    ed.SetRowCol(0, 1);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(ed.SelText().bytes(), "b\r\ne\r\n");
    ed.CopyToClipboard();
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kCp932BoxMimeType)));
    ed.SetSelectionMode(smLine);
    ed.SetRowCol(1, 3);
    ed.PasteFromClipboard(); // a copied box pastes as a box
    EXPECT_EQ(text(), "abc\r\ndefb\r\nghie");

    // Text from another program that CP932 cannot hold is refused whole.
    QApplication::clipboard()->setText(QString::fromUtf16(u"ok€"));
    ed.PasteFromClipboard();
    EXPECT_EQ(text(), "abc\r\ndefb\r\nghie");
    EXPECT_EQ(g_beeps, 1);
}

TEST_F(EditorWidgetTest, KeyMacroEntryPointsReplayTyping)
{
    struct Rec {
        bool isKey;
        int key;
        Qt::KeyboardModifiers mods;
        QByteArray ch;
    };
    std::vector<Rec> recs;
    QObject::connect(&ed, &TEditor::keyDownInput, [&](int k, Qt::KeyboardModifiers m) { recs.push_back({ true, k, m, {} }); });
    QObject::connect(&ed, &TEditor::charInput, [&](const QByteArray& c, bool) { recs.push_back({ false, 0, {}, c }); });
    typeText(QStringLiteral("hi"));
    key(Qt::Key_Left);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"日本"));
    QApplication::sendEvent(&ed, &commit);
    EXPECT_EQ(text(), "h" + sj(u"日本") + "i");

    TEditor other;
    for (const Rec& r : recs) {
        if (r.isKey)
            other.KeyDown(r.key, r.mods);
        else
            other.InputChar(SjisString(r.ch.toStdString()));
    }
    EXPECT_EQ(other.Text().bytes(), text());
}

// A commit or a typed text holding CR LF gives one line break, and a recorder
// sees it as one character.
TEST_F(EditorWidgetTest, CrLfInCommittedTextIsOneLineBreak)
{
    std::vector<QByteArray> chars;
    QObject::connect(&ed, &TEditor::charInput, [&](const QByteArray& c, bool) { chars.push_back(c); });
    EXPECT_TRUE(ed.InputText(QStringLiteral("a\r\nb")));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\r\nc"));
    QApplication::sendEvent(&ed, &commit);
    EXPECT_EQ(text(), "a\r\nb\r\nc");
    EXPECT_EQ(chars, (std::vector<QByteArray> { "a", "\r\n", "b", "\r\n", "c" }));
}

TEST_F(EditorWidgetTest, KeyHandlersCanConsumeKeysAndCharacters)
{
    ed.OnKeyDown = [](TEditor*, int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Insert)
            k = 0;
    };
    ed.OnKeyPress = [](TEditor*, SjisString& ch) {
        if (ch.view() == "<")
            ch = SjisString("&lt;");
    };
    key(Qt::Key_Insert);
    EXPECT_FALSE(ed.OverWrite());
    key(Qt::Key_Less, Qt::ShiftModifier, QStringLiteral("<"));
    EXPECT_EQ(text(), "&lt;");
}

TEST_F(EditorWidgetTest, LineListKeepsTheMissingFinalBreak)
{
    ed.SetText(SjisString("a\r\nb"));
    EXPECT_EQ(ed.LineCount(), 2);
    EXPECT_EQ(ed.RowAttribute(1), 2);
    ed.AddLine(SjisString("c"));
    EXPECT_EQ(text(), "a\r\nb\r\nc");
    ed.SetText(SjisString("a\r\n"));
    EXPECT_EQ(ed.LineCount(), 1);
    ed.AddLine(SjisString("b"));
    EXPECT_EQ(text(), "a\r\nb\r\n");
    ed.InsertLine(0, SjisString("0"));
    ed.DeleteLine(1);
    EXPECT_EQ(text(), "0\r\nb\r\n");
    EXPECT_EQ(ed.GetLine(5).bytes(), "");
    ed.SetLine(1, SjisString("B"));
    EXPECT_EQ(ed.GetLine(1).bytes(), "B");
    int changes = 0;
    QObject::connect(&ed, &TEditor::textChanged, [&] { ++changes; });
    ed.BeginUpdate();
    ed.AddLine(SjisString("x"));
    ed.AddLine(SjisString("y"));
    EXPECT_EQ(changes, 0);
    ed.EndUpdate();
    EXPECT_EQ(changes, 1);
}

TEST_F(EditorWidgetTest, DroppedFilesReachTheEvent)
{
    QStringList got;
    ed.OnDropFiles = [&](TEditor*, const QStringList& files) { got = files; };
    auto* md = new QMimeData;
    md->setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.html")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.css")) });
    QDragEnterEvent enter(cell(0, 0), Qt::CopyAction, md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(cell(0, 0)), Qt::CopyAction, md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed.viewport(), &drop);
    EXPECT_EQ(got, (QStringList { QStringLiteral("/tmp/a.html"), QStringLiteral("/tmp/b.css") }));
    delete md;
}

TEST_F(EditorWidgetTest, ScrollingAndCaretGeometry)
{
    std::string big;
    for (int i = 0; i < 500; ++i)
        big += "line " + std::to_string(i) + "\r\n";
    ed.SetText(SjisString(big));
    const int vis = ed.VisibleRows();
    ASSERT_GT(vis, 5);
    key(Qt::Key_PageDown);
    EXPECT_EQ(ed.Row(), vis);
    EXPECT_GT(ed.TopRow(), 0); // scrolled to show the caret
    EXPECT_EQ(ed.verticalScrollBar()->value(), ed.TopRow());
    const QPoint p = ed.CaretPixelPos();
    EXPECT_EQ(p.y(), ed.TextAreaTop() + (ed.Row() - ed.TopRow()) * ed.RowHeight());
    ed.SetTopRow(100);
    EXPECT_EQ(ed.TopRow(), 100);
    ed.ScrollCaret();
    EXPECT_LE(ed.TopRow(), ed.Row());
    EXPECT_GT(ed.TopRow() + vis, ed.Row());
}

TEST_F(EditorWidgetTest, FontCellsFollowTheMeasuredAdvances)
{
    // The stored Windows font name is substituted by an installed CJK font.
    const QFontInfo info(ed.EditorFont());
    EXPECT_FALSE(info.family().isEmpty());
    EXPECT_GT(ed.CellWidth(), 0);
    const QFontMetrics fm(ed.EditorFont());
    EXPECT_GE(2 * ed.CellWidth(), fm.horizontalAdvance(QChar(0x6F22)));
}

// Writes a picture of the editor when QC_EDITOR_SCREENSHOT names a file.
TEST(EditorScreenshot, JapaneseTextWithRulerNumbersMarksAndBox)
{
    const QString path = qEnvironmentVariable("QC_EDITOR_SCREENSHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "set QC_EDITOR_SCREENSHOT to a PNG path";
    TEditor ed;
    TEditorProp p = ed.Prop();
    p.Marks.DBSpaceMark.Visible = true;
    p.Marks.Underline.Visible = true;
    p.Leftbar.ZeroLead = true;
    ed.SetProp(p);
    ed.SetText(Sjis(QString::fromUtf16(u"<html>\r\n<head><title>日本語の文書</title></head>\r\n<body>\r\n"
                                        u"\t<p>吾輩は猫である。名前はまだ無い。</p>\r\n"
                                        u"\t<p>どこで生れたか　とんと見当がつかぬ。</p>\r\n"
                                        u"\t<a href=\"http://example.jp/\">リンク</a>\r\n"
                                        u"ﾊﾝｶｸｶﾀｶﾅ と ＡＢＣ１２３\r\n</body>\r\n</html>")));
    // HTML colouring with the colours of a fresh profile.
    ed.SetHighlighter(hl::CreateHighlighter(0));
    const QColor text(Qt::black), blue(0, 0, 255), green(0, 128, 0), maroon(128, 0, 0), purple(128, 0, 128),
        silver(192, 192, 192), red(255, 0, 0), teal(0, 128, 128);
    std::vector<TEditorColor> styles;
    styles.push_back({});
    for (const QColor& c : { text, blue, blue, green, maroon, maroon, purple, silver, red, red, teal, text, text })
        styles.push_back(TEditorColor { c, QColor(), false });
    ed.SetHighlightStyles(styles);
    ed.resize(760, 320);
    ed.show();
    ed.activateWindow();
    QApplication::setActiveWindow(&ed);
    ed.setFocus();
    ed.PutRowMark(1, 3);
    ed.PutRowMark(2, 5);
    ed.SetFreeCaret(true);
    ed.SetSelectionMode(smBox);
    ed.SetRowCol(3, 5);
    ed.Core().setCaret(ed::RowCol(5, 13), true);
    QApplication::processEvents();
    ASSERT_TRUE(ed.grab().save(path));
}

} // namespace

namespace {

// A lexer that counts its calls: the state is the number of open "{" so far,
// and every byte inside braces is item 1.
class CountingHighlighter : public hl::Highlighter {
public:
    mutable int calls = 0;
    int lexLine(std::string_view line, int state, hl::Item* items) const override
    {
        ++calls;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '{')
                ++state;
            items[i] = state > 0 ? 1 : 0;
            if (line[i] == '}' && state > 0)
                --state;
        }
        return state;
    }
};

class HighlightTest : public ::testing::Test {
protected:
    TEditor ed;
    std::shared_ptr<CountingHighlighter> hl = std::make_shared<CountingHighlighter>();
    QImage img;
    void SetUp() override
    {
        ed.resize(500, 300);
        ed.show();
        img = QImage(ed.viewport()->size(), QImage::Format_RGB32);
    }
    void paint()
    {
        QPainter p(&img);
        ed.viewport()->render(&p);
    }
    // The bounding box of the pixels of one colour.
    QRect box(QColor c) const
    {
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == c)
                    r |= QRect(x, y, 1, 1);
        return r;
    }
    int countPixels(QColor c) const
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    }
};

TEST_F(HighlightTest, LexesOnlyWhatIsPaintedAndStopsWhenStatesMatchAgain)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ed.SetText(SjisString(text));
    ed.SetHighlighter(hl);
    paint();
    const int vis = ed.VisibleRows();
    EXPECT_LE(hl->calls, 3 * (vis + 2)); // the visible lines, not the text
    ed.SetCaretPos(ed::TextPos(3000, 0));
    ed.ScrollCaret();
    paint();
    const int afterJump = hl->calls;
    EXPECT_GE(afterJump, 3000); // states up to the screen had to be computed once
    // Typing in the middle: the states after the line hold again at once.
    hl->calls = 0;
    ed.InputChar(SjisString("x"));
    paint();
    EXPECT_LE(hl->calls, 3 * (vis + 2));
    // Opening a brace changes every state below it, but only the painted lines are lexed.
    hl->calls = 0;
    ed.InputChar(SjisString("{"));
    paint();
    EXPECT_LE(hl->calls, 3 * (vis + 2));
}

TEST_F(HighlightTest, ItemStylesColourTheText)
{
    ed.SetText(SjisString("plain {coloured} plain"));
    ed.SetHighlighter(hl);
    const QColor yellow(255, 255, 0);
    std::vector<TEditorColor> styles(2);
    styles[1] = TEditorColor { QColor(255, 0, 0), yellow, true };
    ed.SetHighlightStyles(styles);
    paint();
    // Ten cells of "{coloured}" get the item's background, the row high.
    EXPECT_EQ(box(yellow), QRect(ed.TextAreaLeft() + 6 * ed.CellWidth(), ed.TextAreaTop(), 10 * ed.CellWidth(), ed.RowHeight()));
    EXPECT_GT(countPixels(QColor(255, 0, 0)), 0);
    ed.SetHighlighter(nullptr);
    paint();
    EXPECT_EQ(countPixels(yellow), 0);
}

TEST_F(HighlightTest, SelectionColoursCoverTheSelectedCells)
{
    TEditorProp p = ed.Prop();
    const QColor selBg(1, 2, 200);
    p.Colors.Select = TEditorColor { Qt::white, selBg, false };
    p.Marks.RetMark.Visible = false;
    ed.SetProp(p);
    ed.SetText(Sjis(QString::fromUtf16(u"ab漢字cd")));
    ed.SetCaretPos(ed::TextPos(0, 1));
    ed.Core().setCaretPos(ed::TextPos(0, 6), true); // "b漢字" = 5 cells
    paint();
    // The selected background spans exactly five cells: b and two double-byte characters.
    EXPECT_EQ(box(selBg), QRect(ed.TextAreaLeft() + ed.CellWidth(), ed.TextAreaTop(), 5 * ed.CellWidth(), ed.RowHeight()));
}

TEST_F(EditorWidgetTest, DroppedTextIsInsertedOrRefused)
{
    ed.SetText(SjisString("abcd"));
    auto drop = [&](const QString& t) {
        QMimeData md;
        md.setText(t);
        QDragEnterEvent enter(cell(0, 2), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed.viewport(), &enter);
        QDropEvent ev(QPointF(cell(0, 2)), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed.viewport(), &ev);
    };
    drop(QString::fromUtf16(u"漢"));
    EXPECT_EQ(text(), "ab" + sj(u"漢") + "cd");
    drop(QString::fromUtf16(u"x€"));
    EXPECT_EQ(text(), "ab" + sj(u"漢") + "cd");
    EXPECT_EQ(g_beeps, 1);
}

TEST_F(EditorWidgetTest, StoredWindowsFontNameIsSubstituted)
{
    if (!QFontDatabase::families().contains(QStringLiteral("IPAGothic")))
        GTEST_SKIP() << "IPAGothic is not installed";
    EXPECT_EQ(QFontInfo(ed.EditorFont()).family(), QStringLiteral("IPAGothic"));
    const QFontMetrics fm(ed.EditorFont());
    EXPECT_EQ(2 * fm.horizontalAdvance(QLatin1Char('M')), fm.horizontalAdvance(QChar(0x6F22)));
}

} // namespace

namespace {

TEST_F(EditorWidgetTest, WrappedRowsFollowTheLineBreakRules)
{
    TEditorProp p = ed.Prop();
    p.WrapOption.WrapByte = 10;
    p.WrapOption.FollowRetMark = true;
    p.WrapOption.FollowStr = Sjis(u"、。」");
    p.WrapOption.LeadStr = Sjis(u"「");
    ed.SetProp(p);
    ed.SetWordWrap(true);
    ed.SetText(Sjis(QString::fromUtf16(u"あいうえお。かきくけ「こさし\r\nend")));
    ASSERT_EQ(ed.RowCount(), 4);
    EXPECT_EQ(ed.RowText(0).bytes(), sj(u"あいうえお。")); // pulled up
    EXPECT_EQ(ed.RowText(1).bytes(), sj(u"かきくけ"));     // 「 goes down
    EXPECT_EQ(ed.RowText(2).bytes(), sj(u"「こさし"));
    EXPECT_EQ(ed.RowAttribute(0), 1);
    EXPECT_EQ(ed.RowAttribute(2), 0);
    EXPECT_EQ(ed.RowAttribute(3), 2);
    EXPECT_EQ(ed.LineOffsetOf(2, 2), 22); // row 2 starts at byte 20 of its line (12 + 8 bytes before it)
    ed.SetCaretFromRow(0, 14);
    EXPECT_EQ(ed.Row(), 1);
    EXPECT_EQ(ed.Col(), 2);
    key(Qt::Key_Down);
    EXPECT_EQ(ed.Row(), 2);
    EXPECT_EQ(ed.Col(), 2);
    key(Qt::Key_End);
    EXPECT_EQ(ed.Col(), 8);
    typeText(QStringLiteral("!"));
    EXPECT_EQ(ed.GetLine(0).bytes(), sj(u"あいうえお。かきくけ「こさし!"));
    ed.SetWordWrap(false);
    EXPECT_EQ(ed.RowCount(), 2);
    EXPECT_EQ(ed.Row(), 0); // the caret keeps its place in the text
    EXPECT_EQ(ed.Col(), 29);
}

TEST_F(EditorWidgetTest, RulerLineNumbersAndMarginsPlaceTheTextArea)
{
    TEditorProp p = ed.Prop();
    p.Margin.Left = 5;
    p.Margin.Top = 3;
    p.Ruler.Visible = false;
    p.Leftbar.Visible = false;
    ed.SetProp(p);
    EXPECT_EQ(ed.TextAreaLeft(), 5);
    EXPECT_EQ(ed.TextAreaTop(), 3);
    p.Ruler.Visible = true;
    p.Leftbar.Visible = true;
    p.Leftbar.Column = 8;
    p.Margin.Line = 4;
    ed.SetProp(p);
    EXPECT_GT(ed.TextAreaTop(), 3);
    EXPECT_GT(ed.TextAreaLeft(), 8 * QFontMetrics(ed.EditorFont()).horizontalAdvance(QLatin1Char('0')));
    EXPECT_EQ(ed.RowHeight(), QFontMetrics(ed.EditorFont()).height() + 4);
    // Clicks map through the same geometry.
    ed.SetText(SjisString("0123456789\r\nabc"));
    click(cell(1, 2));
    EXPECT_EQ(ed.Row(), 1);
    EXPECT_EQ(ed.Col(), 2);
}

TEST_F(EditorWidgetTest, PageKeysScrollTheViewWithTheCaret)
{
    std::string big;
    for (int i = 0; i < 300; ++i)
        big += "row " + std::to_string(i) + "\r\n";
    ed.SetText(SjisString(big));
    const int vis = ed.VisibleRows();
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_EQ(ed.TopRow(), 2 * vis);
    EXPECT_EQ(ed.Row(), 2 * vis);
    key(Qt::Key_PageUp);
    EXPECT_EQ(ed.TopRow(), vis);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(ed.TopRow(), vis + 1);
    EXPECT_EQ(ed.Row(), vis); // Ctrl+Down scrolls without moving the caret

    // Paging down to the end stops with the last page shown whole; a text
    // shorter than the view does not scroll at all.
    for (int i = 0; i < 300 / vis + 2; ++i)
        key(Qt::Key_PageDown);
    EXPECT_EQ(ed.Row(), ed.RowCount() - 1);
    EXPECT_EQ(ed.TopRow(), ed.RowCount() - vis);
    ed.SetText(SjisString("one\r\ntwo\r\nthree"));
    key(Qt::Key_PageDown);
    EXPECT_EQ(ed.Row(), 2);
    EXPECT_EQ(ed.TopRow(), 0);
}

} // namespace

namespace {

// After any sequence of edits the colours are those of the final text lexed afresh.
TEST_F(HighlightTest, RelexingAfterEditsGivesTheColoursOfAFreshLex)
{
    std::vector<TEditorColor> styles(2);
    styles[1] = TEditorColor { QColor(255, 0, 0), QColor(255, 255, 0), false };
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += (i % 7 == 0 ? "{ open " : i % 11 == 0 ? "} close " : "plain ") + std::to_string(i) + "\r\n";
    ed.SetText(SjisString(text));
    ed.SetHighlighter(hl);
    ed.SetHighlightStyles(styles);
    auto& m = ed.Core().model();
    struct Step {
        int line;
        const char* insert;
        bool paintAfter;
        int top;
    };
    // The first three: states known far down, then an edit above that keeps its
    // state and one below it that changes every state after it.
    const Step steps[] = { { 399, "x", true, 370 }, { 5, "x", false, 370 }, { 200, "{", false, 190 }, { 10, "{", true, 0 }, { 300, "}", false, 0 }, { 5, "x", false, 0 }, { 200, "{{\r\n}", true, 190 },
        { 250, "}", false, 190 }, { 195, "\r\n\r\n", true, 190 }, { 3, "}}}", false, 190 }, { 380, "{", true, 370 } };
    for (const Step& st : steps) {
        m.replace(ed::TextPos(st.line, 0), ed::TextPos(st.line, 0), st.insert);
        ed.SetTopRow(st.top);
        if (st.paintAfter)
            paint();
    }
    TEditor fresh;
    fresh.resize(ed.size());
    fresh.show();
    fresh.SetText(ed.Text());
    fresh.SetHighlighter(std::make_shared<CountingHighlighter>());
    fresh.SetHighlightStyles(styles);
    for (int top : { 0, 100, 190, 370 }) {
        ed.SetTopRow(top);
        fresh.SetTopRow(top);
        paint();
        QImage other(fresh.viewport()->size(), QImage::Format_RGB32);
        QPainter p(&other);
        fresh.viewport()->render(&p);
        p.end();
        EXPECT_TRUE(img == other) << "rows from " << top;
    }
}

} // namespace

namespace {

// With QC_EDITOR_SCREENSHOT set, a second picture (name + "-wrap.png") of wrapped text.
TEST(EditorScreenshot, WrappedTextWithLineBreakRules)
{
    const QString path = qEnvironmentVariable("QC_EDITOR_SCREENSHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "set QC_EDITOR_SCREENSHOT to a PNG path";
    TEditor ed;
    TEditorProp p = ed.Prop();
    p.WrapOption.WrapByte = 20;
    p.WrapOption.FollowPunctuation = true;
    p.WrapOption.PunctuationStr = Sjis(u"、。，．,.｡､");
    p.WrapOption.FollowStr = Sjis(u"、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ");
    p.WrapOption.LeadStr = Sjis(u"（［｛「『([{｢");
    p.WrapOption.WordBreak = true;
    p.Ruler.GaugeRange = 8;
    ed.SetProp(p);
    ed.SetWordWrap(true);
    ed.SetText(Sjis(QString::fromUtf16(u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。\r\n"
                                        u"「何でも薄暗いじめじめした所でニャーニャー」泣いていた事だけは記憶している。\r\n"
                                        u"The quick brown fox jumps over the lazy dog again and again.")));
    ed.resize(460, 300);
    ed.show();
    QApplication::processEvents();
    ASSERT_TRUE(ed.grab().save(QString(path).replace(QStringLiteral(".png"), QStringLiteral("-wrap.png"))));
}

} // namespace

namespace {

TEST_F(EditorWidgetTest, DraggingPastTheBottomKeepsScrolling)
{
    std::string big;
    for (int i = 0; i < 200; ++i)
        big += "row " + std::to_string(i) + "\r\n";
    ed.SetText(SjisString(big));
    mouse(QEvent::MouseButtonPress, cell(0, 0), Qt::LeftButton);
    const QPoint below(cell(0, 2).x(), ed.viewport()->height() - 1);
    mouse(QEvent::MouseMove, below, Qt::LeftButton);
    const int rowAfterMove = ed.Row();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 400)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    mouse(QEvent::MouseButtonRelease, below, Qt::NoButton);
    EXPECT_GT(ed.Row(), rowAfterMove);
    EXPECT_GT(ed.TopRow(), 0);
    EXPECT_TRUE(ed.Selected());
    const int row = ed.Row();
    t.restart();
    while (t.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ed.Row(), row); // stops with the button
}

} // namespace

namespace {

// A subclass as the document editor builds one: its hooks run after the pack's drawing.
class HookedEditor : public TEditor {
public:
    std::vector<int> rows;
    int paints = 0, underlines = 0;
    QRect lastRowRect;
    int dblClicks = 0;

protected:
    void Paint(QPainter& p) override
    {
        TEditor::Paint(p);
        ++paints;
        p.setPen(Qt::green); // a vertical line at column 4
        const int x = TextAreaLeft() - HorzScrollOffset() + 4 * CellWidth();
        p.drawLine(x, TextAreaTop(), x, viewport()->height());
    }
    void DrawRow(QPainter& p, int row, const QRect& rowRect) override
    {
        TEditor::DrawRow(p, row, rowRect);
        rows.push_back(row);
        lastRowRect = rowRect;
    }
    void DrawUnderline(QPainter& p, int row, int y) override
    {
        TEditor::DrawUnderline(p, row, y);
        ++underlines;
    }
    void DblClick() override { ++dblClicks; } // no word selection
};

TEST(EditorHooks, SubclassDrawsAfterThePackAndReplacesDoubleClick)
{
    HookedEditor ed;
    TEditorProp p = ed.Prop();
    p.Marks.Underline.Visible = true;
    ed.SetProp(p);
    ed.SetText(SjisString("a\r\nb\r\nc"));
    ed.resize(400, 200);
    ed.show();
    QImage img(ed.viewport()->size(), QImage::Format_RGB32);
    {
        QPainter painter(&img);
        ed.viewport()->render(&painter);
    }
    EXPECT_EQ(ed.paints, 1);
    EXPECT_EQ(ed.underlines, 1);
    EXPECT_EQ(ed.rows, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(ed.lastRowRect.top(), ed.TextAreaTop() + 2 * ed.RowHeight());
    EXPECT_EQ(ed.lastRowRect.height(), ed.RowHeight());
    const int x = ed.TextAreaLeft() + 4 * ed.CellWidth();
    EXPECT_EQ(img.pixelColor(x, ed.viewport()->height() - 1), QColor(Qt::green));

    const QPoint at(ed.TextAreaLeft() + 1, ed.TextAreaTop() + 1);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, ed.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed.viewport(), &dbl);
    EXPECT_EQ(ed.dblClicks, 1);
    EXPECT_FALSE(ed.Selected());
}

} // namespace

namespace {

// The bar widens to the document's last number instead of cutting it.
TEST_F(EditorWidgetTest, LineNumbersBeyondTheSetDigitsWidenTheBar)
{
    TEditorProp p = ed.Prop();
    p.Leftbar.Column = 5;
    ed.SetProp(p);
    std::string text;
    for (int i = 0; i < 99998; ++i)
        text += "x\r\n";
    ed.SetText(SjisString(text + "x")); // 99,999 lines
    EXPECT_EQ(ed.LeftbarDigits(), 5);
    const int narrow = ed.TextAreaLeft();

    ed.SetText(SjisString(text + "x\r\n" + text + "x")); // 199,998 lines
    EXPECT_EQ(ed.LeftbarDigits(), 6);
    EXPECT_EQ(ed.LeftbarNumberText(ed.RowCount() - 1), QStringLiteral("199998"));
    EXPECT_EQ(ed.TextAreaLeft() - narrow, QFontMetrics(ed.EditorFont()).horizontalAdvance(QLatin1Char('0')));
    ed.SetSelStart(ed.TextLength());
    ed.ScrollCaret();
    QApplication::processEvents();

    // Counting from 0 the last number is one less; leading zeros fill the digits.
    p.Leftbar.ZeroBase = true;
    p.Leftbar.ZeroLead = true;
    ed.SetProp(p);
    ed.SetText(SjisString(text + "x\r\nx")); // 100,000 lines: 0 .. 99999
    EXPECT_EQ(ed.LeftbarDigits(), 5);
    EXPECT_EQ(ed.LeftbarNumberText(0), QStringLiteral("00000"));
    EXPECT_EQ(ed.LeftbarNumberText(99999), QStringLiteral("99999"));
}

} // namespace

namespace {

// Typed characters are one undo step until the caret moves, a line break is
// typed or another command runs. Steps: plain letters are typed as keys,
// "<" and ">" are the Left and Right keys, "|" a line break, "#" a click
// at the start of the text, "^" a paste of "P", "~" an input method commit
// of "日本".
struct UndoRunCase {
    const char* name;
    const char* steps;
    std::vector<std::string> afterEachUndo; // the text after each Undo, until none is left
};
void PrintTo(const UndoRunCase& c, std::ostream* os) { *os << c.name; }

class UndoRunTable : public EditorWidgetTest, public ::testing::WithParamInterface<UndoRunCase> {};

TEST_P(UndoRunTable, TypedRunsUndoAsOneStep)
{
    const UndoRunCase& c = GetParam();
    ed.SetText(SjisString(""));
    QApplication::clipboard()->setText(QStringLiteral("P"));
    for (const char* s = c.steps; *s; ++s) {
        switch (*s) {
        case '<': key(Qt::Key_Left); break;
        case '>': key(Qt::Key_Right); break;
        case '|': key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); break;
        case '#': click(cell(0, 0)); break;
        case '^': ed.PasteFromClipboard(); break;
        case '~': {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf16(u"日本"));
            QApplication::sendEvent(&ed, &commit);
            break;
        }
        default: typeText(QString(QLatin1Char(*s))); break;
        }
    }
    const std::string typed = cp932::toUtf8(ed.Text().view());
    std::vector<std::string> seen;
    while (ed.CanUndo() && seen.size() < 20) {
        ed.Undo();
        seen.push_back(cp932::toUtf8(ed.Text().view()));
    }
    EXPECT_EQ(seen, c.afterEachUndo);
    // Redo gives the runs back whole.
    for (std::size_t i = 0; i < c.afterEachUndo.size(); ++i)
        ed.Redo();
    EXPECT_FALSE(ed.CanRedo());
    EXPECT_EQ(cp932::toUtf8(ed.Text().view()), typed);
}

INSTANTIATE_TEST_SUITE_P(Table, UndoRunTable,
    ::testing::Values(
        UndoRunCase { "one_run", "abc", { "" } },
        UndoRunCase { "a_caret_move_ends_the_run", "ab<X", { "ab", "" } },
        UndoRunCase { "moving_back_to_the_end_still_ends_it", "ab<>c", { "ab", "" } },
        UndoRunCase { "a_click_ends_the_run", "ab#X", { "ab", "" } },
        UndoRunCase { "a_line_break_is_a_step_of_its_own", "ab|cd", { "ab\r\n", "ab", "" } },
        UndoRunCase { "another_command_ends_the_run", "ab^c", { "abP", "ab", "" } },
        UndoRunCase { "an_input_method_commit_joins_the_typing", "a~b", { "" } }),
    [](const auto& info) { return std::string(info.param.name); });

// UndoListMax counts steps: a typed run is one of them.
TEST_F(EditorWidgetTest, UndoListMaxKeepsThatManyTypedRuns)
{
    TEditorProp p = ed.Prop();
    p.UndoListMax = 2;
    ed.SetProp(p);
    ed.SetText(SjisString(""));
    typeText(QStringLiteral("one"));
    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    typeText(QStringLiteral("two"));
    ed.Undo();
    ed.Undo();
    EXPECT_FALSE(ed.CanUndo());
    EXPECT_EQ(cp932::toUtf8(ed.Text().view()), "one");
}

} // namespace

namespace {

// A pair that names no character is still one double-byte cell pair: the text
// after it is drawn in its own cells, whatever width the stand-in glyph has.
TEST(EditorPainting, TextAfterAnUnknownCharacterStaysInItsCells)
{
    TEditor ed;
    ed.resize(500, 200);
    ed.show();
    // Row 0: two unassigned pairs (0x85 0x40), row 1: four letters; "WW" in cells 4-5 of both.
    ed.SetText(SjisString("\x85\x40\x85\x40WW\r\nabcdWW\r\n"));
    ed.SetSelStart(ed::DocOffset(16));  // the caret (and its row's underline) on the last row
    QImage img(ed.viewport()->size(), QImage::Format_RGB32);
    {
        QPainter painter(&img);
        ed.viewport()->render(&painter);
    }
    // Which pixel columns of cells 4-5 of a row hold dark ink (anti-aliasing aside).
    auto inkColumns = [&](int row) {
        std::vector<bool> ink;
        const int top = ed.TextAreaTop() + row * ed.RowHeight();
        for (int x = ed.TextAreaLeft() + 4 * ed.CellWidth(); x < ed.TextAreaLeft() + 6 * ed.CellWidth(); ++x) {
            bool dark = false;
            for (int y = top; y < top + ed.RowHeight(); ++y)
                dark = dark || qGray(img.pixel(x, y)) < 96;
            ink.push_back(dark);
        }
        return ink;
    };
    const std::vector<bool> letters = inkColumns(1);
    EXPECT_NE(std::count(letters.begin(), letters.end(), true), 0);
    EXPECT_EQ(inkColumns(0), letters);
}

} // namespace
