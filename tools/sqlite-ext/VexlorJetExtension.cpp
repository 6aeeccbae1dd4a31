// The loadable SQLite extension "vexlorjet": the JET collation and the jet_*
// functions of the Jet dialect, for the stock sqlite3 shell and other SQLite
// tools. The program's files declare their text columns with COLLATE JET and
// index them so; without the collation a tool can read their rows but cannot
// check, count through an index, or rebuild (VACUUM) such a file.
//
//   sqlite3 2024.QXD
//   sqlite> .load /path/to/vexlorjet
//   sqlite> PRAGMA integrity_check;
//
// The functions are the program's own (src/platform/dao/SqliteDialect.cpp,
// compiled here so that every engine call goes through the loading engine).
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/dao/SqliteDialect.h"

extern "C" int sqlite3_vexlorjet_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error;
    vx::dao::RegisterJetDialect(db);
    return SQLITE_OK;
}
