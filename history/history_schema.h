#pragma once

#include <sqlite3.h>

namespace history {

// Brings the schema from its PRAGMA user_version up to kSchemaVersion inside the caller's write
// transaction: an empty database gets the whole schema, an older one the steps since its version.
// A database of a newer version is left alone. SQLITE_OK or the failing step's code.
int UpgradeSchema(sqlite3* db);
// The same up to `target` only, for the tests that build a database as an older release left it.
int UpgradeSchemaTo(sqlite3* db, int target);

// The schema as its first version had it (runs without title and imported, no confusions); the
// upgrade test builds an old database with it.
extern const char* const kSchemaVersion1;

} // namespace history
