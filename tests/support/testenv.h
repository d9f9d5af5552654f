#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs the event loop until pred() holds or ms have passed; answers pred().
template <class Pred>
bool WaitFor(Pred pred, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

// A test that needs files gets its own program folder and profile folder, both
// empty and removed afterwards.
class TempFoldersTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString programDir() const { return m_root.path() + QStringLiteral("/program"); }
    QString profileDir() const { return m_root.path() + QStringLiteral("/profile"); }
    QString homeDir() const { return m_root.path() + QStringLiteral("/home"); }
    QString tempPath(const QString& name) const { return m_root.path() + QLatin1Char('/') + name; }

    static QByteArray readAll(const QString& path);
    static void writeAll(const QString& path, const QByteArray& bytes);

private:
    QTemporaryDir m_root;
};

// The source tree (for golden fixtures under tests/).
QString testSourceDir();
