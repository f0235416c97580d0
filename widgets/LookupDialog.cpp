#include "widgets/LookupDialog.h"

// Implementation follows; the virtual functions are here so the library links meanwhile.
bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    return QDialog::eventFilter(watched, event);
}
void LookupDialog::open() { QDialog::open(); }
int LookupDialog::exec() { return QDialog::exec(); }
