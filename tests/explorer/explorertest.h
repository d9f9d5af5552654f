#pragma once

#include "explorer/shelltreeview.h"
#include "tests/foundation/controls/uitest.h"
#include "tests/platform/shell/shellenv.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

// Runs the event loop until pred holds or ms pass; answers pred.
inline bool waitFor(const std::function<bool()>& pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

// Waits until an explorer list has read its folder, as the program learns it
// (its loaded signal); false when it does not within ten seconds.
template <typename List>
bool waitLoaded(List* list)
{
    QSignalSpy spy(list, &List::loaded);
    while (list->Loading())
        if (!spy.wait(10000))
            return false;
    return true;
}

// The child of node whose text is text, or none.
inline TShellTreeNode* childNamed(QTreeWidgetItem* node, const QString& text)
{
    for (int i = 0; node && i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == text)
            return static_cast<TShellTreeNode*>(node->child(i));
    }
    return nullptr;
}

inline QStringList childTexts(QTreeWidgetItem* node)
{
    QStringList out;
    for (int i = 0; node && i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// Chooses the item whose text is caption from the next popup menu that opens
// (the menu runs its own loop); answers through chosenCaptions what it offered.
inline void chooseFromNextMenu(const QString& caption, QStringList* offered = nullptr)
{
    QTimer::singleShot(50, [caption, offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* pick = nullptr;
        for (QAction* a : menu->actions()) {
            if (offered && !a->isSeparator())
                *offered << a->text();
            if (a->text() == caption)
                pick = a;
        }
        if (pick && pick->isEnabled())
            menu->setActiveAction(pick), uitest::keyClick(menu, Qt::Key_Return);
        else
            menu->close();
    });
}
