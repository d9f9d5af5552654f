#pragma once

// "日付形式の設定": the small dialog that builds a date-format text. The
// format box shows, four times a second and at every change, what the format
// gives for the current date and time; the list below explains every
// specifier, and a double-click or Space on one appends it to the format.
// The dialog has no title bar of its own: a press on its panel or labels
// moves it.

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QListWidget;
class QTimer;

// One line of the specifier list: a heading (no specifier) or a specifier
// with its description.
struct TDateFormatLine {
    const char* specifier;  // nullptr: a heading
    const char* text;       // the heading, or the specifier's description
};

// The lines of the list, headings among them, in the order shown.
const QList<TDateFormatLine>& DateFormatLines();

class TFormSetDateFormat : public QDialog {
    Q_OBJECT
public:
    explicit TFormSetDateFormat(QWidget* owner);
    ~TFormSetDateFormat() override;

    // The preview shows the current date and time in the format's text.
    void UpdatePreview();
    // The specifier of list line row goes to the end of the format; a
    // heading (or no line) adds nothing.
    void AppendSpecifier(int row);

    QComboBox* ComboFormat = nullptr;
    QLabel* PanelPreview = nullptr;
    QListWidget* ListFormat = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer* m_timer = nullptr;
};
