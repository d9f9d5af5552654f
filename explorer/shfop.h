#pragma once

// The file-operation component of the main window: copies, moves, renames
// and deletes (to the trash) a list of files through the namespace's file
// operation, and shows the properties of files.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <sys/stat.h>

class QWidget;

enum TwFuncOption { wCOPY, wDELETE, wMOVE, wRENAME };

enum TfFlagsOption {
    ALLOWUNDO,
    FILESONLY,
    MULTIDESTFILES,
    NOCONFIRMATION,
    NOCONFIRMMKDIR,
    RENAMEONCOLLISION,
    SILENT,
    SIMPLEPROGRESS,
    NO_CONNECTED_ELEMENTS,
    NOCOPYSECURITYATTRIBS,
    NOERRORUI,
    NORECURSION,
    WANTMAPPINGHANDLE,
    WANTNUKEWARNING,
};

// A set of TfFlagsOption.
class TfFlagsOptions {
public:
    TfFlagsOptions() = default;
    TfFlagsOptions(std::initializer_list<TfFlagsOption> options)
    {
        for (TfFlagsOption o : options)
            m_bits |= 1u << o;
    }
    bool Contains(TfFlagsOption o) const { return m_bits & (1u << o); }
    bool operator==(const TfFlagsOptions& other) const { return m_bits == other.m_bits; }
    // The operation flags of the file operation.
    unsigned OperationFlags() const;

private:
    unsigned m_bits = 0;
};

// One file involved in an operation; with GetFileList also its display
// name, icon and file data.
struct TSHFOPFile {
    QString path;
    QString displayName;
    int iconIndex = -1;
    struct stat data {};
};

class TSHFOP : public QObject {
    Q_OBJECT
public:
    explicit TSHFOP(QObject* owner = nullptr);

    bool GetFileList = false;
    QString ProgressTitle;
    QStringList FromFFList;
    QString ToFolder;
    TwFuncOption OperationF = wCOPY;
    TfFlagsOptions Options{ALLOWUNDO};
    // Called before the operation; clearing execFlag cancels it.
    std::function<void(TSHFOP* sender, bool& execFlag)> OnPrepared;

    // Runs the operation; true when it succeeded and no part was cancelled.
    bool Execute();
    // The files the last Execute involved (every file inside a folder).
    const QList<TSHFOPFile>& FileList() const { return m_files; }
    bool Aborted() const { return m_aborted; }

    // The properties of the named files of folder, or of folder itself when
    // no name is given, through the properties command of their context
    // menu; with confirm the user is asked first. Failures raise EShellError.
    void ShowProperties(const QString& folder, const QStringList& names, bool confirm);

private:
    QWidget* ownerWindow() const;
    QStringList expandSources() const;

    QList<TSHFOPFile> m_files;
    bool m_aborted = false;
};

// Whether name matches a pattern of "*" (any run) and "?" (one character);
// every other character, "[" included, stands for itself.
bool MatchesWildcard(const QString& name, const QString& pattern);
