/*
 * Implements a small ini store and the grid appearance kept in it. Every IniFile call goes back to
 * disk: reads parse the whole file with load() and search the parsed sections, while writes load,
 * change or append keys in memory and save the full list through QSaveFile. The file on disk is
 * therefore replaced only when a write completes. GridAppearance maps its fields to fixed keys of
 * one section through these calls.
 */
#include "data/GridAppearance.h"

#include "data/GridColors.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

IniFile::IniFile(const QString& path) : m_path(path) {}

void IniFile::setPath(const QString& path) {
    m_path = path;
}

QList<IniFile::Section> IniFile::load() const {
    QList<Section> sections;
    QFile f(m_path);
    // No path or an unreadable file gives no sections, so every read returns its default.
    if (m_path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Blank lines and ';' comment lines are skipped; since save writes only sections and keys,
        // such lines are gone after the next write.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // The name is the text between the brackets, inner spaces kept: "[ Grid ]" gives "
            // Grid ".
            sections.append({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', with an empty key, or before the first section header are ignored.
        if (eq <= 0 || sections.isEmpty())
            continue;
        // The key is trimmed and the value is everything after the first '=', so "a=b=c" gives the
        // value "b=c"; duplicate keys are all kept.
        sections.last().values.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
    return sections;
}

bool IniFile::save(const QList<Section>& sections) const {
    // QSaveFile writes to a temporary file that commit() puts in place of the target, so a failed
    // write leaves the old file intact.
    QSaveFile f(m_path);
    if (m_path.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const Section& s : sections) {
        out << '[' << s.name << "]\n";
        for (const auto& [key, value] : s.values)
            out << key << '=' << value << '\n';
        out << '\n';
    }
    // Flushes the stream's buffered text into the file before commit.
    out.flush();
    return f.commit();
}

// Returns the first matching key across sections of that name, in file order; the pointer points
// into the caller's list and lives only as long as it.
const QString* IniFile::find(const QList<Section>& sections, const QString& section,
                             const QString& key) {
    for (const Section& s : sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto& kv : s.values)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
                return &kv.second;
    }
    return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    // Each read loads the whole file again, so GridAppearance::read parses it once per key.
    const QList<Section> sections = load();
    const QString* v = find(sections, section, key);
    return v ? *v : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    // Missing, empty or non-numeric text gives the default.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // Missing or blank gives the default; an integer reads as nonzero, "true" in any case as true,
    // and any other text such as "yes" as false.
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return defaultValue;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok)
        return n != 0;
    return v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// True even for a section that has no keys.
bool IniFile::sectionExists(const QString& section) const {
    for (const Section& s : load())
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<QPair<QString, QString>> IniFile::readSection(const QString& section) const {
    for (const Section& s : load())
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return s.values;
    return {};
}

bool IniFile::writeSection(const QString& section, const QList<QPair<QString, QString>>& values) {
    QList<Section> sections = load();
    // Section and key names match case-insensitively, so an existing entry keeps its spelling and
    // position; new sections and keys go at the end.
    auto it = std::find_if(sections.begin(), sections.end(), [&](const Section& s) {
        return s.name.compare(section, Qt::CaseInsensitive) == 0;
    });
    if (it == sections.end()) {
        sections.append({section, {}});
        it = sections.end() - 1;
    }
    for (const auto& [key, value] : values) {
        auto kv = std::find_if(it->values.begin(), it->values.end(), [&](const auto& p) {
            return p.first.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (kv == it->values.end())
            it->values.append({key, value});
        else
            kv->second = value;
    }
    // The whole file is rewritten with every other section as it was loaded.
    return save(sections);
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    return writeSection(section, {{key, value}});
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    // Written as 1 or 0, which readBool reads through its integer branch.
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

GridAppearance GridAppearance::read(const IniFile& ini, const QString& section) {
    // d holds the defaults the missing keys fall back to.
    const GridAppearance d;
    GridAppearance a;
    a.fontSize = ini.readInteger(section, QStringLiteral("FontSize"), d.fontSize);
    a.fontName = ini.readString(section, QStringLiteral("FontName"), d.fontName);
    a.fontColor = ini.readInteger(section, QStringLiteral("FontColor"), d.fontColor);
    a.fontBold = ini.readBool(section, QStringLiteral("FontBold"), false);
    a.fontItalic = ini.readBool(section, QStringLiteral("FontItalic"), false);
    a.fontStrikeOut = ini.readBool(section, QStringLiteral("FontStrikeOut"), false);
    a.fontUnderLine = ini.readBool(section, QStringLiteral("FontUnderLine"), false);
    a.gridLine = ini.readInteger(section, QStringLiteral("GridLine"), d.gridLine);
    // Zero or negative sizes and heights are replaced by the defaults.
    if (a.fontSize <= 0)
        a.fontSize = d.fontSize;
    if (a.gridLine <= 0)
        a.gridLine = d.gridLine;
    return a;
}

bool GridAppearance::write(IniFile& ini, const QString& section) const {
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // All eight keys go through one writeSection, so the file is loaded and saved once.
    return ini.writeSection(section, {
                                         {QStringLiteral("FontSize"), QString::number(fontSize)},
                                         {QStringLiteral("FontName"), fontName},
                                         {QStringLiteral("FontColor"), QString::number(fontColor)},
                                         {QStringLiteral("FontBold"), flag(fontBold)},
                                         {QStringLiteral("FontItalic"), flag(fontItalic)},
                                         {QStringLiteral("FontStrikeOut"), flag(fontStrikeOut)},
                                         {QStringLiteral("FontUnderLine"), flag(fontUnderLine)},
                                         {QStringLiteral("GridLine"), QString::number(gridLine)},
                                     });
}
