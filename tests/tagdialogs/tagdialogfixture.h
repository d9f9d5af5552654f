#pragma once

#include "foundation/fakemainform.h"
#include "foundation/options.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tests/support/profileenv.h"

#include <memory>
#include <string>

inline SjisString S(const char* utf8) { return cp932::fromUtf8(utf8); }
inline std::string U(const SjisString& s) { return cp932::toUtf8(s.view()); }

// A main window with one document editor, and a profile folder of its own;
// the options and the dialog hooks come back as they were.
class TagDialogTest : public ProfileFoldersTest {
protected:
    void SetUp() override
    {
        ProfileFoldersTest::SetUp();
        OpenOneDocument(m_main, m_editor, profileDir());
        m_options = LumoOption;
    }
    void TearDown() override
    {
        LumoOption = m_options;
        SetDialogRunner({});
        SetCommonParamEditor({});
        m_main.reset();
        m_editor.reset();
        ProfileFoldersTest::TearDown();
    }

    // The document's text (UTF-8), with a selection.
    void setText(const char* utf8, int selStart, int selLength)
    {
        setBytes(S(utf8), selStart, selLength);
    }
    void setBytes(const SjisString& bytes, int selStart, int selLength)
    {
        m_editor->SetText(bytes);
        m_editor->SetSelStart(ed::DocOffset(selStart));
        m_editor->SetSelLength(selLength);
    }
    std::string text() const { return U(m_editor->Text()); }

    std::unique_ptr<TFakeMainForm> m_main;
    std::unique_ptr<TEditor> m_editor;
    TLumoOption m_options;
};
