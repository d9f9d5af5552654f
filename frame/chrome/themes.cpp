/*
 * Turns the stored toolbar and menu numbers into an application style, palettes for the bar
 * classes and colours for one window's strips. ApplyTheme first records the starting style and
 * palette, then replaces the application style only if a number changed, and finally colours the
 * window on each call. The globals hold what is in force, so a number out of range falls back to
 * them.
 */
#include "frame/chrome/themes.h"

#include "foundation/controls/fourthtabset.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <qdrawutil.h>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QWidget>

namespace {

struct Theme {
    const char* name;
    const char* style;  // base style; null: the style the program started with
    QColor bar;         // bars and menus; invalid: the application's palette
    QColor highlight;   // a hovered item
    QColor highlightText;
};

// The row index is the StyleToolbar number, so inserting or reordering rows would change what
// stored options mean. A row without colours leaves the bars in the starting palette.
const Theme kThemes[] = {
    {"Default", nullptr, {}, {}, {}},
    {"Default", "Windows", {}, {}, {}},
    {"OfficeXP", "Fusion", QColor(0xF0, 0xEE, 0xE8), QColor(0xC1, 0xD2, 0xEE), QColor(Qt::black)},
    {"Office2003", "Fusion", QColor(0xC4, 0xDA, 0xFA), QColor(0xFF, 0xD2, 0x8C), QColor(Qt::black)},
    {"Office2007", "Fusion", QColor(0xD7, 0xE6, 0xF7), QColor(0xFF, 0xE7, 0xA2), QColor(Qt::black)},
    {"Stripes", "Fusion", QColor(0xE4, 0xE4, 0xE4), QColor(0x9C, 0xB4, 0xD8), QColor(Qt::black)},
    {"Aluminum", "Fusion", QColor(0xDA, 0xDA, 0xDE), QColor(0xA8, 0xB8, 0xD0), QColor(Qt::black)},
};
constexpr int kThemeCount = int(sizeof(kThemes) / sizeof(kThemes[0]));

const char* const kTagBars[] = {"TagBarBasic", "TagBarFontStyle", "TagBarExChar", "TagBarForm", "TagBarLayout",
                                "TagBarLink", "TagBarPageSet", "TagBarRegTag", "TagBarRStyle", "TagBarScript",
                                "TagBarStruct", "TagBarStyle", "TagBarTable"};

// -1 until a valid theme number has been applied.
int g_theme = -1;
int g_menuStyle = 0;
QString g_startStyle;
QPalette g_startPalette;

// The base style with the menus' frame drawn flat (one line) or raised (3-D)
// as the menu style asks; automatic leaves the base style's frame.
class TThemeStyle : public QProxyStyle {
public:
    TThemeStyle(QStyle* base, int menuStyle) : QProxyStyle(base), m_menuStyle(menuStyle) {}

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (pe == PE_FrameMenu && m_menuStyle != 0) {
            // A one-pixel outline drawn with drawRect reaches one pixel past the rectangle's width
            // and height, so a 100 by 50 frame is drawn as 99 by 49 to stay inside.
            const QRect r = opt->rect.adjusted(0, 0, -1, -1);
            if (m_menuStyle == 1) {
                p->setPen(opt->palette.color(QPalette::Dark));
                p->drawRect(r);
            } else {
                qDrawWinPanel(p, opt->rect, opt->palette, false);
            }
            return;
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }
    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override
    {
        // The reserved width has to match what drawPrimitive paints: 1 pixel for the flat line, 2
        // for the raised panel. Otherwise the items would overlap the frame or leave a gap.
        if (m == PM_MenuPanelWidth && m_menuStyle != 0)
            return m_menuStyle == 1 ? 1 : 2;
        return QProxyStyle::pixelMetric(m, opt, w);
    }

private:
    int m_menuStyle;
};

QPalette barPalette(const Theme& t)
{
    // Built from the starting palette and not the current one, so going from a coloured theme back
    // to "Default" leaves no colours behind.
    QPalette pal = g_startPalette;
    if (!t.bar.isValid())
        return pal;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Window, t.bar);
        pal.setColor(g, QPalette::Button, t.bar);
        pal.setColor(g, QPalette::Highlight, t.highlight);
        pal.setColor(g, QPalette::HighlightedText, t.highlightText);
    }
    // Disabled items take the bar colour but keep the starting palette's highlight.
    pal.setColor(QPalette::Disabled, QPalette::Window, t.bar);
    pal.setColor(QPalette::Disabled, QPalette::Button, t.bar);
    return pal;
}

