#pragma once

// The program's file dialogs: one family of components over a non-native
// QFileDialog, placed on the main window's monitor, opened again at the size the
// user last enlarged one of them to during the run, with our own preview panes.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>

// Options of a dialog component (a subset of the classic open-dialog flags).
enum TOpenOption : unsigned {
    ofNone = 0,
    ofReadOnly = 1u << 0,          // (kept for completeness; no read-only box is shown)
    ofOverwritePrompt = 1u << 1,   // save: ask before replacing an existing file
    ofHideReadOnly = 1u << 2,      // no read-only box (always so here)
    ofAllowMultiSelect = 1u << 3,  // several files at once
    ofPathMustExist = 1u << 4,     // the folder of a typed name must exist
    ofFileMustExist = 1u << 5,     // a typed name must name an existing file
    ofCreatePrompt = 1u << 6,      // open: a typed name of a missing file is accepted after a question
    ofEnableSizing = 1u << 7,      // the dialog is resizable and remembers its growth
    ofOldStyleDialog = 1u << 8,    // no extensions (no panes, no size memory)
};
using TOpenOptions = unsigned;

// One filter entry: the caption shown and the patterns it really matches.
struct TFileFilterEntry {
    QString caption;
    QStringList patterns;  // "*.htm", "*.php*", ...
};

// "desc|pat; pat|desc|pat" -> entries. Patterns are separated by ";" (blanks trimmed).
QList<TFileFilterEntry> ParseFileFilter(const QString& filter);
// Entries -> the form QFileDialog parses: "caption-free-text (p1 p2)"; "*.*" becomes "*".
QStringList QtNameFiltersFor(const QList<TFileFilterEntry>& entries);

// Text of the text preview for a file name: empty for a pattern ("*" or "?"), a
// folder or a missing file; at most the first 1024 bytes of a file otherwise,
// decoded as opening the file would decode them (UTF-16, UTF-8, JIS, EUC-JP).
// A file that exists but cannot be read sets *error to the system's message.
QString TextPreviewOf(const QString& fileName, QString* error = nullptr);
// Whether a file name is a form file (extension .dfm, .~df or .~dfm, any letter case).
bool IsFormFileName(const QString& fileName);

class TCoolOpenDialog;

// Runs a prepared QFileDialog and answers its dialog code. The default runner
// calls exec(); tests install one that answers the dialog themselves (select a
// file and accept, resize it, look at its panes).
using TFileDialogRunner = std::function<int(TCoolOpenDialog& component, QFileDialog& dialog)>;

class TCoolOpenDialog : public QObject {
    Q_OBJECT
public:
    explicit TCoolOpenDialog(QObject* owner = nullptr);
    ~TCoolOpenDialog() override;

    // The component's properties (as the classic component has them).
    QString FileName;      // the chosen (first) file, full path
    QStringList Files;     // every chosen file
    QString Filter;        // "desc|patterns|desc|patterns..."
    int FilterIndex = 1;   // counted from 1; 0 or less selects the first entry
    QString InitialDir;
    QString DefaultExt;    // without the dot
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
    QString Title;
    bool PlaceBar = true;  // the places list (the sidebar) is shown

    // Events, fired as the classic component fires them.
    std::function<void()> OnShow;
    std::function<void()> OnClose;
    std::function<void()> OnSelectionChange;

    // Runs the dialog modally; true when the user confirmed.
    virtual bool Execute();
    virtual bool IsSaveDialog() const { return false; }

    // The dialog while it is shown (none otherwise).
    QFileDialog* DialogWindow() const { return m_dialog; }
    // The name the user is on while the dialog is shown: the typed name or the
    // selected file, as a full path.
    QString CurrentFileName() const { return m_currentName; }

    // Positions a dialog window: centred horizontally, a third from the top, on
    // the monitor of the main form (or the first monitor).
    static void PlaceDialog(QWidget* window);
    static void SetMainForm(QWidget* form);

    // The growth the user gave the last resizable dialog of the family this run.
    static QSize RememberedGrowth();
    static void ResetRememberedGrowth();

    static void SetDialogRunner(TFileDialogRunner runner);  // empty: the default runner
    static TFileDialogRunner DialogRunner();

    // The natural size of a dialog before any growth is applied.
    QSize NaturalSize() const { return m_naturalSize; }

