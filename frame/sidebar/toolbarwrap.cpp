#include "frame/sidebar/toolbarwrap.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace {

// The room a separator leaves between two buttons of a row.
constexpr int kSeparatorGap = 6;

// Rows of buttons for the commands of a hidden toolbar, each a button for
// one command (a separator a gap); the rows follow the width they are given.
class TToolbarRows : public QWidget {
public:
    explicit TToolbarRows(QToolBar* bar) : QWidget(bar->parentWidget()), m_bar(bar)
    {
        setObjectName(bar->objectName() + QStringLiteral("Rows"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        bar->installEventFilter(this);
        rebuild();
    }

    QToolBar* Bar() const { return m_bar; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override
    {
        const int w = widest();
        return QSize(w, place(std::max(width(), w), false));
    }
    QSize minimumSizeHint() const override { return QSize(widest(), place(widest(), false)); }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        // A change of enabled or checked states is the buttons' own; only
        // a command that comes, goes or is shown or hidden rebuilds. The kind
        // of event is asked first: a toolbar being destroyed still sends its
        // children's events here when it is no longer a toolbar.
        if (t == QEvent::ActionAdded || t == QEvent::ActionRemoved || t == QEvent::ActionChanged) {
            if (watched == m_bar.data() && !m_pending) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] {
                    m_pending = false;
                    if (shownActions() != m_actions)
                        rebuild();
                });
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // The commands the rows show: a widget stays on its toolbar.
    QList<QAction*> shownActions() const
    {
        QList<QAction*> list;
        if (!m_bar)
            return list;
        for (QAction* a : m_bar->actions())
            if (a->isVisible() && !qobject_cast<QWidgetAction*>(a))
                list << a;
        return list;
    }

    void rebuild()
    {
        for (QToolButton* b : std::as_const(m_buttons))
            delete b;
        m_buttons.clear();
        m_actions = shownActions();
        for (QAction* a : std::as_const(m_actions)) {
            if (a->isSeparator()) {
                m_buttons << nullptr;
                continue;
            }
            auto* b = new QToolButton(this);
            b->setDefaultAction(a);
            b->setAutoRaise(true);
            b->setToolButtonStyle(m_bar->toolButtonStyle());
            b->setIconSize(m_bar->iconSize());
            // A command with a menu drops it down as on the toolbar.
            if (const auto* own = qobject_cast<QToolButton*>(m_bar->widgetForAction(a)))
                b->setPopupMode(own->popupMode());
            else if (a->menu())
                b->setPopupMode(QToolButton::MenuButtonPopup);
            b->show();
            m_buttons << b;
        }
        updateGeometry();
        place(width(), true);
    }

    int widest() const
    {
        int w = 0;
        for (const QToolButton* b : m_buttons)
            if (b)
                w = std::max(w, b->sizeHint().width());
        return w;
    }

    // Lays the buttons out on width (or only measures); answers the height.
    int place(int width, bool move) const
    {
        int x = 0, y = 0, row = 0;
        for (QToolButton* b : m_buttons) {
            if (!b) {
                x += x > 0 ? kSeparatorGap : 0;
                continue;
            }
            const QSize s = b->sizeHint();
            if (x > 0 && x + s.width() > width) {
                x = 0;
                y += row;
                row = 0;
            }
            if (move)
                b->setGeometry(QRect(QPoint(x, y), s));
            x += s.width();
            row = std::max(row, s.height());
        }
        return y + row;
    }

    QPointer<QToolBar> m_bar;
    QList<QAction*> m_actions;
    QList<QToolButton*> m_buttons;  // null for a separator
    bool m_pending = false;
};

TToolbarRows* rowsOf(const QToolBar* bar)
{
    if (!bar || !bar->parentWidget())
        return nullptr;
    for (QObject* child : bar->parentWidget()->children())
        if (auto* rows = dynamic_cast<TToolbarRows*>(child); rows && rows->Bar() == bar)
            return rows;
    return nullptr;
}

} // namespace

void SetToolbarWrap(QToolBar* bar, bool wrap)
{
    if (!bar || !bar->parentWidget())
        return;
    TToolbarRows* rows = rowsOf(bar);
    if (!wrap) {
        if (rows) {
            delete rows;
            bar->show();
        }
        return;
    }
    if (rows)
        return;
    // The rows take the toolbar's place in its page.
    auto* box = qobject_cast<QBoxLayout*>(bar->parentWidget()->layout());
    const int at = box ? box->indexOf(bar) : -1;
    if (at < 0)
        return;
    rows = new TToolbarRows(bar);
    box->insertWidget(at + 1, rows);
    bar->hide();
}

bool ToolbarWrapped(const QToolBar* bar)
{
    return rowsOf(bar) != nullptr;
}
