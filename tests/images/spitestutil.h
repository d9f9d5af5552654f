#pragma once

// Plug-ins and pictures for the tests of the picture plug-in host: the
// program's GIF plug-in, the test plug-ins with wrong answers, the GIF files
// under fixtures/.

#include "foundation/picture.h"
#include "images/spi.h"
#include "images/spigraphic.h"
#include "platform/sys/sysenv.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <memory>

inline QString gifPlugin()
{
    return QStringLiteral(QC_GIF_SPI);
}
inline QString testPlugin(const char* kind)
{
    return QStringLiteral(QC_TEST_SPI_DIR) + QStringLiteral("/bad-") + QLatin1String(kind) + QStringLiteral(".spi");
}
inline QString fixture(const char* name)
{
    return testSourceDir() + QStringLiteral("/tests/images/fixtures/") + QLatin1String(name);
}

// A test with an empty program folder of its own, no plug-in manager and no
// plug-in format registered before or after it.
class SpiTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        sys::Environment env;
        env.programFolder = programDir();
        env.homeFolder = homeDir();
        env.userName = QStringLiteral("tester");
        m_env = std::make_unique<sys::ScopedEnvironment>(env);
        ASSERT_EQ(TSPIs::Instance(), nullptr);
    }
    void TearDown() override
    {
        manager.reset();
        UnregisterGraphicClass(DefaultSPIGraphicClass());
        m_env.reset();
        TempFoldersTest::TearDown();
    }

    // A copy of a plug-in in the program folder under name.
    QString install(const QString& plugin, const QString& name)
    {
        const QString to = programDir() + u'/' + name;
        EXPECT_TRUE(QFile::copy(plugin, to)) << plugin.toStdString();
        return to;
    }

    // A manager holding the plug-ins at these paths, in order.
    TSPIs& managerWith(const QStringList& plugins)
    {
        manager = std::make_unique<TSPIs>();
        for (const QString& p : plugins) {
            QString error;
            std::unique_ptr<TSPI> spi = TSPI::LoadSPI(p, &error);
            EXPECT_NE(spi, nullptr) << error.toStdString();
            manager->Add(std::move(spi));
        }
        return *manager;
    }

    // A file of these bytes in the temporary folder.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString p = tempPath(name);
        writeAll(p, bytes);
        return p;
    }

    std::unique_ptr<TSPIs> manager;

private:
    std::unique_ptr<sys::ScopedEnvironment> m_env;
};

// Two pictures with the same colours at every pixel (the alpha aside: a
// plug-in's bitmap has none, and a transparent pixel keeps its colour).
inline ::testing::AssertionResult SameColours(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.width() << "x" << a.height() << " and " << b.width()
                                             << "x" << b.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex
                                                     << a.pixel(x, y) << " and " << b.pixel(x, y);
    return ::testing::AssertionSuccess();
}

// The first frame as Qt's own GIF reader gives it.
inline QImage QtReads(const QString& path)
{
    QImageReader reader(path);
    return reader.read();
}
