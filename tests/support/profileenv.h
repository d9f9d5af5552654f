#pragma once

#include "foundation/fakemainform.h"
#include "foundation/folders.h"
#include "platform/editor/editor.h"
#include "platform/sys/sysenv.h"
#include "tests/support/testenv.h"

#include <memory>
#include <utility>

// A test whose program folder and home folder are the temporary folders of
// TempFoldersTest, with the login name given (by default "tester"); the
// profile choice (ProfileName, UseHomeFolder) is restored afterwards.
class ProfileEnvironmentTest : public TempFoldersTest {
protected:
    explicit ProfileEnvironmentTest(QString loginName = QStringLiteral("tester"))
        : m_loginName(std::move(loginName))
    {
    }
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        sys::Environment env;
        env.programFolder = programDir();
        env.homeFolder = homeDir();
        env.userName = m_loginName;
        m_env = std::make_unique<sys::ScopedEnvironment>(env);
        m_savedName = ProfileName;
        m_savedHome = UseHomeFolder;
    }
    void TearDown() override
    {
        ProfileName = m_savedName;
        UseHomeFolder = m_savedHome;
        m_env.reset();
        TempFoldersTest::TearDown();
    }

private:
    QString m_loginName;
    std::unique_ptr<sys::ScopedEnvironment> m_env;
    QString m_savedName;
    bool m_savedHome = false;
};

// The same with the login name "tester" and the profile "Default" under the
// program folder.
class ProfileFoldersTest : public ProfileEnvironmentTest {
protected:
    void SetUp() override
    {
        ProfileEnvironmentTest::SetUp();
        ProfileName = QStringLiteral("Default");
        UseHomeFolder = false;
    }
};

// A fake main window (TFakeMainForm or a class derived from it) on the profile
// folder given, with one untitled document in an editor of its own, active.
template <class Main>
void OpenOneDocument(std::unique_ptr<Main>& main, std::unique_ptr<TEditor>& editor, const QString& profileDir)
{
    main = std::make_unique<Main>(profileDir);
    editor = std::make_unique<TEditor>();
    main->editors.push_back(editor.get());
    main->documentPaths << QStringLiteral("(無題)");
    main->activeTab = 0;
}
