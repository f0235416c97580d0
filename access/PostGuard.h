#pragma once

#include "documents/DocumentForm.h"

#include <QString>

class DataSet;

// The guard of posted documents. A document whose header has ISPOST "1" is frozen: its header
// cannot be changed or deleted and its lines cannot be added, changed or deleted; the only way
// back is an unpost. The server refuses the same changes; the client says so first, with the
// same message, and cancels without a further error.
//
// Document windows get it from their opener, which installs it with
//
//     form->setGuard(PostGuard::forDocument());
//
// and the framework runs it before QMaster is edited or deleted and before a line is inserted,
// edited or deleted. A window with a header and lines of its own installs it with install().
// The question before a new header ("Data belum di-POSTING, batalkan ?") belongs to the
// framework's "&Baru".
namespace PostGuard {

// "Maaf, sudah di-POST !, tidak bisa diubah..."
QString postedText();

// The header's current row is a saved document with ISPOST "1" (a header being inserted is not).
bool isPosted(const DataSet& header);

// True when the header's document may be changed; otherwise shows postedText() and returns
// false, so that the operation is cancelled silently.
bool allowChange(const DataSet& header);

// The guard for DocumentForm::setGuard(): the posted flag as stored decides (a "Posting" ticked
// but not yet saved does not freeze the document before it is saved).
DocumentForm::Guard forDocument();

// Installs the guard on a header (before edit, before delete) and its lines (before insert,
// edit, delete), in front of the handlers the data sets already have.
void install(DataSet& header, DataSet& lines);

} // namespace PostGuard
