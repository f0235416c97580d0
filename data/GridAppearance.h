#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct GridAppearance;

// A grid whose appearance the grid-appearance file keeps (the grid widget implements it), so
// the data layer reads and writes appearances without knowing widgets.
class StyledGrid {
public:
    virtual GridAppearance gridAppearance() const = 0;
    virtual void setGridAppearance(const GridAppearance& appearance) = 0;

protected:
    ~StyledGrid() = default;
};

// A plain ini file: "[section]" lines and "key=value" lines, section and key names compared
// case-insensitively, text kept as written (no escaping), so the file stays readable and
// editable by hand. Every write re-reads the file, changes the one value and writes the file
// back, so two windows (or two program instances) writing different sections do not undo each
// other.
class IniFile {
public:
    explicit IniFile(const QString& path = QString());

    const QString& path() const { return m_path; }
    void setPath(const QString& path);

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    bool sectionExists(const QString& section) const;
    // Every key of a section with its value, in file order (empty when the section is missing).
    QList<QPair<QString, QString>> readSection(const QString& section) const;

    // False when the file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    // Writes several keys of one section in one go.
    bool writeSection(const QString& section, const QList<QPair<QString, QString>>& values);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;
    };
    QList<Section> load() const;
    bool save(const QList<Section>& sections) const;
    static const QString* find(const QList<Section>& sections, const QString& section,
                               const QString& key);

    QString m_path;
};

// The appearance of one grid as the grid-appearance file keeps it.
struct GridAppearance {
    int fontSize = 8;
    QString fontName = QStringLiteral("Arial");
    int fontColor = 0; // stored colour (red in the lowest byte)
    bool fontBold = false;
    bool fontItalic = false;
    bool fontStrikeOut = false;
    bool fontUnderLine = false;
    int gridLine = 100; // row height in percent

    bool operator==(const GridAppearance&) const = default;

    // Missing keys give the defaults above.
    static GridAppearance read(const IniFile& ini, const QString& section);
    bool write(IniFile& ini, const QString& section) const;

    static GridAppearance of(const StyledGrid& grid) { return grid.gridAppearance(); }
    void applyTo(StyledGrid& grid) const { grid.setGridAppearance(*this); }
};
