#pragma once

#include "data/DMFrm.h"

class QWidget;

namespace Logon {

// The logon dialog (user name, password, database) over the data module's session. Loops until
// the connection is made or the user cancels; shows the server's message after each failed
// attempt. On success runs the after-logon reads; when they fail their error is shown and the
// session closed (LoadFailed). The password is never kept.
TDMFrm::LogonOutcome run(TDMFrm& dataModule, QWidget* parent = nullptr);

} // namespace Logon
