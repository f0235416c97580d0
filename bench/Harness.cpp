/*
 * Supports the benchmark programs. It runs SQL against a logged-on session and reads facts about
 * the generated data. It catches user messages, and registers Google Benchmark cases with their
 * time targets. It also prints a summary table that judges each case against its target and its
 * "bare" counterpart. A Session must be installed with setSession() before session(),
 * measuredDays() or any case body runs. add() fills the target tables that
 * SummaryReporter::Finalize reads after ReportRuns has gathered the figures by group and variant.
 */
#include "bench/Harness.h"

#include "data/DMFrm.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace bench {

// --- SQL helpers -----------------------------------------------------------------------------

QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& binds) {
    // Forward-only results stream rows without caching them for backward navigation.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A failed prepare or exec throws with the driver's error and the SQL text, which add()'s
    // wrapper turns into a skipped case.
    if (!q.prepare(sql))
        throw Failure(q.lastError().text().toStdString() + "\n" + sql.toStdString());
    // The binds are positional, applied in list order to the placeholders.
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw Failure(q.lastError().text().toStdString() + "\n" + sql.toStdString());
    return q;
}

QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& binds) {
    QSqlQuery q = run(db, sql, binds);
    // With no rows the result is a null QVariant, so .toString() gives an empty string and
    // .toLongLong() gives 0.
    return q.next() ? q.value(0) : QVariant();
}

// Reads every column of every row so that the values are fetched and converted as a real reader
// would, and returns the row count.
int readAll(QSqlQuery& q) {
    int rows = 0;
    const int columns = q.record().count();
    QVariant keep;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            keep = q.value(c);
        ++rows;
    }
    return rows;
}

// --- the session -----------------------------------------------------------------------------

