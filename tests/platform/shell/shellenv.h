#pragma once

#include "platform/shell/mounts.h"
#include "platform/sys/sysenv.h"
#include "tests/support/testenv.h"

#include <QDir>

#include <memory>

// A namespace of its own: a private home (with its trash under
// .local/share/Trash), a desktop folder, and a mount table of "/" and one
// volume "USBDISK" mounted at <root>/media/usb.
class ShellEnvironmentTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        QDir().mkpath(homeDir() + QStringLiteral("/Desktop"));
        QDir().mkpath(mountDir());
        sys::Environment env;
        env.homeFolder = homeDir();
        m_env = std::make_unique<sys::ScopedEnvironment>(env);
        const QString mount = mountDir();
        m_mounts = std::make_unique<shell::ScopedMountSource>([mount] {
            return QList<shell::MountEntry>{{QStringLiteral("/"), QString()}, {mount, QStringLiteral("USBDISK")}};
        });
    }
    void TearDown() override
    {
        m_mounts.reset();
        m_env.reset();
        TempFoldersTest::TearDown();
    }

    QString mountDir() const { return tempPath(QStringLiteral("media/usb")); }
    QString trashDir() const { return homeDir() + QStringLiteral("/.local/share/Trash"); }

private:
    std::unique_ptr<sys::ScopedEnvironment> m_env;
    std::unique_ptr<shell::ScopedMountSource> m_mounts;
};
