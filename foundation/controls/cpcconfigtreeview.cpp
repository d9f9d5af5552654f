/*
 * Builds a settings tree of groups, check boxes and radio nodes whose switches are ordinary item
 * icons redrawn whenever a state changes. Nodes enter through addNode, which keeps one radio node
 * checked among siblings, and mouse and keyboard both end in ToggleNode, which asks
 * OnNodeChecking, changes the state and reports to OnNodeChecked. Changes made by code through
 * SetChecked or Select call neither of them. The casts from QTreeWidgetItem rely on the tree
 * holding nothing but TCPCTreeNode items below its invisible root.
 */
#include "foundation/controls/cpcconfigtreeview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <stdexcept>

// ------------------------------------------------------------------ nodes

TCPCTreeNode::TCPCTreeNode(TCPCNodeKind kind, const QString& text) : m_kind(kind)
{
    setText(0, text);
}

TCPCTreeNode::~TCPCTreeNode()
{
    // Set before the children go, so that a radio node deleted along with its parent does not hand
    // its check to a sibling that is about to go too.
    m_destroying = true;
    // A radio group keeps one checked node: when the checked one goes alone,
    // the first sibling that stays takes over.
    if (m_kind != TCPCNodeKind::Radio || !m_checked)
        return;
    auto* p = static_cast<TCPCTreeNode*>(parent());
    if (!p || p->m_destroying)
        return;
    for (int i = 0; i < p->childCount(); ++i) {
        TCPCTreeNode* s = p->Child(i);
        // This node is still in the parent's list, since the base destructor has not run yet, so
        // it has to be skipped.
        if (s != this && s->m_kind == TCPCNodeKind::Radio && !s->m_destroying) {
            s->SetChecked(true);
            return;
        }
    }
}

void TCPCTreeNode::SetChecked(bool on)
{
    // Groups have no switch and are ignored. Siblings are not touched, so a radio node is switched
    // through Select when the others must be cleared.
    if (!IsItem() || m_checked == on)
        return;
    m_checked = on;
    refreshIcon();
}

void TCPCTreeNode::Select()
{
    if (m_kind != TCPCNodeKind::Radio)
        return;
    if (QTreeWidgetItem* p = parent()) {
        for (int i = 0; i < p->childCount(); ++i) {
            auto* s = static_cast<TCPCTreeNode*>(p->child(i));
            if (s != this && s->m_kind == TCPCNodeKind::Radio)
                s->SetChecked(false);
        }
    }
    SetChecked(true);
}

TCPCConfigTreeView* TCPCTreeNode::Tree() const
{
    return static_cast<TCPCConfigTreeView*>(treeWidget());
}

void TCPCTreeNode::refreshIcon()
{
    // A node outside a tree has no style to draw with and gets no icon, which is why addNode
    // inserts it first and refreshes afterwards.
    if (TCPCConfigTreeView* tree = Tree())
        setIcon(0, tree->SwitchIcon(m_kind, m_checked));
}

// ------------------------------------------------------------------- tree

TCPCConfigTreeView::TCPCConfigTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    // Double clicks count as clicks on a switch, see mouseDoubleClickEvent, so they must not
    // expand nodes as well.
    setExpandsOnDoubleClick(false);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TCPCConfigTreeView::~TCPCConfigTreeView() = default;

void TCPCConfigTreeView::SetUseThemes(bool on)
{
    if (m_useThemes == on)
        return;
    m_useThemes = on;
    // Every switch is drawn again with the new look.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        // Only children are cast: the walk starts at the invisible root, which is a plain
        // QTreeWidgetItem.
        for (int i = 0; i < item->childCount(); ++i) {
            static_cast<TCPCTreeNode*>(item->child(i))->refreshIcon();
            walk(item->child(i));
        }
    };
    walk(invisibleRootItem());
}

