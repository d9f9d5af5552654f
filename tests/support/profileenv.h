#pragma once

#include "foundation/folders.h"
#include "platform/sys/sysenv.h"
#include "tests/support/testenv.h"

#include <memory>

// A test whose program folder, home folder and login name ("tester") are the
// temporary folders of TempFoldersTest, with the profile "Default" under the
// program folder; the profile choice is restored afterwards.
class ProfileFoldersTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        sys::Environment env;
        env.programFolder = programDir();
        env.homeFolder = homeDir();
        env.userName = QStringLiteral("tester");
        m_env = std::make_unique<sys::ScopedEnvironment>(env);
        m_savedName = ProfileName;
        m_savedHome = UseHomeFolder;
        ProfileName = QStringLiteral("Default");
        UseHomeFolder = false;
    }
    void TearDown() override
    {
        ProfileName = m_savedName;
        UseHomeFolder = m_savedHome;
        m_env.reset();
        TempFoldersTest::TearDown();
    }

private:
    std::unique_ptr<sys::ScopedEnvironment> m_env;
    QString m_savedName;
    bool m_savedHome = false;
};
