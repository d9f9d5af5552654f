/*
 * Turns an image index into an icon, either the desktop theme's or one drawn here from a table
 * row's shape, glyph and colour. ImageListIcon looks up the row, asks DrawnImageListIcon for the
 * drawn icon and hands it to the theme lookup as the fallback. The drawn icon holds only an
 * engine, which calls drawImage when a size is first wanted and keeps the result. The icon caches
 * live as long as the program and are used without locks, so these functions belong on the GUI
 * thread, as Qt's pixmaps do.
 */
#include "frame/commands/imagelist.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace commands {
namespace {

// The shape settles the frame, the room left for the glyph and where the row's colour goes;
// drawImage has one case for each.
enum class Shape {
    Tag,    // a rounded box with the element's letters: markup put into the text
    Page,   // a sheet with a folded corner: a document or file command
    Arrow,  // the glyph alone, large: moves and directions
    Round,  // a filled circle with a white glyph: tools, help and macros
    Mark,   // a thin box around the glyph: text and selection commands
};

// Rows must have static storage: the lookup table keeps pointers to them and each icon engine a
// reference.
struct Image {
    int index;
    const char* theme;  // freedesktop icon name, nullptr for our own only
    Shape shape;
    const char* glyph;  // UTF-8
    unsigned colour;    // 0xRRGGBB
};

// One colour for each group of commands, so that related images look alike. Rows outside these
// groups give their colour as a literal.
constexpr unsigned kFile = 0x3B5B8C;
constexpr unsigned kEdit = 0x4A4A4A;
constexpr unsigned kFind = 0x1E6E9E;
constexpr unsigned kMove = 0x2F7D32;
constexpr unsigned kHelp = 0x1565C0;
constexpr unsigned kFont = 0x1A3D9E;
constexpr unsigned kLogic = 0x00796B;
constexpr unsigned kLayout = 0x6A1B9A;
constexpr unsigned kStruct = 0x2E7D32;
constexpr unsigned kLink = 0x0D47A1;
constexpr unsigned kTable = 0xE65100;
constexpr unsigned kForm = 0x795548;
constexpr unsigned kScript = 0x827717;
constexpr unsigned kStyle = 0xAD1457;
constexpr unsigned kPage = 0x455A64;
constexpr unsigned kEntity = 0x5D4037;
constexpr unsigned kTagOp = 0xC62828;
constexpr unsigned kKeyMac = 0x8E2424;
constexpr unsigned kMacro = 0x33691E;
constexpr unsigned kDate = 0x00838F;
constexpr unsigned kTool = 0x37474F;

using S = Shape;

// The index is the key, not the position: there are gaps, such as 37, 57 to 59 and 84 to 92, and
// an index in a gap has no image. Indexes must be unique, since the lookup would keep only the
// last of two equal ones. A theme name may appear in more than one row, as "folder" does in 18 and
// 244. The order of the rows is the order in which ImageListIndexes returns them.
const Image kImages[] = {
    { 0, "document-new", S::Page, "+", kFile },
    { 1, "document-open", S::Page, "↗", kFile },
    { 2, "document-save", S::Page, "↓", kFile },
    { 3, "document-save-all", S::Page, "⇊", kFile },
    { 4, "document-close", S::Page, "×", kFile },
    { 5, "edit-undo", S::Arrow, "↶", kEdit },
    { 6, "edit-redo", S::Arrow, "↷", kEdit },
    { 7, "edit-cut", S::Mark, "✂", kEdit },
    { 8, "edit-copy", S::Page, "❐", kEdit },
    { 9, "edit-paste", S::Page, "⇩", kEdit },
    { 10, "edit-delete", S::Arrow, "✕", kTagOp },
    { 11, "edit-find", S::Round, "?", kFind },
    { 12, "go-down", S::Arrow, "▼", kFind },
    { 13, "go-up", S::Arrow, "▲", kFind },
    { 14, "edit-find-replace", S::Mark, "⇄", kFind },
    { 15, "go-next", S::Arrow, "→", kMove },
    { 16, "go-previous", S::Arrow, "←", kMove },
    { 17, "bookmarks", S::Round, "★", 0xC9A100 },
    { 18, "folder", S::Mark, "▰", 0xC9A100 },
    { 19, "text-x-generic", S::Page, "≡", kFile },
    { 20, "folder-open", S::Mark, "▱", 0xC9A100 },
    { 21, "bookmark-new", S::Round, "☆", 0xC9A100 },
    { 22, nullptr, S::Arrow, "◂", kMove },
    { 23, nullptr, S::Arrow, "▸", kMove },
    { 24, "go-first", S::Arrow, "⇤", kMove },
    { 25, "go-last", S::Arrow, "⇥", kMove },
    { 26, "dialog-information", S::Round, "i", kHelp },
    { 27, "help-contents", S::Round, "?", kHelp },
    { 28, "help-about", S::Round, "i", kPage },
    { 29, "window-close", S::Page, "⨯", kTagOp },
    { 30, nullptr, S::Mark, "▭", kEdit },
    { 31, nullptr, S::Mark, "▤", kEdit },
    { 32, "go-jump", S::Mark, "#", kMove },
    { 33, "go-top", S::Arrow, "⇞", kMove },
    { 34, "go-bottom", S::Arrow, "⇟", kMove },
    { 35, nullptr, S::Round, "✎", 0xC9A100 },
    { 36, "document-save-as", S::Page, "…", kFile },
    { 38, "application-exit", S::Round, "✖", kTagOp },
    { 39, nullptr, S::Mark, "JIS", kFile },
    { 40, "edit-select-all", S::Mark, "A", kEdit },
    { 41, "preferences-system", S::Round, "⚙", kTool },
    { 42, "preferences-desktop", S::Round, "✎", kTool },
    { 43, "insert-text", S::Page, "⇲", kFile },
    { 44, nullptr, S::Page, "T", kFile },
    { 45, nullptr, S::Page, "T", kPage },
    { 46, nullptr, S::Page, "C", kPage },
    { 47, "format-text-bold", S::Tag, "B", kFont },
    { 48, "format-text-italic", S::Tag, "I", kFont },
    { 49, "format-text-strikethrough", S::Tag, "S", kFont },
    { 50, "format-text-underline", S::Tag, "U", kFont },
    { 51, nullptr, S::Tag, "TT", kFont },
    { 52, nullptr, S::Tag, "P", kStruct },
    { 53, nullptr, S::Tag, "P/", kStruct },
    { 54, "format-justify-left", S::Tag, "P◧", kLayout },
    { 55, "format-justify-center", S::Tag, "P◫", kLayout },
    { 56, "format-justify-right", S::Tag, "P◨", kLayout },
    { 60, nullptr, S::Tag, "F", kFont },
    { 61, nullptr, S::Tag, "↵", kLayout },
    { 62, nullptr, S::Tag, "A+", kFont },
    { 63, nullptr, S::Tag, "a-", kFont },
    { 64, nullptr, S::Tag, "x²", kFont },
    { 65, nullptr, S::Tag, "x₂", kFont },
    { 66, nullptr, S::Tag, "EM", kLogic },
    { 67, nullptr, S::Tag, "ST", kLogic },
    { 68, nullptr, S::Tag, "{}", kLogic },
    { 69, nullptr, S::Tag, "CI", kLogic },
    { 70, nullptr, S::Tag, "DF", kLogic },
    { 71, nullptr, S::Tag, "KB", kLogic },
    { 72, nullptr, S::Tag, "SA", kLogic },
    { 73, nullptr, S::Tag, "x", kLogic },
    { 74, nullptr, S::Tag, "@", kLogic },
    { 75, nullptr, S::Page, "<>", kPage },
    { 77, nullptr, S::Tag, "A", kLink },
    { 78, nullptr, S::Tag, "◧", kLayout },
    { 79, nullptr, S::Tag, "◫", kLayout },
    { 80, nullptr, S::Tag, "◨", kLayout },
    { 81, nullptr, S::Tag, "—", kLayout },
    { 82, nullptr, S::Tag, "≡", kLayout },
    { 83, "insert-image", S::Tag, "IMG", kLink },
    { 93, nullptr, S::Tag, "<", kEntity },
    { 94, nullptr, S::Tag, ">", kEntity },
    { 95, nullptr, S::Tag, "&", kEntity },
    { 96, nullptr, S::Tag, "\"", kEntity },
    { 97, nullptr, S::Tag, "␣", kEntity },
    { 98, nullptr, S::Tag, "©", kEntity },
    { 99, nullptr, S::Tag, "®", kEntity },
    { 100, nullptr, S::Tag, "H", kStruct },
    { 101, nullptr, S::Tag, "NB", kLayout },
    { 102, nullptr, S::Tag, "WB", kLayout },
    { 103, nullptr, S::Tag, "PRE", kLayout },
    { 104, nullptr, S::Tag, "❝", kStruct },
    { 105, nullptr, S::Round, "U", kTool },
    // The browsers' own icons, chosen for each browser in the options.
    { 106, nullptr, S::Round, "N", 0x00695C },
    { 107, nullptr, S::Round, "N", 0x283593 },
    { 108, nullptr, S::Round, "◉", 0x2E7D32 },
    { 109, nullptr, S::Round, "◉", 0xEF6C00 },
    { 110, nullptr, S::Tag, "HD", kPage },
    { 111, nullptr, S::Tag, "BD", kPage },
    { 113, nullptr, S::Tag, "HT", kPage },
    { 114, nullptr, S::Tag, "TI", kPage },
    { 115, nullptr, S::Tag, "ME", kPage },
    { 116, nullptr, S::Round, "✎", kTagOp },
    { 117, nullptr, S::Round, "↺", kTagOp },
    { 118, nullptr, S::Tag, "<+>", kStruct },
    { 119, nullptr, S::Tag, "#", kLink },
    { 120, nullptr, S::Tag, "↵|", kLink },
    { 121, "insert-table", S::Tag, "▦", kTable },
    { 122, nullptr, S::Tag, "TR", kTable },
    { 123, nullptr, S::Tag, "TD", kTable },
    { 124, nullptr, S::Tag, "CA", kTable },
    { 125, nullptr, S::Tag, "•", kTable },
    { 126, nullptr, S::Tag, "1.", kTable },
    { 127, nullptr, S::Tag, "LI", kTable },
    { 128, nullptr, S::Tag, "DL", kTable },
    { 129, nullptr, S::Tag, "DT", kTable },
    { 130, nullptr, S::Tag, "!-", kStruct },
    { 131, nullptr, S::Mark, "X", kPage },
    { 132, nullptr, S::Mark, "▌", kTool },
    { 133, nullptr, S::Mark, "▁", kTool },
    { 134, "format-text-direction-ltr", S::Mark, "↩", kEdit },
    { 135, nullptr, S::Round, "A", kTool },
    { 136, nullptr, S::Round, "B", kTool },
    { 137, nullptr, S::Round, "C", kTool },
    { 138, nullptr, S::Tag, "DIV", kStyle },
    { 141, nullptr, S::Tag, "OK", kForm },
    { 142, nullptr, S::Tag, "◪", kForm },
    { 143, nullptr, S::Tag, "ab", kForm },
    { 144, nullptr, S::Tag, "¶", kForm },
    { 145, nullptr, S::Tag, "…", kForm },
    { 146, nullptr, S::Tag, "☑", kForm },
    { 147, nullptr, S::Tag, "▾", kForm },
    { 148, nullptr, S::Tag, "H", kForm },
    { 149, nullptr, S::Tag, "FM", kForm },
    { 150, nullptr, S::Tag, "LB", kForm },
    { 151, nullptr, S::Tag, "OP", kForm },
    { 156, nullptr, S::Tag, "H1", kStruct },
    { 157, nullptr, S::Tag, "H2", kStruct },
    { 158, nullptr, S::Tag, "H3", kStruct },
    { 159, nullptr, S::Tag, "H4", kStruct },
    { 160, nullptr, S::Tag, "H5", kStruct },
    { 161, nullptr, S::Tag, "H6", kStruct },
    { 162, "color-select", S::Round, "■", kStyle },
    { 163, nullptr, S::Mark, "<>", kTagOp },
    { 164, nullptr, S::Arrow, "<◂", kTagOp },
    { 165, nullptr, S::Arrow, "▸>", kTagOp },
    { 166, nullptr, S::Tag, "BT", kForm },
    { 167, nullptr, S::Tag, "FS", kForm },
    { 168, nullptr, S::Tag, "LG", kForm },
    { 169, nullptr, S::Tag, "SP", kStyle },
    { 170, nullptr, S::Tag, "FR", kPage },
    { 171, nullptr, S::Tag, "F", kPage },
    { 172, nullptr, S::Tag, "NF", kPage },
    { 173, nullptr, S::Tag, "IF", kPage },
    { 174, nullptr, S::Tag, "+", kStruct },
    { 175, nullptr, S::Tag, "−", kStruct },
    { 176, nullptr, S::Tag, "AC", kStruct },
    { 177, nullptr, S::Tag, "AB", kStruct },
    { 178, nullptr, S::Tag, "Q", kStruct },
    { 179, nullptr, S::Tag, "CSS", kStyle },
    { 180, nullptr, S::Tag, ".+", kStyle },
    { 181, nullptr, S::Tag, "LK", kStyle },
    { 182, nullptr, S::Tag, ".✎", kStyle },
    { 183, nullptr, S::Tag, "JS", kScript },
    { 184, nullptr, S::Tag, "J", kScript },
    { 185, nullptr, S::Tag, "VB", kScript },
    { 186, nullptr, S::Tag, "%", kScript },
    { 187, nullptr, S::Tag, "?", kScript },
    { 188, nullptr, S::Tag, "NS", kScript },
    { 191, nullptr, S::Mark, "<×", kTagOp },
    { 192, nullptr, S::Mark, "×>", kTagOp },
    { 193, nullptr, S::Mark, "!-", kTagOp },
    { 194, nullptr, S::Mark, "→!", kTagOp },
    { 195, nullptr, S::Mark, "!→", kTagOp },
    { 196, nullptr, S::Mark, "</", kTagOp },
    { 197, nullptr, S::Mark, "<✕", kTagOp },
    { 198, nullptr, S::Mark, "[]", kTagOp },
    { 199, nullptr, S::Round, "T", kDate },
    { 200, nullptr, S::Round, "t", kDate },
    { 201, nullptr, S::Round, "D", kDate },
    { 202, nullptr, S::Round, "d", kDate },
    { 203, nullptr, S::Round, "◷", kDate },
    { 204, nullptr, S::Round, "1", kDate },
    { 205, nullptr, S::Round, "2", kDate },
    { 206, nullptr, S::Round, "3", kDate },
    { 207, nullptr, S::Round, "4", kDate },
    { 208, nullptr, S::Round, "✎", kLink },
    { 209, nullptr, S::Round, "R", kHelp },
    { 210, nullptr, S::Round, "F", kStyle },
    { 211, nullptr, S::Mark, "&;", kEntity },
    { 212, nullptr, S::Page, "T↓", kFile },
    { 213, nullptr, S::Page, "C", kFile },
    { 214, nullptr, S::Page, "C↓", kFile },
    { 217, "document-print", S::Page, "▤", kFile },
    { 218, "document-print-preview", S::Page, "◎", kFile },
    { 219, "view-refresh", S::Arrow, "⟳", kFile },
    { 220, "media-playback-start", S::Round, "▶", kKeyMac },
    { 221, "media-record", S::Round, "●", kKeyMac },
    { 222, "media-playback-stop", S::Round, "■", kKeyMac },
    { 223, nullptr, S::Round, "↓", kKeyMac },
    { 224, nullptr, S::Round, "↑", kKeyMac },
    { 225, "media-playback-pause", S::Round, "‖", kKeyMac },
    { 226, nullptr, S::Round, "×", kKeyMac },
    { 229, nullptr, S::Tag, "MS", kPage },
    { 230, nullptr, S::Tag, "MC", kPage },
    { 231, nullptr, S::Round, "⌨", kHelp },
    { 232, nullptr, S::Round, "N", 0x1565C0 },
    { 233, nullptr, S::Round, "M", 0xC62828 },
    { 234, nullptr, S::Round, "O", 0xCC0F16 },
    { 235, nullptr, S::Round, "◎", 0x6A1B9A },
    { 236, nullptr, S::Round, "N", 0x0D47A1 },
    { 237, "web-browser", S::Round, "◉", kHelp },
    { 238, nullptr, S::Mark, "<…", kTagOp },
    { 239, nullptr, S::Round, "M", kMacro },
    { 240, nullptr, S::Round, "+", kMacro },
    { 241, nullptr, S::Round, "▶", kMacro },
    { 242, nullptr, S::Round, "▷", kMacro },
    { 243, nullptr, S::Round, "≡", kMacro },
    { 244, "folder", S::Mark, "▰", kFile },
    { 246, nullptr, S::Round, "⟳", kMacro },
    { 249, nullptr, S::Round, "F", 0xE66000 },
    { 250, nullptr, S::Round, "S", 0x2E7D32 },
    { 251, nullptr, S::Round, "S", 0x1B8FE0 },
    { 252, nullptr, S::Round, "e", 0x1E88E5 },
    { 253, nullptr, S::Round, "◎", 0x607D8B },
};

const Image* findImage(int index)
{
    // Filled on the first call and never changed afterwards. The pointers stay valid because they
    // refer to the static table itself, which is why the loop variable has to be a reference: the
    // address of a copy would be dead after each turn.
    static const QHash<int, const Image*> kByIndex = [] {
        QHash<int, const Image*> t;
        for (const Image& i : kImages)
            t.insert(i.index, &i);
        return t;
    }();
    return kByIndex.value(index, nullptr);
}

QColor colourOf(unsigned rgb)
{
    // Each shift brings one byte down to the lowest place and the mask cuts off the rest: 0x3B5B8C
    // gives red 59, green 91 and blue 140.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The glyph as large as fits the box.
void drawGlyph(QPainter& p, const QRectF& box, const QString& glyph, const QColor& colour, bool bold)
{
    QFont font = ImageGlyphFont();
    font.setBold(bold);
    // Starts at the full height of the box and shrinks by one pixel until the glyph fits both
    // ways. A box 9.6 high tries pixel sizes 9, 8, 7 and so on; if nothing fits, the last one
    // tried, 4, is used, so a long glyph may stick out of a tiny box.
    qreal size = box.height();
    // Needed for boxes no higher than 4, where the loop does not run at all and the font would
    // keep its default size.
    font.setPixelSize(int(size));
    for (; size > 4; size -= 1) {
        font.setPixelSize(int(size));
        // Measures the ink and not the line height, so a flat glyph such as a dash may grow until
        // its width is the limit. It has to be measured again at every size, because hinting keeps
        // glyphs from scaling evenly.
        const QRectF r = QFontMetricsF(font).tightBoundingRect(glyph);
        if (r.width() <= box.width() && r.height() <= box.height())
            break;
    }
    p.setFont(font);
    // Replaces the painter's pen, so callers draw their frame before the glyph.
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, glyph);
}

// Draws one row's image as a square of the given side. The measures are fractions of the side, so
// the same code serves each size, apart from fixed insets of half a pixel that keep edges from
// being cut off at the border.
QPixmap drawImage(const Image& image, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents; without the fill, whatever lies outside the shape would
    // show garbage instead of the background.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = size;
    const QColor colour = colourOf(image.colour);
    // The table holds UTF-8; read as Latin-1, an arrow or symbol would turn into several wrong
    // letters.
    const QString glyph = QString::fromUtf8(image.glyph);
    switch (image.shape) {
    case Shape::Tag: {
        // Wider than high, to suit one to three letters. At side 32 the box starts at 0.5, 3.84
        // and measures 31 by 24.32.
        const QRectF box(0.5, s * 0.12, s - 1, s * 0.76);
        // The outline grows with the image: one pixel at side 16, two at 32.
        p.setPen(QPen(colour, s / 16.0));
        // A pale tone of the row's colour fills the box and a darker one draws the letters, so
        // they stay readable on it.
        p.setBrush(colour.lighter(185));
        p.drawRoundedRect(box, s * 0.15, s * 0.15);
        // The margins keep the letters off the outline. At side 32 they leave 24.6 by 19.2 for the
        // glyph.
        drawGlyph(p, box.adjusted(s * 0.1, s * 0.08, -s * 0.1, -s * 0.08), glyph, colour.darker(130), true);
        break;
    }
    case Shape::Page: {
        // The top edge stops short by the fold and a slanted line cuts the corner. At side 32 the
        // fold is 8.96: the edge ends at x 18.24 and the slant meets the right side at x 27.2, y
        // 10.56.
        const qreal fold = s * 0.28;
        QPainterPath page;
        page.moveTo(s * 0.15, s * 0.05);
        page.lineTo(s * 0.85 - fold, s * 0.05);
        page.lineTo(s * 0.85, s * 0.05 + fold);
        page.lineTo(s * 0.85, s * 0.95);
        page.lineTo(s * 0.15, s * 0.95);
        // Draws the left edge, from the last point back to the first.
        page.closeSubpath();
        // The sheet is the same grey and white in every row; here the colour marks only the glyph.
        p.setPen(QPen(QColor(110, 110, 110), s / 16.0));
        p.setBrush(Qt::white);
        p.drawPath(page);
        // The glyph's box begins at about a quarter of the height, so the glyph sits low on the
        // sheet, away from most of the cut corner.
        drawGlyph(p, QRectF(s * 0.17, s * 0.24, s * 0.66, s * 0.68), glyph, colour, true);
        break;
    }
    case Shape::Arrow:
        // There is no frame, so the glyph gets the whole square and comes out larger than in the
        // other shapes.
        drawGlyph(p, QRectF(0, 0, s, s), glyph, colour, true);
        break;
    case Shape::Round:
        // Without an outline the circle is one even area; a pen left on would add a rim of its
        // own.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
        // The glyph's square is small enough to lie inside the circle with its corners too: at
        // side 16 it is 9.6 wide, a diagonal of about 13.6 within a diameter of 15.
        drawGlyph(p, QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6), glyph, Qt::white, true);
        break;
    case Shape::Mark: {
        const QRectF box(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
        // The frame is dotted and left unfilled, so the background shows through and the glyph
        // stands out more than its box.
        p.setPen(QPen(colour, s / 16.0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        // Box and margin together leave the middle 72 percent of the side, about 23 pixels at side
        // 32.
        drawGlyph(p, box.adjusted(s * 0.08, s * 0.08, -s * 0.08, -s * 0.08), glyph, colour, true);
        break;
    }
    }
    return pixmap;
}

// Draws on first use, at the size asked for: building the bars draws nothing
// that is not shown.
class DrawnIconEngine : public QIconEngine {
public:
    // Keeps a reference to the row and draws nothing yet, so making an icon costs little even for
    // commands that are never shown.
    explicit DrawnIconEngine(const Image& image) : m_image(image) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Painting goes through pixmap, so repainting at a known size and mode takes the stored
        // picture.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    // Finds or makes the picture for one side length and mode. The on and off states look the
    // same, so the state is not part of the key.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The images are square, so the shorter side counts: 24 by 16 gives 16. The lower limit of
        // 1 guards against an empty size, for which the pixmap would be null and could not be
        // painted on.
        const int side = std::max(1, std::min(size.width(), size.height()));
        // Side and mode share one number, the mode in the low eight bits: side 16 in disabled
        // mode, which is 1, gives 16 * 256 + 1 = 4097. Modes are far below 256, so two pairs never
        // meet in one key.
        const quint64 key = quint64(side) << 8 | quint64(mode);
        auto it = m_pixmaps.find(key);
        if (it == m_pixmaps.end()) {
            QPixmap p = drawImage(m_image, side);
            // Only the disabled mode looks different. Active and selected icons get the normal
            // picture, each stored under its own key.
            if (mode == QIcon::Disabled) {
                // The loop reads and writes plain 32-bit pixels. Pixmaps often hold colours
                // already multiplied by their alpha, and changing the alpha of such pixels
                // separately would spoil them, hence the conversion first.
                QImage grey = p.toImage().convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < grey.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
                    for (int x = 0; x < grey.width(); ++x) {
                        // Squeezes the brightness into a band from 128 for black to 213 for white,
                        // so nothing stays dark, and halves the alpha, 255 becoming 127. Fully
                        // transparent pixels stay transparent.
                        const int g = 128 + qGray(line[x]) / 3;
                        line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
                    }
                }
                p = QPixmap::fromImage(grey);
            }
            it = m_pixmaps.insert(key, p);
        }
        return *it;
    }
    // The size asked for is the answer because the image is drawn to order, unlike an icon made
    // from files of fixed sizes.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // Qt calls this when a shared icon has to be separated. The copy refers to the same row and
    // starts with no stored pictures; it draws its own when needed.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_image); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }

private:
    // A reference, not a copy: the row has to outlive the engine, which holds for rows of the
    // static table and would not for a temporary.
    const Image& m_image;
    // Grows by one picture for each size and mode asked for and is freed with the engine.
    QHash<quint64, QPixmap> m_pixmaps;
};

QIcon drawnIcon(const Image& image)
{
    // QIcon takes ownership of the engine and deletes it with the last copy of the icon.
    return QIcon(new DrawnIconEngine(image));
}

} // namespace

