#pragma once

// What every benchmark shares: the client's session on the generated database, the facts the
// cases need from the data (its last day, a busy item, its yarn kind, a machine, the running
// plan), small SQL helpers, and the summary that pairs each case with its bare work.

#include "data/Messages.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class TDMFrm;

namespace bench {

// A failure of the set-up or of a statement; the case reports it and is skipped.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs a statement with positional binds; throws Failure with the server's text.
QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});
QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});
// Reads every value of every row, as a client that shows them would; returns the row count.
int readAll(QSqlQuery& q);

// Figures of the generated data that the cases are built on.
struct Facts {
    QDate awal, akhir; // first and last day of the generated years
    int years = 0;
    QString busy10;      // the soft-cone item with the most movements at "10"
    QString busy21;      // its dyeing counterpart
    QString kind;        // their yarn kind
    QString machine10;   // a soft-cone machine of that kind
    QString machine21;   // a dyeing machine of that kind
    QStringList kind10;  // the soft-cone items of the kind
    QStringList raw10;   // the raw yarns of those items
    QStringList rawBusy; // the raw yarns of the busy item
    QString plan791;     // the fullest soft-cone plan of the last two weeks
    qint64 lines = 0, movements = 0, documents = 0;
};

// The client's session: the data module of the program, connected through a libpq service
// written for the generated database, as the logon dialog would connect.
class Session {
public:
    explicit Session(const QString& database);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QSqlDatabase db() const;
    // A further connection of its own (for the sessions that post at the same time); call it in
    // the thread that will use it.
    QSqlDatabase connect(const QString& connectionName) const;
    const Facts& facts() const { return m_facts; }
    QString serviceName() const { return QStringLiteral("BENCH"); }

private:
    void readFacts();

    QTemporaryDir m_dir;
    std::unique_ptr<TDMFrm> m_dm;
    Facts m_facts;
};

Session& session();
void setSession(Session* s);

// Stands in for the message boxes: a message during a measured action means it failed.
class MessageTrap final : public Messages::Sink {
public:
    MessageTrap();
    ~MessageTrap() override;
    void show(Messages::Kind kind, const QString& text) override;
    bool ask(const QString& text, Messages::Buttons buttons) override;
    // The messages since the last take(), joined; empty when none.
    QString take();

private:
    Messages::Sink* m_previous;
    QStringList m_messages;
};

// The targets of the operator's waits: warm, the median and the 95th percentile; cold, every run.
constexpr double kP95TargetMs = 100;
constexpr double kColdTargetMs = 300;

// Cold runs: PRODUKSI_BENCH_COLD names a shell command that restarts the server and empties the
// operating system's cache (bench/run.sh sets it). coldReset() closes the session's connections,
// runs the command and connects them again; throws Failure when the command fails.
bool coldAvailable();
void coldReset();

// The days the stock cases are measured on: the middle of a month half a year before the last
// generated day, the end of the month before the last day's month, and the last day (by default
// 31 December, a year's end), each with its label ("mid-month 15 Jun").
struct Day {
    std::string label;
    QDate date;
};
std::vector<Day> measuredDays();

// The repetitions every case runs (one measurement each) and what the summary shows.
struct Options {
    int repetitions = 15;
    int coldRepetitions = 3;
};
Options& options();

// Registers a measured case. `group` pairs a case with its bare work: the summary shows the two
// side by side ("ours" and "bare") with their ratio; `target` is the median the operator's wait
// must stay under (0: no target).
// `p95TargetMs` the 95th percentile's (0: none). A variant named "cold" (paired with "bare cold")
// runs options().coldRepetitions times and its target holds for every run.
benchmark::internal::Benchmark* add(const std::string& group, const std::string& variant,
                                    double targetMs, std::function<void(benchmark::State&)> body,
                                    double p95TargetMs = 0);

// Prints Google Benchmark's console lines and, at the end, the table of the README: per group
// the median and spread of ours, the median of the bare work and their ratio.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct Figures {
        double median = 0, min = 0, max = 0, p95 = 0;
        double rows = -1;
        std::map<std::string, double> extra; // further counters (medians)
        std::string error;
    };
    std::map<std::string, std::map<std::string, Figures>> m_groups; // group -> variant
    std::vector<std::string> m_order;
    std::string m_machine;
};

// The registrations of the case files.
void registerLookups();
void registerBrowses();
void registerPostings();
void registerStockCards();
// The work-in-process windows (InfoWindows.cpp); closeInfoWindows() before the session goes.
void registerInfoWindows();
void closeInfoWindows();

} // namespace bench
