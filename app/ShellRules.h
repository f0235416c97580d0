#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// The main window's rules that depend only on values, kept apart from the widgets.
namespace ShellRules {

// The banner scrolls while it has text and the server's day is on or before the banner date;
// otherwise the text stands still. A missing banner date stops it.
bool bannerScrolls(const QString& myinfo, const QDateTime& vnow, const QVariant& tglBanner);

// Date-times of the status bar and the release message: "dd mmmm yyyy HH:MM" in the
// workstation's locale.
QString longDateTime(const QDateTime& value);
// The logon time: "dd mmm yyyy hh:mm".
QString shortDateTime(const QDateTime& value);

// The message that refuses an outdated program, or nothing. Only users marked "1" are checked,
// and only an executable strictly older than the release date (to the second) is refused.
std::optional<QString> releaseCheck(const QString& iupdate, const QDateTime& executableTime,
                                    const QVariant& tglAplikasi);

// Status bar texts.
QString userPanel(const QString& user, const QString& database);
QString applicationPanel(const QDateTime& executableTime);
QString loginPanel(const QDateTime& vnow);

} // namespace ShellRules