QIcon DrawnImageListIcon(ImageIndex image)
{
    // Copies of a QIcon share their engine, so everyone who asks for an index also shares the
    // pictures already drawn for it.
    static QHash<int, QIcon> cache;
    const Image* i = findImage(image.value);
    // An index without a row gives an empty icon and leaves nothing in the cache; this includes
    // the -1 that stands for no image.
    if (!i)
        return QIcon();
    auto it = cache.find(image.value);
    if (it == cache.end())
        it = cache.insert(image.value, drawnIcon(*i));
    return *it;
}

QIcon ImageListIcon(ImageIndex image)
{
    // A cache apart from that of the drawn icons, because the same index can have a theme icon
    // here and a drawn one there.
    static QHash<int, QIcon> cache;
    const Image* i = findImage(image.value);
    if (!i)
        return QIcon();
    auto it = cache.find(image.value);
    if (it == cache.end()) {
        const QIcon drawn = DrawnImageListIcon(image);
        // fromTheme returns the drawn icon when the current theme lacks the name; rows without a
        // name never ask the theme. The choice is made on the first request for an index and kept
        // from then on.
        it = cache.insert(image.value, i->theme ? QIcon::fromTheme(QString::fromLatin1(i->theme), drawn) : drawn);
    }
    return *it;
}

