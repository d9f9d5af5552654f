/*
 * Keeps texts used before as the items of an editable combo box and stores them in an ini section.
 * AddHistory edits the list and then calls SaveHistory; LoadHistory reads it back. Without
 * SaveToIni and a file name the list lives in memory alone.
 */
#include "foundation/controls/historycombobox.h"

#include "foundation/inifile.h"

#include <QCompleter>
#include <QLineEdit>

namespace {

QString hisKey(int n)
{
    return QStringLiteral("His") + QString::number(n);
}

// Blanks and control characters at both ends are not text.
bool blankText(const QString& s)
{
    // An empty string counts as blank; a no-break space lies above U+0020 and counts as text.
    for (QChar c : s)
        if (c.unicode() > u' ')
            return false;
    return true;
}

} // namespace

THistoryComboBox::THistoryComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Only AddHistory changes the list; Enter in the edit inserts nothing.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    // Completion must not change the letter case of what is typed.
    if (completer())
        completer()->setCaseSensitivity(Qt::CaseSensitive);
}

void THistoryComboBox::SetRegistryKey(const QString& key)
{
    m_registryKey = key.endsWith(QLatin1Char('\\')) ? key : key + QLatin1Char('\\');
}

QString THistoryComboBox::Section() const
{
    return m_subKey.isEmpty() ? objectName() : m_subKey;
}

void THistoryComboBox::LoadHistory()
{
    if (!m_saveToIni || m_iniFileName.isEmpty())
        return;
    const std::shared_ptr<TMemIniFile> ini = TMemIniFile::Shared(m_iniFileName);
    const QString section = Section();
    const QString typed = currentText();
    clear();
    // A HistoryCount of 10 reads His0 to His10, eleven keys; the next text added cuts the list to
    // ten.
    for (int n = 0; n <= m_historyCount; ++n) {
        if (ini->ValueExists(section, hisKey(n)))
            addItem(ini->ReadString(section, hisKey(n), QString()));
    }
    // Loading replaces the list, not what the user is typing.
    setEditText(typed);
}

bool THistoryComboBox::AddHistory()
{
    const QString text = currentText();
    if (blankText(text))
        return true;
    // Runs from the end so that a removal shifts no index still to be visited. Adding b to a, b, c
    // gives b, a, c.
    for (int i = count() - 1; i >= 0; --i) {
        if (itemText(i) == text)
            removeItem(i);
    }
    insertItem(0, text);
    setCurrentIndex(0);
    while (count() > std::max(0, m_historyCount))
        removeItem(count() - 1);
    // A HistoryCount of zero or less empties the list and the edit with it, so the text is put
    // back.
    if (count() == 0)
        setEditText(text);
    return SaveHistory();
}

bool THistoryComboBox::SaveHistory()
{
    if (!m_saveToIni || m_iniFileName.isEmpty())
        return true;
    const std::shared_ptr<TMemIniFile> ini = TMemIniFile::Shared(m_iniFileName);
    const QString section = Section();
    // Erasing first drops higher-numbered keys left from a longer list.
    ini->EraseSection(section);
    for (int i = 0; i < count(); ++i)
        ini->WriteString(section, hisKey(i), itemText(i));
    return ini->UpdateFile();
}
