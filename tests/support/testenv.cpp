/*
 * Creates temporary program, profile and home folders before a test, reads and writes whole files,
 * and gives the folder of the test sources.
 */
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TempFoldersTest::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    QDir().mkpath(programDir());
    QDir().mkpath(profileDir());
    QDir().mkpath(homeDir());
}

QByteArray TempFoldersTest::readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, just like an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TempFoldersTest::writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString testSourceDir()
{
    return QStringLiteral(QC_TEST_SOURCE_DIR);
}
