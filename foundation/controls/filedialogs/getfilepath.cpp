/*
 * Runs a shared file dialog for a link request and turns the chosen path into link text.
 * ExecuteGetFilePath picks a dialog from the host record, loads it with the filter of the
 * requested kind and the active document's folder, and after the run copies the result back into
 * the request. The link text comes from the host's MakeLinkPath when that is set and from
 * RelativeLinkPath otherwise. SetFilePickerHost has to supply a dialog before a request can
 * succeed.
 */
#include "foundation/controls/filedialogs/getfilepath.h"

#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/tags/tagtext.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A copy of the record last passed to SetFilePickerHost. The dialogs it points to are not owned
// here.
TFilePickerHost g_host;

// Each constant is one complete "caption|patterns" pair, so entries can be joined with a bar
// without further work.
const QString kAll = QStringLiteral("すべてのファイル (*.*)|*.*");
const QString kHtml = QStringLiteral(
    "HTML ファイル (*.htm; *.html; *.shtml; *.xhtml; *.phtml; *.php*; *.asp)|*.htm; *.html; *.shtml; *.php*; *.asp");
const QString kImage = QStringLiteral(
    "イメージ ファイル (*.png; *.mng; *.jng; *.jpg; *.jpeg; *.j2k; *.gif)|*.png; *.mng; *.jng; *.jpg; *.jpeg; *.j2k; *.gif");
const QString kSound = QStringLiteral(
    "サウンド ファイル (*.mid; *.midi; *.wav; *.aif; *.aiff; *.au)|*.mid; *.midi; *.wav; *.aif; *.aiff; *.au");
const QString kArchive = QStringLiteral(
    "書庫ファイル (*.lzh; *.zip; *.rar; *.cab; *.tar; *.exe)|*.lzh; *.zip; *.rar; *.cab; *.tar; *.exe");
const QString kCgi = QStringLiteral("CGI スクリプト ファイル (*.cgi; *.pl)|*.cgi; *.pl");
const QString kCss = QStringLiteral("カスケード スタイルシート ファイル (*.css)|*.css");
const QString kScript = QStringLiteral("Java/VB Script ファイル (*.js; *.vbs)|*.js; *.vbs");
const QString kText = QStringLiteral("テキストファイル (*.txt)|*.txt");

}  // namespace

void SetFilePickerHost(const TFilePickerHost& host)
{
    g_host = host;
}

const TFilePickerHost& FilePickerHost()
{
    return g_host;
}

QString FilePickerFilter(int kind)
{
    // The order of the entries matters, because FilterIndex counts them from 1: in kind 4, index 2
    // selects the image entry.
    QStringList e;
    switch (kind) {
    case 1:
        e << QStringLiteral("すべてのサウンド ファイル (*.mid; *.midi; *.wav; *.aif; *.aiff; *.au)|*.mid; *.midi; *.wav; *.aif; *.aiff; *.au")
          << QStringLiteral("MIDI ファイル (*.mid; *.midi)|*.mid; *.midi") << QStringLiteral("WAV ファイル (*.wav)|*.wav")
          << QStringLiteral("AIFF ファイル (*.aif; *.aiff)|*.aif; *.aiff") << QStringLiteral("AU ファイル (*.au)|*.au") << kAll;
        break;
    case 2:
        e << QStringLiteral("すべてのイメージ ファイル (*.png; *.mng; *.jpg; *.jpeg; *.gif)|*.png; *.mng; *.jpg; *.jpeg; *.gif")
          << QStringLiteral("PNG ファイル (*.png)|*.png") << QStringLiteral("JPEG ファイル (*.jpg; *.jpeg)|*.jpg; *.jpeg")
          << QStringLiteral("MNG ファイル (*.mng)|*.mng") << QStringLiteral("GIF ファイル (*.gif)|*.gif") << kAll;
        break;
    case 3:
        e << kCss << kAll;
        break;
    case 4:
        e << kHtml << kImage << kSound << kArchive << kCgi << kText << kAll;
        break;
    case 5:
        e << kHtml << kAll;
        break;
    case 6:
        e << QStringLiteral("アイコン ファイル (*.ico)|*.ico") << kAll;
        break;
    case 7:
        e << kScript << QStringLiteral("Java Script ファイル (*.js)|*.js") << QStringLiteral("VB Script ファイル (*.vbs)|*.vbs")
          << kAll;
        break;
    default:
        e << kAll << kHtml << kImage << kSound << kArchive << kCgi << kCss << kScript << kText;
        break;
    }
    // Two entries give four fields: kind 5 becomes caption, patterns, caption, patterns.
    return e.join(u'|');
}

