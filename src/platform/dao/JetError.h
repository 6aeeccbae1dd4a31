#pragma once
// The engine's error numbers that the database layer raises, by name. Code and
// tests use these names; the numbers are the Jet engine's own (and the Basic
// run-time's 6, 11 and 94 for expression errors, which Jet's expression service
// raises), so that callers written against those numbers keep working.
enum JetError : long {
    kJetInvalidCall = 5,              // invalid procedure call or argument (a function's argument)
    kJetOverflow = 6,                 // a value out of range (CLng, Mod, \, a whole number, a double beyond its range)
    kJetDivisionByZero = 11,          // /, \ or Mod by zero
    kJetInvalidUseOfNull = 94,
    kJetInvalidArgument = 3001,
    kJetInvalidText = 3001,           // a text with bytes that are no code page 936 character (an invalid argument)
    kJetReservedError = 3000,         // an engine error no other number fits
    kJetTableExists = 3010,
    kJetNoCurrentRecord = 3021,
    kJetKeyViolation = 3022,
    kJetFileNotFound = 3024,
    kJetReadOnly = 3027,              // the database or object is read-only
    kJetBadPassword = 3031,
    kJetNoTransaction = 3034,         // commit or rollback without a transaction
    kJetDiskFull = 3035,
    kJetFileInUse = 3045,             // an exclusive open, refused while others have the file
    kJetCannotOpen = 3049,            // a damaged database file
    kJetLockFileFailed = 3051,        // the lock file beside the database cannot be made
    kJetNotASelect = 3065,            // Execute of a select query
    kJetSyntax = 3075,
    kJetNoSuchTable = 3078,
    kJetUndefinedFunction = 3085,
    kJetInvalidSql = 3129,
    kJetAfterEnd = 3142,              // characters after the end of the statement
    kJetFieldTooSmall = 3163,
    kJetWriteConflict = 3197,         // another user changed the data at the same time
    kJetDatabaseExists = 3204,
    kJetInvalidOperation = 3219,
    kJetLocked = 3260,                // locked by another user, after the wait
    kJetItemNotFound = 3265,
    kJetDdlSyntax = 3290,
    kJetUnrecognizedFormat = 3343,    // a file that is no database (empty, foreign)
    kJetNumericFieldOverflow = 3349,  // a value too large for its field
    kJetOpenedExclusively = 3356,     // opened exclusively by another user
    kJetIndexExists = 3375,
    kJetObjectInvalid = 3420,         // object invalid or no longer set (closed)
    kJetTypeMismatch = 3464,
    kJetNoSuchColumn = 3061,
};
