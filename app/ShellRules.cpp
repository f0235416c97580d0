/*
 * Holds the main window's value-only rules: when the banner scrolls, whether the running program
 * is older than the announced release, and the status-bar and message texts. Every date-time text
 * goes through DisplayFormat::formatDateTime with one of two patterns.
 */
#include "app/ShellRules.h"

#include "data/DisplayFormat.h"

namespace ShellRules {

bool bannerScrolls(const QString& myinfo, const QDateTime& vnow, const QVariant& tglBanner) {
    // Whitespace-only text counts as empty, and a null or invalid banner date stops scrolling
    // before any date is compared.
    if (myinfo.trimmed().isEmpty() || tglBanner.isNull() || !tglBanner.isValid())
        return false;
    const QDateTime banner = tglBanner.toDateTime();
    if (!banner.isValid() || !vnow.isValid())
        return false;
    // Only the calendar days are compared, never the times. A banner dated at 00:00 still scrolls
    // at 23:59 of that day, and stops on the next day.
    return vnow.date() <= banner.date();
}

QString longDateTime(const QDateTime& value) {
    return DisplayFormat::formatDateTime(value, QStringLiteral("dd mmmm yyyy HH:MM"));
}

QString shortDateTime(const QDateTime& value) {
    return DisplayFormat::formatDateTime(value, QStringLiteral("dd mmm yyyy hh:mm"));
}

std::optional<QString> releaseCheck(const QString& iupdate, const QDateTime& executableTime,
                                    const QVariant& tglAplikasi) {
    // Only the trimmed value "1" is checked, so " 1 " is checked and "01" is not. A missing
    // release date lets any program run.
    if (iupdate.trimmed() != QLatin1String("1") || tglAplikasi.isNull() || !tglAplikasi.isValid())
        return std::nullopt;
    const QDateTime release = tglAplikasi.toDateTime();
    if (!release.isValid())
        return std::nullopt;
    // File times carry milliseconds, the release date whole seconds.
    QDateTime exe = executableTime;
    // Dropping the milliseconds makes an executable stamped 10:00:00.500 equal to a release at
    // 10:00:00, so it is not refused.
    exe.setTime(QTime(exe.time().hour(), exe.time().minute(), exe.time().second()));
    if (!(exe < release))
        return std::nullopt;
    return QStringLiteral("Aplikasi anda tgl :") + longDateTime(executableTime) +
           QLatin1Char('\n') + QStringLiteral("Ada Aplikasi Baru tgl : ") + longDateTime(release) +
           QLatin1Char('\n') + QStringLiteral("Silahkan UPDATE Aplikasi !");
}

QString userPanel(const QString& user, const QString& database) {
    // For example, user "clerk" on database "prod" gives "/CLERK@PROD".
    return QLatin1Char('/') + user.toUpper() + QLatin1Char('@') + database.toUpper();
}

QString applicationPanel(const QDateTime& executableTime) {
    return QStringLiteral("Aplikasi Tanggal : ") + longDateTime(executableTime);
}

QString loginPanel(const QDateTime& vnow) {
    return QStringLiteral("Login : ") + shortDateTime(vnow);
}

} // namespace ShellRules