// Expects a theme number already in range. Strips and toolbars are found by object name, and one
// the window lacks is passed over.
void colourStrips(QWidget* window, int theme)
{
    // Theme 4 alone gets the blue strips; theme 3 shares only the see-through toolbars with it.
    const bool blue = theme == 4;
    if (auto* palette = window->findChild<TFourthTabSet*>(QStringLiteral("TabSetTagPalette"))) {
        palette->Options().SetBackgroundColor(blue ? RGBToTColor(111, 157, 217) : clBtnShadow);
        palette->Options().SetFaceColor(blue ? RGBToTColor(227, 239, 255) : clBtnFace);
    }
    if (auto* side = window->findChild<TFourthTabSet*>(QStringLiteral("TabSetSpecialBar"))) {
        side->Options().SetBackgroundColor(blue ? RGBToTColor(191, 219, 255) : clBtnFace);
        side->Options().SetFaceColor(blue ? RGBToTColor(227, 239, 255) : clBtnFace);
    }
    // The palette's page toolbars: see-through on the two gradient themes,
    // else filled with the button face.
    const bool transparent = theme == 3 || theme == 4;
    for (const char* name : kTagBars) {
        if (auto* bar = window->findChild<QWidget*>(QLatin1String(name))) {
            bar->setAutoFillBackground(!transparent);
            if (!transparent) {
                QPalette p = bar->palette();
                p.setColor(QPalette::Window, p.color(QPalette::Button));
                bar->setPalette(p);
            }
        }
    }
}

} // namespace

QString ThemeName(int styleToolbar)
{
    // Numbers 0 and 1 both give "Default", so a name does not lead back to one number.
    return styleToolbar >= 0 && styleToolbar < kThemeCount ? QString::fromLatin1(kThemes[styleToolbar].name) : QString();
}

int CurrentTheme()
{
    return g_theme;
}

int CurrentMenuStyle()
{
    return g_menuStyle;
}

void ApplyTheme(QWidget* window, int styleToolbar, int styleMenu)
{
    // Must come before the first setStyle call, since afterwards the application would report the
    // theme's style instead of the one it started with.
    if (g_startStyle.isEmpty()) {
        g_startStyle = QApplication::style()->name();
        g_startPalette = QApplication::palette();
    }
    // With theme 3 in force, the numbers 9 and 1 keep theme 3 and make the menus flat. Before any
    // valid theme the result stays -1, and the menu number is then not kept either.
    const int theme = styleToolbar >= 0 && styleToolbar < kThemeCount ? styleToolbar : g_theme;
    const int menu = styleMenu >= 0 && styleMenu <= 2 ? styleMenu : g_menuStyle;
    if (theme >= 0 && (theme != g_theme || menu != g_menuStyle)) {
        const Theme& t = kThemes[theme];
        const QString base = t.style ? QString::fromLatin1(t.style) : g_startStyle;
        QStyle* style = QStyleFactory::create(base);
        if (!style)
            style = QStyleFactory::create(QStringLiteral("Fusion"));
        // The proxy takes ownership of its base style and the application takes ownership of the
        // proxy, so a new base is created for each change.
        QApplication::setStyle(new TThemeStyle(style, menu));
        const QPalette pal = barPalette(t);
        for (const char* cls : {"QToolBar", "QMenuBar", "QMenu", "QStatusBar", "QDockWidget"})
            QApplication::setPalette(pal, cls);
        g_theme = theme;
        g_menuStyle = menu;
    }
    // Outside the change test, so another window still gets its colours when the numbers are the
    // same as before.
    if (window && g_theme >= 0)
        colourStrips(window, g_theme);
}
