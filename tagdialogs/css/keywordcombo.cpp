/*
 * Builds drop-down lists whose rows line up with the entries of a comma list, and translates
 * between the two by index. Empty captions become separator rows, and a handler attached to the
 * combo box moves the selection off them.
 */
#include "tagdialogs/css/keywordcombo.h"

#include "foundation/utils.h"

#include <QComboBox>

namespace {

bool isSeparator(const QComboBox* combo, int index)
{
    return index >= 0 && index < combo->count() && combo->itemText(index).isEmpty();
}

} // namespace

void AddKeywordItems(QComboBox* combo, const QStringList& captions)
{
    for (const QString& caption : captions) {
        if (caption.isEmpty())
            combo->insertSeparator(combo->count());
        else
            combo->addItem(caption);
    }
    // The property marks a combo box that already has the handler, so a second call adds rows
    // without connecting it twice.
    if (!combo->property("keywordGuard").toBool()) {
        combo->setProperty("keywordGuard", true);
        // A separator chosen by a program gives way to the item below it.
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
            // From the last row the selection wraps to row 0. setCurrentIndex signals again, so a
            // second separator directly below is passed too.
            if (isSeparator(combo, index))
                combo->setCurrentIndex(index + 1 < combo->count() ? index + 1 : 0);
        });
    }
}

QComboBox* NewKeywordList(const char* objectName, const QStringList& captions)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(objectName));
    combo->setMaxVisibleItems(16);
    AddKeywordItems(combo, captions);
    combo->setCurrentIndex(0);
    return combo;
}

QString SelectedKeyword(const QComboBox* combo, const QString& values)
{
    return CommaListItem(combo->currentIndex(), values);
}

bool SelectKeyword(QComboBox* combo, const QString& value, const QString& values)
{
    const int index = CommaListIndexOf(value, values);
    // The comma list may hold more entries than the combo box has rows.
    if (index < 0 || index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    return true;
}
