#pragma once

#include "frame/startup/formsprash.h"
#include "frame/startup/startupcontroller.h"
#include "tests/support/profileenv.h"

// A start-up test: the login name "alice", the temporary folders as program
// and home folder; the splash window is closed after each test.
class StartupFoldersTest : public ProfileEnvironmentTest {
protected:
    StartupFoldersTest() : ProfileEnvironmentTest(QStringLiteral("alice")) {}
    void TearDown() override
    {
        CloseSplashWindow();
        ProfileEnvironmentTest::TearDown();
    }

    // The start-up inputs of a program started from the home folder with args.
    startup::StartupInputs startupInputs(const QStringList& args, const QString& serverPath) const
    {
        startup::StartupInputs in;
        in.arguments = args;
        in.startFolder = homeDir();
        in.programFolder = programDir();
        in.loginName = QStringLiteral("alice");
        in.appDataFolder = homeDir() + QStringLiteral("/.config");
        in.serverPath = serverPath;
        return in;
    }
};