    // The switch for the newest file dialogs: when on, a dialog that adds no
    // panes of its own is the desktop's file dialog where the desktop has one.
    static void SetUseLatestCommonDialogs(bool on);
    static bool UseLatestCommonDialogs();
    // Whether this dialog is the desktop's own when it is run.
    bool UsesDesktopDialog() const;

protected:
    // Whether the dialog adds panes of its own (then it is always ours).
    virtual bool HasOwnPanes() const { return false; }

    // Hooks for the family: add panes on show, follow the selection, free on close.
    virtual void DialogShown(QFileDialog& dialog);
    virtual void SelectionChanged(QFileDialog& dialog);
    virtual void DialogClosing(QFileDialog& dialog);
    // After a size change of a dialog the component made resizable.
    virtual void DialogResized(QFileDialog& dialog);
    // The panel below the dialog's own controls (created on demand while shown).
    QWidget* ExtensionPanel(QFileDialog& dialog);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setCurrentName(const QString& name);

    QPointer<QFileDialog> m_dialog;
    QPointer<QWidget> m_panel;
    QString m_currentName;
    QSize m_naturalSize;
    QSize m_lastSize;
    bool m_sizing = false;
};

class TCoolSaveDialog : public TCoolOpenDialog {
    Q_OBJECT
public:
    explicit TCoolSaveDialog(QObject* owner = nullptr);
    bool IsSaveDialog() const override { return true; }
};

// The picture preview area below the dialog's controls: a label naming the
// picture and a paint box showing it.
class TCOPDCustomArea : public QWidget {
    Q_OBJECT
public:
    explicit TCOPDCustomArea(QWidget* parent = nullptr);

    void LoadFile(const QString& fileName);
    QString LabelText() const;
    const QPixmap& Picture() const { return m_picture; }
    QWidget* PaintBox() const { return m_paintBox; }

    // Where a picture of size pic is drawn in a paint box of size client.
    static QRect PreviewRect(QSize client, QSize pic);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PaintBoxWidget;
    QLabel* m_label = nullptr;
    QWidget* m_paintBox = nullptr;
    QPixmap m_picture;
    friend class PaintBoxWidget;
};

class TCoolOpenPictureDialog : public TCoolOpenDialog {
    Q_OBJECT
public:
    explicit TCoolOpenPictureDialog(QObject* owner = nullptr);
    TCOPDCustomArea* Area() const { return m_area; }

    // The filter of every picture format the program reads.
    static QString PictureFilter();

protected:
    bool HasOwnPanes() const override { return true; }
    void DialogShown(QFileDialog& dialog) override;
    void SelectionChanged(QFileDialog& dialog) override;
    void DialogClosing(QFileDialog& dialog) override;

private:
    QPointer<TCOPDCustomArea> m_area;
};

// Adds nothing this program uses.
class TExtChangeOpenDialog : public TCoolOpenDialog {
    Q_OBJECT
public:
    using TCoolOpenDialog::TCoolOpenDialog;
};

// An open dialog with a panel below its controls.
class TEnhOpenDialog : public TExtChangeOpenDialog {
    Q_OBJECT
public:
    using TExtChangeOpenDialog::TExtChangeOpenDialog;

protected:
    bool HasOwnPanes() const override { return true; }
};

// The document dialogs: a check box "内容をプレビューする(&P)" and a read-only
// pane with the beginning of the selected file.
class TTextOpenDialog : public TEnhOpenDialog {
    Q_OBJECT
public:
    explicit TTextOpenDialog(QObject* owner = nullptr);

    bool Preview() const { return m_preview; }
    void SetPreview(bool on);

    QCheckBox* PreviewCheck() const { return m_check; }
    QPlainTextEdit* PreviewPane() const { return m_pane; }

    // Shows an error report for a file that exists but cannot be read; tests
    // replace it. The default shows a warning box.
    static void SetErrorReporter(std::function<void(const QString&)> reporter);

protected:
    void DialogShown(QFileDialog& dialog) override;
    void SelectionChanged(QFileDialog& dialog) override;
    void DialogClosing(QFileDialog& dialog) override;

private:
    void RefreshPreview();

    bool m_preview = false;
    QPointer<QCheckBox> m_check;
    QPointer<QPlainTextEdit> m_pane;
};

class TTextSaveDialog : public TTextOpenDialog {
    Q_OBJECT
public:
    explicit TTextSaveDialog(QObject* owner = nullptr);
    bool IsSaveDialog() const override { return true; }
};
