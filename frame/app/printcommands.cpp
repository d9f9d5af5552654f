/*
 * Prints or previews the lines of the active document through one shared printer object. Both
 * commands reload the stored settings into it first, which replaces settings left from an earlier
 * run; only printing writes them back.
 */
#include "frame/app/printcommands.h"

#include "foundation/mainform.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "printing/formstringsprint.h"
#include "printing/printersettings.h"
#include "printing/stringsprinter.h"

namespace {

const QString kSection = QStringLiteral("Printer");
const QString kPrefix = QStringLiteral("Property");

void loadSettings(IMainForm& form, TStringsPrinter& printer)
{
    ReadPrinterSettings(printer, form.MiscIni(), kSection, kPrefix);
    // Set at each call, because the printer outlives the document it last served.
    printer.SetFileName(form.ActiveDocumentPath());
}

} // namespace

TStringsPrinter& MainStringsPrinter()
{
    // Created at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static TStringsPrinter printer = TStringsPrinter::MainWindowDefaults();
    return printer;
}

QStringList ActiveDocumentLines(IMainForm& form)
{
    QStringList lines;
    TEditor* editor = form.GetActiveEditor();
    if (!editor)
        return lines;
    // Lines come as code page 932 bytes and are decoded one by one, in document order.
    for (int i = 0; i < editor->LineCount(); ++i)
        lines << cp932::toUnicode(editor->GetLine(i));
    return lines;
}

void PrintActiveDocument(IMainForm& form)
{
    TStringsPrinter& printer = MainStringsPrinter();
    loadSettings(form, printer);
    // Has to follow loadSettings, which sets the file name used here.
    const QString title = QStringLiteral("Quorvane Creator - ") + printer.FileName();
    printer.Title = title;
    if (TFormStringsPrint::Execute(printer, ActiveDocumentLines(form), title, form.Window()))
        WritePrinterSettings(printer, form.MiscIni(), kSection, kPrefix);
}

void PreviewActiveDocument(IMainForm& form)
{
    TStringsPrinter& printer = MainStringsPrinter();
    loadSettings(form, printer);
    printer.Preview(ActiveDocumentLines(form), TStringsPrinter::CurrentPrinter(), form.Window());
}
