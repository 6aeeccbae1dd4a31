#pragma once
// The functions and the text collation through which SQLite gives the results
// of the Jet dialect (see JetTranslator.h for the statements that use them).

struct sqlite3;

namespace vx::dao {

// Registers the JET collation and every jet_* function on the connection.
void RegisterJetDialect(sqlite3* db);

}  // namespace vx::dao
