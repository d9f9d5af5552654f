// The table model at its largest: the HTML of a 99 x 99 table with joined
// cells, and a 99 x 99 CSV file read into it.
//
//   bench_table [--runs N]

#include "foundation/table/csvdb.h"
#include "foundation/table/htmltabletag.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/table/tablebuildops.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millis(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Takes a copy, so sorting leaves the caller's order alone. Index 3 of 7 runs is the middle; an
// even count gives the upper of the two middle values. The vector must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[++i]);

    THTMLTableTag table;
    table.ColCount = table.RowCount = 99;
    // Columns and rows count from 1, column first, so each text names its own place.
    for (int c = 1; c <= 99; ++c)
        for (int r = 1; r <= 99; ++r)
            table.Cells(c, r).Content = Sjis(QStringLiteral("セル%1-%2").arg(c).arg(r));
    // Joins 2 x 2 blocks down the diagonal: 1-2, 4-5, and so on to 97-98, which makes 33 blocks
    // with one row and column between neighbours.
    for (int k = 1; k + 1 <= 99; k += 3)
        JoinCells(table, { k, k, k + 1, k + 1 });

    TCsvDb csv;
    // The CSV is made from this same table and saved once, outside the timed part.
    TableToCsv(table, csv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    csv.SaveToFile(path);

    std::vector<double> html, load;
    std::size_t bytes = 0;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        bytes = table.GetRowsHTML().size();
        html.push_back(millis(t0));
        t0 = Clock::now();
        // Both objects are new in each run, so no run starts from cells already filled. The time
        // covers reading the file and building the table.
        TCsvDb read;
        read.LoadFromFile(path);
        THTMLTableTag loaded;
        CsvToTable(read, loaded);
        load.push_back(millis(t0));
    }
    std::printf("99 x 99 table, %zu bytes of HTML\n", bytes);
    std::printf("HTML of the rows:  median %.2f ms (target <= 50 ms)\n", median(html));
    std::printf("CSV read into it:  median %.2f ms (target <= 50 ms)\n", median(load));
    return 0;
}
