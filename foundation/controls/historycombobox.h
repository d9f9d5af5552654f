#pragma once

// An editable combo box whose list is the history of the texts used before,
// newest first, kept in one section of an ini file: keys His0, His1, ... in
// list order, the values exactly as typed.

#include <QComboBox>
#include <QString>

class THistoryComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit THistoryComboBox(QWidget* parent = nullptr);

    // Entries kept after an add (10).
    int HistoryCount() const { return m_historyCount; }
    void SetHistoryCount(int n) { m_historyCount = n; }
    // Kept for forms that name a registry branch; there is no registry here,
    // so the registry form loads and saves nothing. Ends with "\".
    QString RegistryKey() const { return m_registryKey; }
    void SetRegistryKey(const QString& key);
    // The ini section; the control's object name when empty.
    QString SubKey() const { return m_subKey; }
    void SetSubKey(const QString& s) { m_subKey = s; }
    // Full path of the ini file.
    QString IniFileName() const { return m_iniFileName; }
    void SetIniFileName(const QString& path) { m_iniFileName = path; }
    bool SaveToIni() const { return m_saveToIni; }
    void SetSaveToIni(bool on) { m_saveToIni = on; }

    // The section in use: SubKey, or the object name.
    QString Section() const;

    // Replaces the items with the stored history (HistoryCount + 1 keys at
    // most, missing keys skipped). A missing file or section loads empty.
    void LoadHistory();
    // Takes the edit text into the history (a text that is blank at both
    // ends only changes nothing), moves a repeated text to the top, cuts the
    // list to HistoryCount and saves. False when the file could not be
    // written; the list keeps its change.
    bool AddHistory();
    // Writes the items: the section is erased and written again, His0 ...
    // without gaps. False when the file could not be written.
    bool SaveHistory();

private:
    int m_historyCount = 10;
    QString m_registryKey;
    QString m_subKey;
    QString m_iniFileName;
    bool m_saveToIni = false;
};