QIcon TCPCConfigTreeView::SwitchIcon(TCPCNodeKind kind, bool checked) const
{
    QStyle* s = style();
    if (kind == TCPCNodeKind::Group)
        return s->standardIcon(QStyle::SP_DirIcon, nullptr, this);
    const qreal dpr = devicePixelRatioF();
    // The pixmap holds device pixels while the drawing below stays in a 16 by 16 space: at a ratio
    // of 1.5 it is 24 pixels wide.
    QPixmap pm(QSize(16, 16) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    const QStyle::PixelMetric wm = kind == TCPCNodeKind::Radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth;
    const QStyle::PixelMetric hm = kind == TCPCNodeKind::Radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight;
    const int w = qMin(16, s->pixelMetric(wm, &opt, this));
    const int h = qMin(16, s->pixelMetric(hm, &opt, this));
    // Centres the style's indicator, which is capped at 16 to fit the icon: a width of 13 starts
    // at (16 - 13) / 2 = 1.
    opt.rect = QRect((16 - w) / 2, (16 - h) / 2, w, h);
    if (!m_useThemes) {
        // The plain look: a framed box or circle with a mark, as the classic images.
        p.setRenderHint(QPainter::Antialiasing, kind == TCPCNodeKind::Radio);
        p.setPen(palette().color(QPalette::Text));
        p.setBrush(palette().color(QPalette::Base));
        const QRect r(2, 2, 12, 12);
        if (kind == TCPCNodeKind::Radio) {
            p.drawEllipse(r);
            if (checked) {
                p.setBrush(palette().color(QPalette::Text));
                p.drawEllipse(QRect(5, 5, 6, 6));
            }
        } else {
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (checked) {
                p.drawLine(4, 8, 7, 11);
                p.drawLine(7, 11, 12, 4);
            }
        }
        return QIcon(pm);
    }
    s->drawPrimitive(kind == TCPCNodeKind::Radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &p, this);
    return QIcon(pm);
}

TCPCTreeNode* TCPCConfigTreeView::addNode(TCPCTreeNode* parent, TCPCNodeKind kind, const QString& text, const QString& keyName)
{
    // Checked before the node is allocated, so nothing leaks on the throw. It also guarantees the
    // parent that the radio branch below dereferences.
    if (kind != TCPCNodeKind::Group && !parent)
        throw std::invalid_argument("CheckBox Items need a parent!");
    auto* node = new TCPCTreeNode(kind, text);
    node->KeyName = keyName;
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    if (kind == TCPCNodeKind::Radio) {
        // The first radio node under a parent becomes checked by itself; later ones stay unchecked
        // as long as a sibling is checked.
        bool any = false;
        for (int i = 0; i < parent->childCount() && !any; ++i) {
            TCPCTreeNode* s = parent->Child(i);
            any = s != node && s->Kind() == TCPCNodeKind::Radio && s->Checked();
        }
        if (!any)
            node->m_checked = true;
    }
    node->refreshIcon();
    return node;
}

TCPCTreeNode* TCPCConfigTreeView::AddGroupNode(TCPCTreeNode* parent, const QString& text, const QString& keyName)
{
    return addNode(parent, TCPCNodeKind::Group, text, keyName);
}

TCPCTreeNode* TCPCConfigTreeView::AddCheckBoxNode(TCPCTreeNode* parent, const QString& text, const QString& keyName)
{
    return addNode(parent, TCPCNodeKind::CheckBox, text, keyName);
}

TCPCTreeNode* TCPCConfigTreeView::AddRadioNode(TCPCTreeNode* parent, const QString& text, const QString& keyName)
{
    return addNode(parent, TCPCNodeKind::Radio, text, keyName);
}

// Walks down one level for each KeyName between backslashes: for "a\b" it finds "a" at the top,
// then "b" among its children. The comparison is case sensitive and the first match on a level
// wins. A trailing backslash is ignored, and a part that is not found gives null.
TCPCTreeNode* TCPCConfigTreeView::FindNodeByPath(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const QTreeWidgetItem* level = invisibleRootItem();
    QString rest = path;
    for (;;) {
        const int cut = rest.indexOf(QLatin1Char('\\'));
        const QString head = cut < 0 ? rest : rest.left(cut);
        rest = cut < 0 ? QString() : rest.mid(cut + 1);
        TCPCTreeNode* found = nullptr;
        for (int i = 0; i < level->childCount() && !found; ++i) {
            auto* n = static_cast<TCPCTreeNode*>(level->child(i));
            if (n->KeyName == head)
                found = n;
        }
        if (!found || rest.isEmpty())
            return found;
        level = found;
    }
}

void TCPCConfigTreeView::ToggleNode(TCPCTreeNode* node)
{
    if (!node || !node->IsItem())
        return;
    // The veto comes before any change and is asked even for a radio node that is already checked,
    // for which OnNodeChecked is then not called.
    if (OnNodeChecking && !OnNodeChecking(node))
        return;
    if (node->Kind() == TCPCNodeKind::CheckBox) {
        node->SetChecked(!node->Checked());
    } else {
        if (node->Checked())
            return;  // a checked radio node stays checked
        node->Select();
    }
    if (OnNodeChecked)
        OnNodeChecked(node);
}

void TCPCConfigTreeView::copyChildren(QTreeWidgetItem* dest, const QTreeWidgetItem* source, bool destIsRoot)
{
    for (int i = 0; i < source->childCount(); ++i) {
        auto* s = static_cast<const TCPCTreeNode*>(source->child(i));
        // The invisible root is no TCPCTreeNode, so null stands for the top level when addNode is
        // called.
        TCPCTreeNode* parent = destIsRoot ? nullptr : static_cast<TCPCTreeNode*>(dest);
        TCPCTreeNode* d = addNode(parent, s->Kind(), s->Text(), s->KeyName);
        d->HelpContext = s->HelpContext;
        d->Tag = s->Tag;
        if (d->IsItem()) {
            // Overrides the check addNode may have given to the first radio node. If the source
            // has its second one checked, the first copy is checked for a moment and cleared here.
            d->m_checked = s->m_checked;
            d->refreshIcon();
        }
        copyChildren(d, s, false);
        d->setExpanded(s->isExpanded());
    }
}

void TCPCConfigTreeView::AssignNodes(const TCPCConfigTreeView& source)
{
    clear();
    copyChildren(invisibleRootItem(), source.invisibleRootItem(), true);
    setAutoExpandDelay(source.autoExpandDelay());
    setIndentation(source.indentation());
    setRootIsDecorated(source.rootIsDecorated());
    setItemsExpandable(source.itemsExpandable());
    setToolTip(source.toolTip());
    m_options = source.m_options;
    m_ignoreClicks = source.m_ignoreClicks;
    // Comes last because the copied nodes were drawn with this tree's old look; if the setting
    // differs, all of them are drawn again.
    SetUseThemes(source.m_useThemes);
}

bool TCPCConfigTreeView::hitsImage(QTreeWidgetItem* item, const QPoint& pos) const
{
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualItemRect(item);
    // The style reserves room for the image only when the option says there is one, so icon, size
    // and text are filled in to get the position used for drawing.
    opt.features |= QStyleOptionViewItem::HasDecoration;
    opt.decorationSize = iconSize();
    opt.icon = item->icon(0);
    opt.text = item->text(0);
    opt.features |= QStyleOptionViewItem::HasDisplay;
    const QRect image = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, this);
    return image.contains(pos);
}

void TCPCConfigTreeView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // itemAt also finds the row from the indentation beside it, but visualItemRect starts after
    // that, so a click on the expand arrow does not toggle.
    const bool onRow = item && visualItemRect(item).contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && !m_ignoreClicks && onRow
        && (!(m_options & ctoMustClickInCheckBox) || hitsImage(item, event->position().toPoint())))
        ToggleNode(static_cast<TCPCTreeNode*>(item));
    // The tree's own mouse handling follows the toggle in every case.
    QTreeWidget::mousePressEvent(event);
}

void TCPCConfigTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is two clicks on a switch, never an edit or a hidden expand.
    mousePressEvent(event);
}

void TCPCConfigTreeView::keyPressEvent(QKeyEvent* event)
{
    // Alt+Space is left to the base class. Without a current item ToggleNode gets null and does
    // nothing, but the key still counts as handled.
    if (event->key() == Qt::Key_Space && !(event->modifiers() & Qt::AltModifier)) {
        ToggleNode(static_cast<TCPCTreeNode*>(currentItem()));
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
