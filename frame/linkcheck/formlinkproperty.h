#pragma once

// "リンクのプロパティ": one row of the link checker's list, read only, with
// the advice that fits its state and kind.

#include "frame/linkcheck/linkmodel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TFormLinkProperty : public QDialog {
    Q_OBJECT
public:
    explicit TFormLinkProperty(QWidget* owner);

    // Fills the fields: the row's target, kind and state, the checked
    // document as the source and the position in bytes.
    void ShowRow(const QString& source, const TLinkRow& row);

    // Shows row modally (made and freed here).
    static void Execute(QWidget* owner, const QString& source, const TLinkRow& row);

    QTabWidget* PageControl = nullptr;
    QLineEdit* EditLinkTo = nullptr;
    QLineEdit* EditKind = nullptr;
    QLineEdit* EditState = nullptr;
    QLineEdit* EditLinkFrom = nullptr;
    QLineEdit* EditPosition = nullptr;
    QLabel* LabelAdvice = nullptr;
    QPushButton* ButtonOK = nullptr;
};
