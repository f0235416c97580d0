#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class DataSet;
class QLineEdit;
class QPushButton;

// One field of a record view: the data-set field, its label and its width in characters.
struct RecordViewField {
    QString field;
    QString label;
    int width = 0;
};

// A dialog showing the current row of a data set as labelled fields, with the navigator
// buttons "Edit" and "Post". The fields are read-only until "Edit"; "Post" saves (the data
// set's own events run, e.g. record stamps); a refused save shows the server's message and
// keeps the typed values. "OK" saves what is pending and closes; "Cancel" drops it and closes.
// Date-time fields take "dd/mm/yyyy hh:mm" (a date alone means 00:00); empty means no date.
class RecordViewDialog : public QDialog {
    Q_OBJECT
public:
    RecordViewDialog(DataSet* dataSet, const QList<RecordViewField>& fields,
                     QWidget* parent = nullptr);

    QLineEdit* editor(const QString& field) const;
    QPushButton* editButton() const { return m_edit; }
    QPushButton* postButton() const { return m_post; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    bool edit();
    bool post();
    // Re-reads the editors from the data set's current row.
    void reload();

    void accept() override;
    void reject() override;

private:
    void setEditing(bool on);
    bool isDateTimeField(const QString& field) const;

    QPointer<DataSet> m_ds;
    QList<RecordViewField> m_fields;
    QList<QLineEdit*> m_editors;
    QPushButton* m_edit;
    QPushButton* m_post;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
