#pragma once

// The stored form of the text printer's settings: its properties as a
// component stream ("TPF0", the class and component names, named and typed
// values, end markers), written as upper-case hexadecimal lines into an ini
// section (<prefix>_c the line count, <prefix>_d0 ... the lines).

#include <QByteArray>
#include <QString>

class TMemIniFile;
class TStringsPrinter;

QByteArray WritePrinterStream(const TStringsPrinter& printer);
// Reads what the stream holds into the printer, which keeps its other values.
// False when the stream is not one (nothing read) or breaks off (what came
// before the break is kept).
bool ReadPrinterStream(const QByteArray& stream, TStringsPrinter& printer);

// Writes the stream's lines, deleting surplus lines of an earlier, longer
// stream; then writes the file. False when the file could not be written.
bool WritePrinterSettings(const TStringsPrinter& printer, TMemIniFile& ini, const QString& section,
                          const QString& prefix);
// Reads the lines back (a count that is missing, not a number or not above 0
// reads nothing; a hexadecimal pair that is not one gives a 0 byte).
void ReadPrinterSettings(TStringsPrinter& printer, const TMemIniFile& ini, const QString& section,
                         const QString& prefix);
