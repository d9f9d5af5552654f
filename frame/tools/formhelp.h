#pragma once

// The program's help: HTML pages in the program folder's help/ folder, shown
// in a help window. Two pages are made when they are opened, so that they
// always tell what the program has: "commands.html" (every menu with its
// commands and their keys) and "macroobjects.html" (the script objects with
// their properties and methods).

#include <QDialog>
#include <QTextBrowser>

class QMainWindow;

class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    THelpBrowser(QMainWindow* window, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QMainWindow* m_window;
};

// The page of the menus and commands of a window, and the page of the script objects.
QString CommandsHelpPage(QMainWindow& window);
QString MacroObjectsHelpPage();

class TFormHelp : public QDialog {
    Q_OBJECT
public:
    // Shows page (a file name in help/) in the help window; a missing page is
    // told to the user and answers false.
    static bool ShowPage(QMainWindow* window, const QString& page);
    static TFormHelp* Instance();

    THelpBrowser* Browser = nullptr;

private:
    explicit TFormHelp(QMainWindow* window);
};
