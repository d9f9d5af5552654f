#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane Creator"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quorvane Creator"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
