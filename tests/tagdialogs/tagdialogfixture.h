#pragma once

#include "foundation/codes/docflags.h"
#include "foundation/fakemainform.h"
#include "foundation/options.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/base/reedit.h"
#include "tests/support/profileenv.h"

#include <QDialog>
#include <QPushButton>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

inline SjisString S(const char* utf8) { return cp932::fromUtf8(utf8); }
inline std::string U(const SjisString& s) { return cp932::toUtf8(s.view()); }

// One row of a re-edit table: the tag (standing between "x" and "y"), the
// document's mode, what is checked and edited in the shown dialog, and the
// tag OK writes back.
struct TagReEditCase {
    const char* name;
    const char* tag;
    bool xhtml;
    std::function<void(QDialog&)> shown;
    const char* written;
};
inline void PrintTo(const TagReEditCase& c, std::ostream* os) { *os << c.name; }

// One row of a new-tag table: the dialog class, the document's mode and
// letter case, the options chosen in the shown dialog, and its start and end text.
struct TagTextCase {
    const char* name;
    const char* dialog;
    bool xhtml;
    bool upper; // element, attribute and value names in upper case
    std::function<void(QDialog&)> set;
    const char* start;
    const char* end;
};
inline void PrintTo(const TagTextCase& c, std::ostream* os) { *os << c.name; }

// A step of a table row on a dialog of class T.
template <class T>
std::function<void(QDialog&)> with(std::function<void(T&)> f)
{
    return [f](QDialog& d) { f(dynamic_cast<T&>(d)); };
}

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

    // The start and end text of a new tag from a registered dialog, in a
    // document mode and letter case (upper: element, attribute and value
    // names in upper case), after set chose the dialog's options.
    std::pair<std::string, std::string> newTagTexts(const char* dialogClass, bool xhtml, bool upper,
                                                    const std::function<void(QDialog&)>& set)
    {
        SetXHTMLMode(*m_editor, xhtml);
        for (int kind = 1; kind <= 3; ++kind)
            LumoOption.TagCase[std::size_t(kind)] = upper ? 0 : 1;
        std::unique_ptr<QDialog> dialog = CreateTagDialog(dialogClass, nullptr);
        auto* tagDialog = dynamic_cast<TFormTagDialog*>(dialog.get());
        EXPECT_NE(tagDialog, nullptr) << dialogClass;
        if (!tagDialog)
            return {};
        tagDialog->FormShow();
        if (set)
            set(*dialog);
        SjisString start;
        SjisString end;
        tagDialog->GetTagString(0, start);
        tagDialog->GetTagString(1, end);
        return { U(start), U(end) };
    }

    void expectNewTag(const TagTextCase& c)
    {
        const auto [start, end] = newTagTexts(c.dialog, c.xhtml, c.upper, c.set);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }

    // Re-edits the case's tag through the dispatch: its dialog must show in
    // re-edit mode (" (再編集)" in the caption); OK replaces the tag.
    void expectReEdit(const TagReEditCase& c)
    {
        SetXHTMLMode(*m_editor, c.xhtml);
        const std::string doc = std::string("x") + c.tag + "y";
        setText(doc.c_str(), 1, int(S(c.tag).size()));
        bool shown = false;
        SetDialogRunner([&](QDialog& d) {
            shown = true;
            EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral(" (再編集)")));
            if (c.shown)
                c.shown(d);
            if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOK")))
                ok->click();
            return d.result();
        });
        ModifyTagText(m_editor->SelText());
        EXPECT_TRUE(shown);
        EXPECT_EQ(text(), std::string("x") + c.written + "y");
    }

    std::unique_ptr<TFakeMainForm> m_main;
    std::unique_ptr<TEditor> m_editor;
    TLumoOption m_options;
};