QString ImageGlyph(ImageIndex image)
{
    const Image* i = findImage(image.value);
    // An index without a row gives a null string, so callers can tell it from a glyph by isEmpty.
    return i ? QString::fromUtf8(i->glyph) : QString();
}

QFont ImageGlyphFont()
{
    // Carries no size; drawGlyph sets that and the weight on its own copy. Where this family is
    // not installed, Qt picks a substitute, and since glyphs are measured each time they still get
    // fitted to their box.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QList<int> ImageListIndexes()
{
    QList<int> all;
    for (const Image& i : kImages)
        all << i.index;
    return all;
}

} // namespace commands

// The program icon is a resource of a static library: its data must be
// pulled in by name before the first use.
static void initDesktopResources()
{
    // This macro declares a function of the global namespace, so it must not be used inside a
    // namespace; hence this small function outside of commands.
    Q_INIT_RESOURCE(desktop);
}

QIcon commands::ProgramIcon()
{
    // Runs once. The resource has to be registered before the icon is made from its path, as the
    // path leads nowhere until then, and keeping both steps in one initialiser fixes that order.
    static const QIcon kIcon = [] {
        initDesktopResources();
        return QIcon(QStringLiteral(":/quorvane/quorvane-creator.svg"));
    }();
    return kIcon;
}
