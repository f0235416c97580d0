#pragma once

#include <QDialog>

// The About box: application, operating company, who manages it, who made it, and the version
// of this build.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    static QString versionText();
};
