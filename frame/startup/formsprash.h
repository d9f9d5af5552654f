#pragma once

#include <QWidget>

class QLabel;

// The splash window shown while the main window is being built: borderless,
// white, 330 x 185, centred on the screen, without owner.
class TFormSprash : public QWidget {
    Q_OBJECT
public:
    explicit TFormSprash(QWidget* parent = nullptr);
    ~TFormSprash() override;

    QLabel* LabelTitle = nullptr;
    QLabel* LabelMessage = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* ImageIcon = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The one splash window while it exists, else null.
extern TFormSprash* FormSprash;

// Creates the splash window, shows it and paints it at once.
void ShowSplashWindow();
// Sets the splash window's message and repaints it at once; nothing when there
// is no splash window.
void ShowSplashMessage(const QString& text);
// Closes and frees the splash window (the first idle of the main window).
void CloseSplashWindow();