void InitGetFilePath(TGetFilePath& request)
{
    // Kind and FilterIndex are reset as well, so a caller sets them after this call.
    request.LinkPath.clear();
    request.FileName.clear();
    request.FilterIndex = 0;
    request.Kind = 0;
    request.Executed = false;
    request.Dialog = nullptr;
}

QString RelativeLinkPath(const QString& file, const QString& documentPath, bool autoRelative, bool autoLower)
{
    const QString folder = DocumentFolderOf(documentPath);
    QString result;
    if (!folder.isEmpty() && autoRelative) {
        // Example: folder /a/b/c and file /a/x/p.png share one part, a. The two remaining document
        // folders give "../../", the remaining file folder gives "x/", and the result is
        // "../../x/p.png".
        const QStringList docParts = QDir::cleanPath(folder).split(u'/', Qt::SkipEmptyParts);
        const QString cleanFile = QDir::cleanPath(file);
        QStringList fileParts = cleanFile.split(u'/', Qt::SkipEmptyParts);
        // The name is taken off first so that folders are compared only with folders. A file in
        // the document's own folder ends up as its bare name.
        const QString name = fileParts.isEmpty() ? QString() : fileParts.takeLast();
        int common = 0;
        while (common < docParts.size() && common < fileParts.size() && docParts[common] == fileParts[common])
            ++common;
        for (int i = common; i < docParts.size(); ++i)
            result += QStringLiteral("../");
        for (int i = common; i < fileParts.size(); ++i)
            result += fileParts[i] + u'/';
        result += name;
    } else {
        result = QFileInfo(file).fileName();
    }
    // Lower-casing comes last, so the folder comparison above sees the names as they were given.
    if (autoLower)
        result = result.toLower();
    return result;
}

void ExecuteGetFilePath(TGetFilePath& request)
{
    // Kind 2 moves to the picture dialog only if that dialog exists and the option answers true;
    // otherwise the plain dialog serves it.
    TCoolOpenDialog* dialog = g_host.OpenDialogPublic;
    if (request.Kind == 2 && g_host.OpenPictureDialogPublic && g_host.PictureDialog && g_host.PictureDialog())
        dialog = g_host.OpenPictureDialogPublic;
    // Cleared before the early return, so a request used again cannot keep the result of an
    // earlier run.
    request.LinkPath.clear();
    request.FileName.clear();
    request.Dialog = dialog;
    if (!dialog) {
        request.Executed = false;
        return;
    }
    dialog->Filter = FilePickerFilter(request.Kind);
    dialog->FileName.clear();
    const QString docPath = g_host.ActiveDocumentPath ? g_host.ActiveDocumentPath() : QString();
    // Without a document folder the dialog keeps the InitialDir it already has.
    const QString folder = DocumentFolderOf(docPath);
    if (!folder.isEmpty())
        dialog->InitialDir = folder;
    dialog->FilterIndex = request.FilterIndex > 0 ? request.FilterIndex : 0;
    request.Executed = dialog->Execute();
    // After a cancel the name is emptied, which makes both paths of the request empty too.
    if (!request.Executed)
        dialog->FileName.clear();
    // The fallback is both relative and lower-cased, while FileName keeps its case: for a document
    // in /site/a, /site/img/Top.PNG gives the link "../img/top.png".
    request.LinkPath = dialog->FileName.isEmpty()
        ? QString()
        : (g_host.MakeLinkPath ? g_host.MakeLinkPath(dialog->FileName)
                               : RelativeLinkPath(dialog->FileName, docPath, true, true));
    request.FileName = dialog->FileName;
}
