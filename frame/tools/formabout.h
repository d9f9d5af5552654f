#pragma once

// The version box "バージョン情報": the program's icon, name and version,
// the credits of the program and of the libraries it is built on, and the
// maker's web address (opened when clicked).

#include <QDialog>

class QLabel;

// The maker's web site (the version box and the Help menu open it) and the
// outside HTML reference the Help menu opens.
extern const char* const kAuthorWebSite;
extern const char* const kRefwebSite;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* owner);

    QLabel* LabelVersion = nullptr;
    QLabel* LabelURLTitle = nullptr;

    // Shows the box modally (made and freed here).
    static void Execute(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
