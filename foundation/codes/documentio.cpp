/*
 * Moves a document between disk and editor, with the Document flags telling which character code
 * and line end the file uses. Loading reads through TTextfileManager, turns its load result into a
 * known code, takes the flags from the loaded bytes and then converts the text for the editor.
 * Saving runs the other way: the flags choose the byte conversions and the write kind handed to
 * SaveToFile. SaveDocumentFile asks nothing itself, so CheckBeforeSave and ConfirmSave have to
 * come before it.
 */
#include "foundation/codes/documentio.h"

#include "foundation/codes/docflags.h"
#include "foundation/codes/kanjicode.h"
#include "foundation/codes/textfile.h"
#include "foundation/messages.h"
#include "platform/text/cp932codec.h"

#include <QFileInfo>

LoadedDocument LoadDocumentFile(const QString& fileName, const TextCodeOptions& options)
{
    TTextfileManager file(options);
    LoadedDocument doc;
    doc.LoadResult = file.LoadFromFile(fileName);
    doc.Lost = file.Lost;
    doc.FirstLostLine = file.FirstLostLine;
    const int known = KnownCodeForLoadResult(doc.LoadResult);
    // The flags must be taken before the text is moved out and converted: with LoadToConv on,
    // conversion turns all line breaks into CRLF, and the file's own line end could no longer be
    // found.
    doc.Flags = DetectDocumentCode(file.Text, known, options);
    // -2 stands for no conversion, so the bytes reach the editor as they were loaded.
    if (known == -2)
        doc.Text = SjisString(std::move(file.Text));
    else
        doc.Text = ConvertLoadedText(std::move(file.Text), options, doc.LoadResult);
    return doc;
}

LoadedDocument LoadFileForInsert(const QString& fileName, const TextCodeOptions& options)
{
    TTextfileManager file(options);
    LoadedDocument doc;
    doc.LoadResult = file.LoadFromFile(fileName);
    doc.Lost = file.Lost;
    doc.FirstLostLine = file.FirstLostLine;
    // DetectDocumentCode is not called here: Flags stays 0 and says nothing about the file,
    // because inserted text takes on the flags of the document around it.
    doc.Text = ConvertLoadedText(std::move(file.Text), options, doc.LoadResult);
    return doc;
}

QString LossyLoadMessage(const QString& fileName, const LoadedDocument& doc)
{
    if (doc.Lost <= 0)
        return {};
    // For this load result Lost counts NUL characters turned into spaces, so the text about
    // Shift-JIS and overwriting would not fit.
    if (doc.LoadResult == tlNulReplaced)
        return QStringLiteral("ファイル %1 には NUL 文字が %2 個含まれていたため、空白に置き換えて読み込みました"
                              "（最初は %3 行目）。")
            .arg(fileName)
            .arg(doc.Lost)
            .arg(doc.FirstLostLine);
    return QStringLiteral("ファイル %1 には Shift-JIS で表せない文字が %2 個含まれていたため、"
                          "\"%3\" に置き換えて読み込みました（最初は %4 行目）。\n"
                          "このまま上書き保存すると、元の文字は失われます。")
        .arg(fileName)
        .arg(doc.Lost)
        .arg(QLatin1Char(cp932::kDefaultChar))
        .arg(doc.FirstLostLine);
}

SaveBytes PrepareSave(const SjisString& editorText, int flags)
{
    SaveBytes out;
    std::string text = editorText.bytes();
    // CRLF is what the editor text already has, so deCrLf falls to the default. A lone CR or LF in
    // the text stays as it is in all cases.
    switch (GetLineEndCode(flags)) {
    case deCr:
        text = ConvertLineBreakFrom(std::move(text), kanji::lbCrLf, kanji::lbCr);
        break;
    case deLf:
        text = ConvertLineBreakFrom(std::move(text), kanji::lbCrLf, kanji::lbLf);
        break;
    default:
        break;
    }
    // JIS and EUC are converted here. For the Unicode codes the text stays Shift-JIS, and the
    // write kind chosen below tells SaveToFile which encoding is wanted.
    switch (GetCharCode(flags)) {
    case dcJis:
        text = ConvertKanjiCodeFrom(std::move(text), kanji::kcSjis, kanji::kcJis);
        break;
    case dcEuc:
        text = ConvertKanjiCodeFrom(std::move(text), kanji::kcSjis, kanji::kcEuc);
        break;
    default:
        break;
    }
    switch (GetCharCode(flags)) {
    case dcUtf8:
        out.WriteKind = twUtf8Bom;
        break;
    case dcUtf8N:
        out.WriteKind = twUtf8;
        break;
    case dcUtf16LE:
        out.WriteKind = twUtf16Bom;
        break;
    default:
        out.WriteKind = twPlain;
        break;
    }
    out.Text = std::move(text);
    return out;
}

