/*
 * Builds a menu with one submenu for each entry of kKeys, filled with every modifier set of
 * kModifiers, and a single entry below a separator.
 */
#include "frame/usertags/specialkeymenu.h"

#include <QAction>
#include <QMenu>

namespace {

struct SpecialKey {
    // The submenu title; it can differ from the key's spelling, as BackSpace holds entries such as
    // Ctrl+BkSp.
    const char* submenu;
    const char* key; // as the captions spell it
};
const SpecialKey kKeys[] = {
    { "Enter", "Enter" }, { "Space", "Space" }, { "Tab", "Tab" }, { "BackSpace", "BkSp" }, { "Delete", "Del" },
};
const char* const kModifiers[] = {
    "Ctrl", "Shift", "Alt", "Ctrl+Shift", "Ctrl+Alt", "Shift+Alt", "Ctrl+Shift+Alt",
};

} // namespace

QMenu* CreateSpecialKeyMenu(QWidget* parent, std::function<void(const QString& keyText)> chosen)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenuSpecial"));
    auto add = [&](QMenu* to, const QString& caption) {
        // The caption is the key text; "&" would be taken for a mnemonic.
        QAction* a = to->addAction(caption);
        // The callback is copied into the connection and outlives this call, so whatever it refers
        // to must last as long as the menu. An empty callback is allowed and makes the entries do
        // nothing.
        QObject::connect(a, &QAction::triggered, menu, [chosen, caption] {
            if (chosen)
                chosen(caption);
        });
        return a;
    };
    for (const SpecialKey& k : kKeys) {
        QMenu* sub = menu->addMenu(QString::fromLatin1(k.submenu));
        for (const char* m : kModifiers) {
            const QString caption = QString::fromLatin1(m) + u'+' + QString::fromLatin1(k.key);
            QAction* a = add(sub, caption);
            // The system keeps this combination for itself.
            if (caption == QLatin1String("Ctrl+Alt+Del"))
                a->setEnabled(false);
        }
    }
    menu->addSeparator();
    add(menu, QStringLiteral("Shift+Ins"));
    return menu;
}
