#pragma once

// The document editor control: one per document tab.
//
// TEditorEx is this program's extension of the editor widget (marks for
// spaces, tabs and found text, find and replace, vertical lines, the switch for
// double-click word selection); TVellEditorEx adds loading a text so that a
// missing final line break stays missing, scrolling the caret into view, and
// reconversion of the selection through the input method.
// The Document flags live in the editor's Tag.

#include "frame/editor/editorex.h"
#include "platform/text/sjisstring.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

// Hands a reconversion string to the input method of window: the text (line
// breaks as LF) and the caret at (x, y) in the window's viewport pixels. The
// input methods of this platform read the string, its surroundings and the
// caret through the window's input-method query, so this asks the input
// method to query again. False (nothing happens) when the window has no input
// method: not focused, input disabled, or an empty text.
bool ImeSetReconvertString(QWidget* window, const SjisString& text, int x, int y);

// Highlighter sets a document can use (the "edit mode").
enum TFountainKind : int {
    fkNone = 0,
    fkHTML = 1,
    fkPerl = 2,
    fkJava = 3,
    fkCpp = 4,
    fkDelphi = 5,
};

class TVellEditorEx : public TEditorEx {
    Q_OBJECT
public:
    explicit TVellEditorEx(QWidget* parent = nullptr);
    ~TVellEditorEx() override;

    // The whole text. A text whose last character is neither CR nor LF keeps
    // its last line without a break, so that it is written back without one.
    void LoadText(const SjisString& text);
    void ScrollCaret() { TEditor::ScrollCaret(); }

    // Reconversion: selects the word at the caret when nothing is selected, then
    // hands the selection (line breaks as LF) with the caret position to the
    // input method, which reads them through the input-method query. False when
    // nothing is selected, the editor is read-only or no input method takes it.
    bool Reconvert();

    // The Document flags (same as Tag).
    int DocumentFlags() const { return Tag(); }
    void SetDocumentFlags(int flags) { SetTag(flags); }

    // The highlighter set in use (the highlighter itself is set by the owner).
    TFountainKind Fountain() const { return m_fountain; }
    void SetFountain(TFountainKind kind) { m_fountain = kind; }

    // Characters the loads into this document could not carry over (written
    // as the default character, or NUL bytes written as blanks); 0 when
    // nothing was lost. LostFrom names the files they came from: saving over
    // one of them would make the loss permanent, so that save asks first.
    int LostCharacters() const { return m_lost; }
    int FirstLostLine() const { return m_firstLostLine; }
    const QStringList& LostFrom() const { return m_lostFrom; }
    // The mark of a whole load from file (replacing any earlier mark).
    void SetLost(int count, int firstLine, const QString& file = QString())
    {
        m_lost = count > 0 ? count : 0;
        m_firstLostLine = m_lost > 0 ? firstLine : 0;
        m_lostFrom = m_lost > 0 && !file.isEmpty() ? QStringList{file} : QStringList();
    }
    // A file's text put into the document that lost characters as well.
    void AddLost(int count, int firstLine, const QString& file)
    {
        if (count <= 0)
            return;
        if (m_lost == 0 || firstLine < m_firstLostLine)
            m_firstLostLine = firstLine;
        m_lost += count;
        if (!m_lostFrom.contains(file))
            m_lostFrom << file;
    }
    // The file (as LostFrom names it) now holds what the document holds: the
    // loss there is final, nothing more to ask about it.
    void ForgetLostFrom(const QString& file)
    {
        m_lostFrom.removeAll(file);
        if (m_lostFrom.isEmpty())
            SetLost(0, 0);
    }

private:
    TFountainKind m_fountain = fkHTML;
    int m_lost = 0;
    int m_firstLostLine = 0;
    QStringList m_lostFrom;
};