int CountUncarriable(const SjisString& editorText, int flags)
{
    const int code = GetCharCode(flags);
    if (code == dcUtf8 || code == dcUtf8N || code == dcUtf16LE) {
        // The trial decoding is thrown away; its count of what did not decode is the answer.
        int lost = 0;
        (void)cp932::toUnicode(editorText, &lost);
        return lost;
    }
    if (code != dcJis && code != dcEuc)
        return 0;
    const std::string_view s = editorText.view();
    int count = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
            // JIS has no half-width kana: they would be written full width.
            if (b >= 0x80 && code == dcJis)
                ++count;
            ++i;
            continue;
        }
        // Leads from F0 up lie outside the JIS rows: F0 would give row byte 7F, one past the last,
        // 7E. A lead without its trail counts once and advances one byte, so the byte after it is
        // judged by itself.
        const bool pair = IsSjisLead(b) && i + 1 < s.size() && IsSjisTrail(static_cast<std::uint8_t>(s[i + 1]));
        if (!pair || b >= 0xF0)
            ++count;
        i += pair ? 2 : 1;
    }
    return count;
}

SaveQuestion CheckBeforeSave(const SjisString& editorText, int flags, bool lossyDocument, bool overExistingFile,
    const QString& fileName)
{
    SaveQuestion q;
    q.Uncarriable = CountUncarriable(editorText, flags);
    // Both reasons can hold at once, and each then gets its own line. A lossy document saved to a
    // new name gives no line of the first kind, since no existing file is overwritten.
    QStringList lines;
    if (lossyDocument && overExistingFile)
        lines << QStringLiteral("%1 は読み込み時に表せない文字を置き換えています。上書きすると元の文字は失われます。")
                     .arg(fileName);
    if (q.Uncarriable > 0)
        lines << QStringLiteral("%1 個の文字は %2 で保存できないため、正しく保存されません。")
                     .arg(q.Uncarriable)
                     .arg(CharCodeName(GetCharCode(flags)));
    if (!lines.isEmpty()) {
        q.Ask = true;
        q.Message = lines.join(QLatin1Char('\n')) + QStringLiteral("\n保存しますか?");
    }
    return q;
}

void SaveDocumentFile(const QString& fileName, const SjisString& editorText, int flags, int* lost)
{
    SaveBytes bytes = PrepareSave(editorText, flags);
    TTextfileManager file;
    file.Text = std::move(bytes.Text);
    file.SaveToFile(fileName, bytes.WriteKind, lost);
}

QString FileOpenErrorMessage(const QString& fileName)
{
    return QStringLiteral("ファイル ") + fileName + QStringLiteral(" はオープンできませんでした。");
}

void ShowLossyLoadMessage(QWidget* owner, const QString& fileName, const LoadedDocument& doc)
{
    const QString text = LossyLoadMessage(fileName, doc);
    if (text.isEmpty())
        return;
    MessageBeep(MB_ICONWARNING);
    TaskMessageDlg(owner, QString(), QString(), text, TDCBF_OK_BUTTON, TaskIconWarning);
}

bool ConfirmSave(QWidget* owner, const SaveQuestion& question)
{
    if (!question.Ask)
        return true;
    MessageBeep(MB_ICONQUESTION);
    // Any answer other than Yes, closing the box included, stops the save.
    return TaskMessageDlg(owner, QStringLiteral("Quorvane Creator"), QString(), question.Message,
                          TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, TaskIconWarning)
        == mrYes;
}

QString CharCodeName(int code)
{
    // The save dialog adds these names in ascending code order and uses the list index as the
    // code, so each value needs its own name here. An unknown code gives an empty string.
    switch (code) {
    case dcShiftJis:
        return QStringLiteral("Shift-JIS (Windows 標準)");
    case dcJis:
        return QStringLiteral("JIS");
    case dcEuc:
        return QStringLiteral("EUC");
    case dcUtf8:
        return QStringLiteral("UTF-8 (BOM付き)");
    case dcUtf8N:
        return QStringLiteral("UTF-8N");
    case dcUtf16LE:
        return QStringLiteral("UTF-16LE");
    default:
        return {};
    }
}

QString LineEndName(int lineEnd)
{
    switch (lineEnd) {
    case deCrLf:
        return QStringLiteral("CRLF (Windows 標準)");
    case deCr:
        return QStringLiteral("CR (Macintosh 標準)");
    case deLf:
        return QStringLiteral("LF (Unix/Linux 標準)");
    default:
        return {};
    }
}
