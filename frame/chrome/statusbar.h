#pragma once

// The main window's status bar "StatusbarMain": caret line and column, the
// modified and overwrite marks, the character code, the line end, the XHTML
// mark, and a message panel that shows the long hint of the control under the
// mouse, or for five seconds a bold message another part of the program puts
// there (a failed search, input the document's code cannot hold).

#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <QTimer>

#include <array>

class QAction;
class TEditor;

class TStatusBarMain : public QStatusBar {
    Q_OBJECT
public:
    enum Panel { pnLine, pnColumn, pnModified, pnOverwrite, pnCode, pnLineEnd, pnXhtml, pnMessage, PanelCount };

    explicit TStatusBarMain(QWidget* window);

    // The status bar of a window (none when it has another or none).
    static TStatusBarMain* Of(QWidget* window);

    QLabel* PanelLabel(int panel) const { return m_panels[std::size_t(panel)]; }
    QString PanelText(int panel) const { return m_panels[std::size_t(panel)]->text(); }
    bool PanelEnabled(int panel) const { return m_panels[std::size_t(panel)]->isEnabled(); }
    bool MessageBold() const { return m_panels[pnMessage]->font().bold(); }

    // The panels and the window caption from the active editor; each text is
    // written only when it differs, so an idle pass with nothing changed
    // repaints nothing.
    void UpdateStatusBar();

    // A transient message: bold, replaced by the current hint after 5 seconds
    // or at the next change of the hint.
    void ShowMessage(const QString& text);
    // The long part of the current hint in normal type (empty for none or "nil").
    void ShowLongHint();
    // The hint of the control under the mouse changed (its status tip).
    void SetCurrentHint(const QString& hint);
    QTimer* TimerMessageErase() const { return m_timer; }

    // A double click on panel: go to line, overwrite mode, the code dialog,
    // XHTML mode.
    void StatusbarMainPanelDblClick(int panel);

    // The names of the codes as the panels show them ("" outside the tables).
    static QString CharCodeName(int code);
    static QString LineEndName(int code);
    // The long part of a hint "short|long" (the whole text without a "|").
    static QString GetLongHint(const QString& hint);

    // An editor refused input: its message, in bold.
    void EditorInputRefused(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setText(int panel, const QString& text);
    void setPanelEnabled(int panel, bool on);
    void runCommand(const char* name);

    QWidget* m_window;
    std::array<QLabel*, PanelCount> m_panels{};
    QTimer* m_timer;
    QString m_hint;
};

// Puts a transient message into the status bar of the window (nothing when it
// has none): the road of every part that reports in the status bar.
void ShowStatusMessage(QWidget* window, const QString& text);

// The message for input the document's code cannot hold.
QString RefusedInputMessage(const QString& text);