namespace {
// Set only through setSession(); Finalize also reads it directly to print the data line.
Session* g_session = nullptr;

QStringList column(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    QStringList out;
    QSqlQuery q = run(db, sql, binds);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString userName() {
    // An unset or empty PGUSER falls back to "postgres".
    const QString user = qEnvironmentVariable("PGUSER");
    return user.isEmpty() ? QStringLiteral("postgres") : user;
}
} // namespace

Session& session() {
    // Throws until setSession() has installed a session.
    if (!g_session)
        throw Failure("no session");
    return *g_session;
}

void setSession(Session* s) {
    g_session = s;
}

Session::Session(const QString& database) {
    // The temporary folder holds the service file and is also passed to the data module.
    if (!m_dir.isValid())
        throw Failure("no temporary folder");
    // The logon dialog names a libpq service; this one points at the generated database.
    const QString serviceFile = m_dir.filePath(QStringLiteral("pg_service.conf"));
    QFile f(serviceFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw Failure("cannot write the service file");
    QTextStream out(&f);
    // The section name is serviceName(), which connect() uses too. Host and port are written only
    // when the environment sets them, so libpq's defaults apply otherwise.
    out << "[" << serviceName() << "]\n";
    if (qEnvironmentVariableIsSet("PGHOST"))
        out << "host=" << qEnvironmentVariable("PGHOST") << "\n";
    if (qEnvironmentVariableIsSet("PGPORT"))
        out << "port=" << qEnvironmentVariable("PGPORT") << "\n";
    out << "dbname=" << database << "\n";
    out.flush();
    f.close();
    // PGSERVICEFILE must point at the file before connecting, because libpq resolves the service
    // name through it.
    qputenv("PGSERVICEFILE", serviceFile.toLocal8Bit());

    m_dm = std::make_unique<TDMFrm>(nullptr, m_dir.path());
    QString error;
    // No password: libpq takes it from PGPASSFILE.
    if (!m_dm->connectSession(userName(), QString(), serviceName(), &error))
        throw Failure("logon: " + error.toStdString());
    // Both the logon and the after-logon reads must succeed before readFacts() runs on the
    // session's connection.
    if (!m_dm->OSAfterLogOn())
        throw Failure("after logon: " + m_dm->lastError().text().toStdString());
    readFacts();
}

Session::~Session() = default;

QSqlDatabase Session::db() const {
    return m_dm->OS();
}

QSqlDatabase Session::connect(const QString& connectionName) const {
    // Each call adds a separate QPSQL connection under the caller's name, logging on through the
    // same service and user as the main session.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setUserName(userName());
    db.setConnectOptions(QStringLiteral("service=%1").arg(serviceName()));
    if (!db.open())
        throw Failure("connect: " + db.lastError().text().toStdString());
    return db;
}

void Session::readFacts() {
    const QSqlDatabase d = db();
    Facts& f = m_facts;
    // bench.param must hold a row. Its first row gives the data's first and last day and its
    // number of years.
    QSqlQuery p = run(d, QStringLiteral("SELECT awal, akhir, tahun FROM bench.param"));
    if (!p.next())
        throw Failure("the database holds no generated data (bench.param)");
    f.awal = p.value(0).toDate();
    f.akhir = p.value(1).toDate();
    f.years = p.value(2).toInt();

    // busy10 is the item with the most stock movements at location '10'. Ties go to the lowest
    // item code.
    f.busy10 =
        scalar(d, QStringLiteral("SELECT kd_item FROM korvan_db3.gd_stok WHERE kd_lokasi = '10' "
                                 "GROUP BY kd_item ORDER BY count(*) DESC, kd_item LIMIT 1"))
            .toString();
    // busy21 keeps everything after the first three characters and prefixes "21."; a code "10.ABC"
    // becomes "21.ABC".
    f.busy21 = QStringLiteral("21.") + f.busy10.mid(3);
    f.kind = scalar(d, QStringLiteral("SELECT kd_sub_kel FROM korvan_db3.item WHERE kd_item = ?"),
                    {f.busy10})
                 .toString();
    const QString machine = QStringLiteral(
        "SELECT kd_sub_lokasi FROM korvan_db3.sub_lokasi WHERE kd_lokasi = ? AND jns_lokasi = "
        "'MESIN' AND kd_benang = ? ORDER BY kd_sub_lokasi LIMIT 1");
    // The first machine by code at each location that handles busy10's sub-group. The same query
    // text is bound once for '10' and once for '21'.
    f.machine10 = scalar(d, machine, {QStringLiteral("10"), f.kind}).toString();
    f.machine21 = scalar(d, machine, {QStringLiteral("21"), f.kind}).toString();
    f.kind10 = column(d,
                      QStringLiteral("SELECT kd_item FROM korvan_db3.item WHERE kd_jns_item = "
                                     "'10' AND kd_sub_kel = ? ORDER BY kd_item"),
                      {f.kind});
    const QString raw = QStringLiteral(
        "SELECT DISTINCT r FROM korvan_db3.konversi_item_pgd k, unnest(ARRAY[k.kd_item2, "
        "k.kd_item3, k.kd_item4, k.kd_item5, k.kd_item6, k.kd_item7, k.kd_item8, k.kd_item9, "
        "k.kd_item10, k.kd_item11, k.kd_item12, k.kd_item13, k.kd_item14]) r "
        "WHERE k.kd_item1 = ANY (?::text[]) AND r IS NOT NULL ORDER BY r");
    // The list is passed as a Postgres array literal, "{a,b,c}", cast to text[]. An empty kind10
    // gives "{}" and so no raw items.
    f.raw10 = column(d, raw, {QStringLiteral("{%1}").arg(f.kind10.join(u','))});
    // rawBusy holds the distinct non-null components, from columns kd_item2 to kd_item14, of
    // conversions whose kd_item1 is busy10.
    f.rawBusy = column(d, raw, {QStringLiteral("{%1}").arg(f.busy10)});
    // The fullest plan of the last two weeks: a posting recomputes its plan's realisation.
    f.plan791 =
        scalar(d,
               QStringLiteral("SELECT no_bukti FROM korvan_db3.bukti WHERE kd_transaksi = '791' "
                              "AND tgl >= ?::date - 14 GROUP BY no_bukti "
                              "ORDER BY count(*) DESC, no_bukti DESC LIMIT 1"),
               {f.akhir.toString(Qt::ISODate)})
            .toString();
    f.documents = scalar(d, QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")).toLongLong();
    f.lines =
        scalar(d, QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")).toLongLong();
    f.movements = scalar(d, QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok")).toLongLong();
    // The data counts as usable only once all of busy10, its sub-group and both machines were
    // found.
    if (f.busy10.isEmpty() || f.kind.isEmpty() || f.machine10.isEmpty() || f.machine21.isEmpty())
        throw Failure("the generated data lacks a busy item with its machines");
}

// --- messages --------------------------------------------------------------------------------

MessageTrap::MessageTrap() : m_previous(Messages::sink()) {
    // The previous sink is kept and restored on destruction, so traps must end in the reverse
    // order of their creation.
    Messages::setSink(this);
}

MessageTrap::~MessageTrap() {
    Messages::setSink(m_previous);
}

// Messages are collected instead of shown; take() joins them with " | " and empties the list.
void MessageTrap::show(Messages::Kind, const QString& text) {
    m_messages << text;
}

bool MessageTrap::ask(const QString& text, Messages::Buttons) {
    m_messages << text;
    // Every question is answered yes without anyone being asked.
    return true;
}

QString MessageTrap::take() {
    const QString all = m_messages.join(QStringLiteral(" | "));
    m_messages.clear();
    return all;
}

// --- registration ----------------------------------------------------------------------------

Options& options() {
    // Shared by add() for repetition counts and by Finalize for the summary heading.
    static Options o;
    return o;
}

namespace {
// Keyed by "group/variant"; only cases registered with a positive target appear here.
std::map<std::string, double>& targets() {
    static std::map<std::string, double> t;
    return t;
}
std::map<std::string, double>& p95Targets() {
    static std::map<std::string, double> t;
    return t;
}

double minimum(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
double maximum(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}
// The 95th percentile by the nearest rank: the smallest run that 95% of the runs do not exceed
// (with fewer than twenty runs, the slowest).
double percentile95(const std::vector<double>& v) {
    if (v.empty())
        return 0;
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Twenty runs give rank 19, the second slowest. Ten runs give rank ceil(9.5) = 10, the
    // slowest. max(rank, 1) keeps a single run at index 0.
    const size_t rank = size_t(std::ceil(0.95 * double(sorted.size())));
    return sorted[std::max<size_t>(rank, 1) - 1];
}
} // namespace

// Three days are measured, each relative to akhir. One is the 15th of the month six months back,
// one is the last day of the month before akhir's month, and one is akhir itself. Each label
// carries its day and short month name.
std::vector<Day> measuredDays() {
    const QDate last = session().facts().akhir;
    const QDate mid = last.addMonths(-6);
    const QDate fifteenth(mid.year(), mid.month(), 15);
    const QDate monthEnd = QDate(last.year(), last.month(), 1).addDays(-1);
    return {{"mid-month " + fifteenth.toString(QStringLiteral("d MMM")).toStdString(), fifteenth},
            {"month end " + monthEnd.toString(QStringLiteral("d MMM")).toStdString(), monthEnd},
            {"year end " + last.toString(QStringLiteral("d MMM")).toStdString(), last}};
}

bool coldAvailable() {
    // Cold cases can run only when PRODUKSI_BENCH_COLD holds a shell command.
    return !qEnvironmentVariable("PRODUKSI_BENCH_COLD").isEmpty();
}

void coldReset() {
    QStringList names;
    // Only connections that are open are closed and remembered. Connections that were already
    // closed stay closed afterwards.
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) {
            names << name;
            db.close();
        }
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The command runs under bash -c with no time limit. Its error output reaches this process's
    // stderr, and a crash or non-zero exit throws.
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), qEnvironmentVariable("PRODUKSI_BENCH_COLD")});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Failure("the cold command failed");
    for (const QString& name : std::as_const(names)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.open())
            throw Failure("reconnect after the cold command: " + db.lastError().text().toStdString());
    }
}

benchmark::internal::Benchmark* add(const std::string& group, const std::string& variant,
                                    double targetMs, std::function<void(benchmark::State&)> body,
                                    double p95TargetMs) {
    // A target of zero or less registers no target, so Finalize prints no verdict for that case.
    if (targetMs > 0)
        targets()[group + "/" + variant] = targetMs;
    if (p95TargetMs > 0)
        p95Targets()[group + "/" + variant] = p95TargetMs;
    // A variant is treated as cold when its name contains "cold" anywhere, and then uses the cold
    // repetition count.
    const bool cold = variant.find("cold") != std::string::npos;
    auto wrapped = [body = std::move(body)](benchmark::State& state) {
        // Any exception from the body marks the case as skipped with that message, and Finalize
        // reports it as failed unless the message ends in ": skipped".
        try {
            body(state);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            // Google Benchmark wants the loop run even when skipped.
            for (auto _ : state) {
            }
        }
    };
    // One iteration per repetition makes each repetition a single wall-clock run. Only the
    // aggregates are reported, including the min, max and p95 computed above.
    return benchmark::RegisterBenchmark((group + "/" + variant).c_str(), wrapped)
        ->Iterations(1)
        ->Repetitions(cold ? options().coldRepetitions : options().repetitions)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", &minimum)
        ->ComputeStatistics("max", &maximum)
        ->ComputeStatistics("p95", &percentile95);
}

// --- summary ---------------------------------------------------------------------------------

namespace {
std::string machineName() {
    std::string model = "unknown processor";
    // The first "model name" line of /proc/cpuinfo names the processor. When the file cannot be
    // read, "unknown processor" stays.
    QFile cpu(QStringLiteral("/proc/cpuinfo"));
    if (cpu.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromUtf8(cpu.readAll()).split(u'\n');
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("model name"))) {
                model = line.section(u':', 1).trimmed().toStdString();
                break;
            }
    }
    return model + ", " + std::to_string(QThread::idealThreadCount()) + " cores";
}

