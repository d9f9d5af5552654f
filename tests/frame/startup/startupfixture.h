#pragma once

#include "frame/startup/formsprash.h"
#include "frame/startup/startupcontroller.h"
#include "tests/support/profileenv.h"

#include <QThread>

#include <memory>
#include <utility>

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

    // A later program start in another thread, up to its guard (it waits for
    // this one's answer while this thread keeps the event loop going). True
    // when it goes on starting; isFirst: whether it then listens itself.
    bool SecondStart(const startup::StartupInputs& in, bool* isFirst = nullptr)
    {
        std::pair<bool, bool> result;
        std::unique_ptr<QThread> thread(QThread::create([&result, in] {
            startup::StartupController second(in);
            const bool goesOn = second.RunGuard();
            result = std::make_pair(goesOn, second.IsFirstInstance());
        }));
        thread->start();
        WaitFor([&] { return thread->isFinished(); }, 15000);
        thread->wait();
        if (isFirst)
            *isFirst = result.second;
        return result.first;
    }
};
