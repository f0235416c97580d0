// The benchmarks of what the operators wait for, on a database filled by bench/generate.sh.
//
//   produksi_bench --db NAME [--runs N] [--cold-runs N] [Google Benchmark flags, e.g.
//                  --benchmark_filter=lookup]
//
// --runs: the repetitions of a warm case (15), --cold-runs: of a cold one (3; see
// PRODUKSI_BENCH_COLD in Harness.h).
//
// The connection comes from the libpq environment (PGHOST, PGPORT, PGUSER, PGPASSFILE), as for
// the migration tool. Windows run on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise. The workstation's clock runs in the server's zone, as at the mill (Asia/Jakarta
// unless PRODUKSI_BENCH_TZ names another), so that the dates the windows bind mean the same
// day on both sides.

#include "bench/Harness.h"
#include "bench/Windows.h"
#include "production/ProductionWindows.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

struct Arguments {
    QString database = qEnvironmentVariable("PRODUKSI_BENCH_DB");
    int runs = 15;
    int coldRuns = 3;
    bool ok = true;
};

// Takes --db, --runs and --cold-runs out of argv; leaves the rest for Qt.
Arguments takeArguments(int& argc, char** argv) {
    Arguments a;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--db" || arg == "--runs" || arg == "--cold-runs") && i + 1 < argc) {
            const char* value = argv[++i];
            if (arg == "--db") {
                a.database = QString::fromLocal8Bit(value);
            } else if (arg == "--runs") {
                a.runs = std::atoi(value);
                a.ok = a.ok && a.runs > 0;
            } else {
                a.coldRuns = std::atoi(value);
                a.ok = a.ok && a.coldRuns > 0;
            }
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    a.ok = a.ok && !a.database.isEmpty();
    return a;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray zone = qgetenv("PRODUKSI_BENCH_TZ");
    qputenv("TZ", zone.isEmpty() ? QByteArray("Asia/Jakarta") : zone);
    tzset();
    benchmark::Initialize(&argc, argv);
    const Arguments args = takeArguments(argc, argv);
    if (!args.ok) {
        std::fprintf(stderr, "usage: produksi_bench --db NAME [--runs N] [--cold-runs N] [--benchmark_...]\n");
        return 2;
    }
    QApplication app(argc, argv);
    ProductionWindows::registerOpeners();
    bench::options().repetitions = args.runs;
    bench::options().coldRepetitions = args.coldRuns;

    // No message box may wait for a click: messages are recorded, and a case that meets one
    // fails.
    bench::MessageTrap trap;
    try {
        bench::Session session(args.database);
        bench::setSession(&session);
        bench::registerLookups();
        bench::registerBrowses();
        bench::registerPostings();
        bench::registerStockCards();
        bench::registerInfoWindows();
        bench::SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        bench::closeInfoWindows();
        bench::closeWindows();
        bench::setSession(nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "produksi_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
