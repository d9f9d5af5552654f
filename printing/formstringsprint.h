#pragma once

// The print settings dialog: printer information and setup, font, margins,
// columns, line numbers, tab size, header and footer, with apply, print and
// preview. It works on its own copy of the printer's settings; apply and a
// completed print copy them back.

#include "printing/stringsprinter.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDialEdit;

class TFormStringsPrint : public QDialog {
    Q_OBJECT
public:
    TFormStringsPrint(const TStringsPrinter& printer, const QStringList& lines, QWidget* owner = nullptr);

    // Shows the dialog on a copy of printer's settings; true (and the settings
    // copied back) when it ends with apply or a completed print.
    static bool Execute(TStringsPrinter& printer, const QStringList& lines, const QString& title,
                        QWidget* owner = nullptr);
    // Tests run the modal dialog themselves.
    static void SetRunner(std::function<int(TFormStringsPrint&)> runner);

    TStringsPrinter StringsPrinter1;

    QLabel* LabelPrinter = nullptr;
    QLabel* LabelOrientation = nullptr;
    QLabel* LabelPaper = nullptr;
    QPushButton* ButtonPrinterSetup = nullptr;
    QLabel* LabelFontName = nullptr;
    QLabel* LabelFontSize = nullptr;
    QPushButton* ButtonFont = nullptr;
    TDialEdit* DialMarginLeft = nullptr;
    TDialEdit* DialMarginRight = nullptr;
    TDialEdit* DialMarginTop = nullptr;
    TDialEdit* DialMarginBottom = nullptr;
    TDialEdit* DialColumnSpace = nullptr;
    QCheckBox* CheckLineNumber = nullptr;
    TDialEdit* DialColumnCount = nullptr;
    TDialEdit* DialTabSize = nullptr;
    QButtonGroup* GroupHeader = nullptr;
    QButtonGroup* GroupFooter = nullptr;
    QLineEdit* EditHeader = nullptr;
    QLineEdit* EditFooter = nullptr;
    QToolButton* ButtonHeaderCodes = nullptr;
    QToolButton* ButtonFooterCodes = nullptr;
    QPushButton* ButtonApply = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonPreview = nullptr;

    // The field-code menu items (their first two characters are appended).
    static QStringList FieldCodeItems();
    void AppendFieldCode(QLineEdit* edit, const QString& item);
    void RefreshPrinterInfo();

private:
    void showSettings();
    void readControls();
    void updateBandEnabling();
    void printClicked();
    void previewClicked();
    QStringList m_lines;
};