std::string fixed(double v, int decimals) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

std::string ms(double v) {
    // The precision shrinks as values grow: 4.567 prints "4.57", 45.67 prints "45.7" and 456.7
    // prints "457".
    return fixed(v, v < 10 ? 2 : v < 100 ? 1 : 0);
}
} // namespace

bool SummaryReporter::ReportContext(const Context& context) {
    m_machine = machineName();
    return ConsoleReporter::ReportContext(context);
}

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        const std::string name = run.run_name.function_name;
        // The group is the text before the last slash and the variant the text after it. A name
        // without a slash counts as group-only with variant "ours".
        const auto slash = name.rfind('/');
        const std::string group = slash == std::string::npos ? name : name.substr(0, slash);
        const std::string variant = slash == std::string::npos ? "ours" : name.substr(slash + 1);
        // Groups are listed in the order they first report.
        if (!m_groups.count(group))
            m_order.push_back(group);
        Figures& f = m_groups[group][variant];
        // An error is recorded and no timings are taken from that run.
        if (run.error_occurred) {
            f.error = run.error_message;
            continue;
        }
        const double t = run.GetAdjustedRealTime();
        // With a single run there are no aggregates: that run is the median.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        // With several repetitions, only the aggregate rows (median, min, max, p95) fill the
        // figures; individual runs are ignored.
        if (run.run_type != Run::RT_Aggregate && !single)
            continue;
        if (single) {
            f.min = t;
            f.max = t;
            f.p95 = t;
        }
        if (single || run.aggregate_name == "median") {
            f.median = t;
            // Counters are taken from the median row, or from the single run: "rows" becomes the
            // row column and any other counter is appended after the verdict.
            for (const auto& [counter, value] : run.counters) {
                if (counter == "rows")
                    f.rows = value.value;
                else
                    f.extra[counter] = value.value;
            }
        } else if (run.aggregate_name == "min") {
            f.min = t;
        } else if (run.aggregate_name == "max") {
            f.max = t;
        } else if (run.aggregate_name == "p95") {
            f.p95 = t;
        }
    }
}

void SummaryReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    out << "\nMachine: " << m_machine << "; " << options().repetitions << " warm runs per case, "
        << options().coldRepetitions
        << " cold (median, 95th percentile by nearest rank, fastest-slowest).\n";
    // The data line appears only when a session was installed.
    if (g_session) {
        const Facts& f = g_session->facts();
        out << "Data: " << f.years << " years (" << f.awal.toString(Qt::ISODate).toStdString()
            << " to " << f.akhir.toString(Qt::ISODate).toStdString() << "), " << f.documents
            << " documents, " << f.lines << " lines, " << f.movements
            << " ledger movements; busy item " << f.busy10.toStdString() << " ("
            << f.kind.toStdString() << ").\n";
    }
    out << "\n| case | variant | rows | median ms | p95 ms | fastest-slowest ms | bare median ms | "
           "ours/bare | target |\n|---|---|---:|---:|---:|---:|---:|---:|---|\n";
    for (const std::string& group : m_order) {
        const auto& variants = m_groups[group];
        std::vector<std::string> shown;
        // "ours" and "cold" come first. The other variants follow, but never the bare ones, which
        // appear only as the comparison column.
        for (const char* v : {"ours", "cold"})
            if (variants.count(v))
                shown.push_back(v);
        for (const auto& [variant, f] : variants)
            if (variant != "ours" && variant != "bare" && variant != "cold" &&
                variant != "bare cold")
                shown.push_back(variant);
        for (const std::string& variant : shown) {
            const bool cold = variant == "cold";
            // A cold variant is compared with "bare cold" and any other variant with "bare".
            const auto bare = variants.find(cold ? "bare cold" : "bare");
            const std::string key = group + "/" + variant;
            const double target = targets().count(key) ? targets()[key] : 0;
            const Figures& f = variants.at(variant);
            out << "| " << group << " | " << variant << " | ";
            if (!f.error.empty()) {
                // A case that says it was skipped (its window or routine is not there yet)
                // is no failure.
                const bool skipped = f.error.size() >= 9 &&
                                     f.error.compare(f.error.size() - 9, 9, ": skipped") == 0;
                out << (skipped ? "| " : "| failed: ") << f.error << " | | | | | |\n";
                continue;
            }
            // The bare column and the ratio need a bare run that succeeded with a positive median,
            // which also avoids dividing by zero.
            const bool withBare =
                bare != variants.end() && bare->second.error.empty() && bare->second.median > 0;
            out << (f.rows >= 0 ? fixed(f.rows, 0) : "") << " | " << ms(f.median) << " | "
                << ms(f.p95) << " | " << ms(f.min) << "-" << ms(f.max) << " | ";
            if (withBare)
                out << ms(bare->second.median) << " | " << fixed(f.median / bare->second.median, 1)
                    << "x | ";
            else
                out << " | | ";
            // A cold case is met only when its slowest run is under the target.
            if (target > 0 && cold) {
                out << (f.max < target ? "met" : "MISSED") << " (every run < " << fixed(target, 0)
                    << " ms)";
            } else if (target > 0) {
                const double p95Target = p95Targets().count(key) ? p95Targets()[key] : 0;
                // A warm case needs its median under the target and, when one is set, its p95
                // under the p95 target.
                const bool timeOk = f.median < target && (p95Target <= 0 || f.p95 < p95Target);
                // It also needs at most three times the bare median. With target 100 and bare
                // median 25, a median of 90 shows "3.6x" and is MISSED.
                const bool ratioOk = !withBare || f.median <= 3 * bare->second.median;
                out << (timeOk && ratioOk ? "met" : "MISSED") << " (< " << fixed(target, 0)
                    << " ms";
                if (p95Target > 0)
                    out << ", p95 < " << fixed(p95Target, 0) << " ms";
                out << (withBare ? ", <= 3x bare" : "") << ")";
            }
            for (const auto& [counter, value] : f.extra)
                out << "; " << counter << " " << ms(value);
            out << " |\n";
        }
    }
    // Flushing makes the whole table reach the stream before the program exits.
    out.flush();
}

} // namespace bench
