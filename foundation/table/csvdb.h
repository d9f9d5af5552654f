#pragma once

// An in-memory table of text cells read from and written to CSV files.
//
// The file is document text: it is read through the text-file manager, so a
// Shift-JIS, JIS, EUC-JP, UTF-8 or UTF-16LE file all arrive as code page 932
// text with CRLF line breaks; it is written as code page 932 bytes with CRLF.
//
// Format: one record per line (CR, LF or CRLF end a record when read; empty
// lines are skipped). Fields are separated by ","; a field in double quotes
// may hold ",", CR and LF, and two double quotes stand for one. Blanks before
// a field and blanks and control characters at both ends of an unquoted field
// are dropped. A field is written in double quotes when it holds ",", a
// double quote, CR or LF, begins or ends with a blank or control character,
// or is exactly "ID"; its double quotes are then doubled.
//
// Reading and writing failures raise TextFileError (foundation/codes/textfile.h);
// a failed read leaves the table as it was.

#include "foundation/codes/codeoptions.h"
#include "foundation/codes/documentio.h"
#include "platform/text/sjisstring.h"

#include <QString>
#include <optional>
#include <vector>

// The cell texts of one row.
using TCsvCells = std::vector<SjisString>;

class TCsvDbBase {
public:
    TCsvDbBase() = default;
    virtual ~TCsvDbBase() = default;

    // Clears the table and reads the file.
    void LoadFromFile(const QString& fileName);
    void LoadFromFile(const QString& fileName, const TextCodeOptions& options);
    // Reads the file; with clear the table is emptied first, else the records
    // are appended. The table changes only once the file has been read.
    void LoadFromFileEx(const QString& fileName, bool clear);
    void LoadFromFileEx(const QString& fileName, bool clear, const TextCodeOptions& options);
    // Writes every row as a line; the file is created or replaced atomically.
    void SaveToFile(const QString& fileName) const;

    // The same on text in memory (code page 932; any line breaks).
    void LoadFromText(const SjisString& text, bool clear = true);
    SjisString SaveToText() const;

    // What the last file load had to replace (characters code page 932 lacks,
    // NUL bytes), for the lossy-load message (LossyLoadMessage); its Text is
    // left empty.
    const LoadedDocument& LastLoad() const { return m_lastLoad; }

    // The text of cell (col, row), both 0-based; empty outside the table, for
    // a missing row and for a missing cell.
    SjisString GetCell(int col, int row) const;
    // Stores the text, adding missing rows and cells (empty) as needed;
    // negative indexes do nothing.
    void SetCell(int col, int row, const SjisString& text);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The largest number of cells in any row.
    int GetMaxColCount() const;
    void Clear();

    // One field as it is written.
    static SjisString QuoteField(const SjisString& field);
    // The records of a text (line breaks normalised to CRLF first).
    static std::vector<TCsvCells> ParseText(const SjisString& text);

private:
    std::vector<std::optional<TCsvCells>> m_rows; // a row that was never set is missing
    LoadedDocument m_lastLoad;
};

class TCsvDb : public TCsvDbBase {};
