// Loading a stored (or deleted) document into the entry form: the header, the postings as
// pairs of grid rows and their currency and stock lines in the work tables EVAL and EMAT.
#pragma once

#include "EntryDoc.h"

namespace mirt::entry {

// Replaces the form's document by document DocKey of DOC (or, with `deleted`, of DOCD).
// False, with the form cleared and the message shown, when there is no such document.
bool LoadDoc(TEntryDoc &doc, int DocKey, bool deleted);

// Installs LoadDoc as the activation's load of LoadDocKey (a stored document).
void InstallLoadDoc(TEntryDoc &doc);

} // namespace mirt::entry
