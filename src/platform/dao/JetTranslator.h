#pragma once
// The Jet SQL dialect, translated into SQLite SQL.
//
// The DAO classes (CDaoDatabase, CDaoRecordset with DFX_Long/DFX_Double/
// DFX_Text, CDaoTableDef, CDaoWorkspace, CDaoException) stand on SQLite: this
// translator (parser and printer, no SQLite calls), the binding DbConnection
// and the dialect's functions and collation in SqliteDialect. Its rules are
// the numbered notes at the top of JetTranslator.cpp. What the files look like:
//  - CHAR(n) columns are fixed width as in Jet: values are padded with blanks
//    to n GBK bytes (Len(CER) is 4; strcomp(CER,'    ',0)=0 finds an empty
//    voucher number); TEXT(n) is variable; both refuse more than n GBK bytes.
//  - Text columns are declared COLLATE JET, so a tool without the collation
//    can read rows but not use those indexes (tools/sqlite-ext gives it).
//  - Index names are stored as "TABLE/INDEX", since Jet's are per table.
//  - Texts are stored as UTF-8; widths and positions count GBK bytes.
//
// The translator knows nothing of SQLite's C interface: it reads one Jet
// statement (UTF-8), asks a schema source for the tables it names, and writes
// the equivalent SQLite statement, whose dialect functions (jet_*) and text
// collation (JET) the engine binding registers. Another engine needs another
// printer and another set of functions, not another parser.

#include "platform/dao/JetError.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx::dao {

// DAO field types.
enum DaoFieldType {
    kDaoBoolean = 1, kDaoByte = 2, kDaoInteger = 3, kDaoLong = 4, kDaoCurrency = 5,
    kDaoSingle = 6, kDaoDouble = 7, kDaoDate = 8, kDaoText = 10, kDaoLongBinary = 11, kDaoMemo = 12
};

struct ColumnInfo {
    std::string name;
    int type = kDaoText;   // DaoFieldType
    int size = 0;          // text length in GBK bytes; 0 for other types
    bool fixed = false;    // CHAR(n): padded with blanks to n bytes
    bool counter = false;  // COUNTER (auto-increment)
    bool IsText() const { return type == kDaoText || type == kDaoMemo; }
};

struct TableInfo {
    std::string name;
    std::vector<ColumnInfo> columns;
    const ColumnInfo* Find(std::string_view column) const;
};

class SchemaSource {
public:
    virtual ~SchemaSource() = default;
    // The table of that name (ASCII case ignored), or null when there is none.
    virtual const TableInfo* FindTable(std::string_view name) = 0;
};

enum class StatementKind { Select, Insert, Update, Delete, CreateTable, CreateIndex, DropTable, DropIndex, AlterTable };

// A literal of the statement, passed to the engine as a bound parameter (Null:
// only a value bound in a literal's place, DbConnection::ExecuteBound).
struct SqlParam {
    enum Kind { Integer, Real, Text, Null } kind = Text;
    long long i = 0;
    double d = 0;
    std::string text;  // UTF-8
};

// How a literal written into a column is fitted to it before it is bound (what
// the column functions jet_char, jet_text, jet_long and jet_double do to any other value).
struct ParamFit {
    enum Kind { None, FixedText, Text, Integer, Real } kind = None;
    int size = 0;  // FixedText, Text: the width in GBK bytes; Integer: the field's bytes (1, 2, 4)
    std::string field;  // the column's name, for the error
};

// Fits a parameter to its column; raises JetSyntaxError with the engine's error
// (3163 text too long, 3349 overflow) when it does not fit. Null stays Null.
void FitParam(SqlParam& param, const ParamFit& fit);

// A number as the dialect reads it when written as a literal ("12" a whole number,
// "12.50" or "1e3" a double), also with a leading minus sign, read as the negation
// of the literal that follows it.
SqlParam NumberLiteralParam(std::string_view literal);

struct Translation {
    std::string sql;  // SQLite SQL, UTF-8; literals are the parameters ?1, ?2, ...
    std::vector<SqlParam> params;
    std::vector<ParamFit> fits;  // per parameter (empty: none to fit)
    StatementKind kind = StatementKind::Select;
    // A number of its own while the translation is kept by a cache (0 when it is
    // not): the engine binding keeps its prepared statement under this number.
    unsigned long long serial = 0;
    bool IsDdl() const { return kind >= StatementKind::CreateTable; }
};

// A statement the dialect refuses; `code` is the engine's error number.
// A statement the dialect refuses: the engine's error number and what it is about
// (UTF-8: a statement, an expression, a name; empty when nothing more is to be said).
// The binding describes it in the program's language (DaoException.h).
class JetSyntaxError : public std::runtime_error {
public:
    JetSyntaxError(int code, const std::string& subject) : std::runtime_error(subject), m_code(code) {}
    // A text too long for its field (kJetFieldTooSmall): the field and its width in GBK bytes.
    JetSyntaxError(const std::string& field, int width)
        : std::runtime_error(field), m_code(kJetFieldTooSmall), m_width(width) {}
    int code() const { return m_code; }
    int width() const { return m_width; }

private:
    int m_code;
    int m_width = 0;
};

// Translates one statement. `ignoreRowErrors` writes inserts and updates so
// that rows refused by a constraint are skipped instead of failing the statement.
Translation TranslateJetSql(std::string_view utf8Sql, SchemaSource& schema, bool ignoreRowErrors = false);

// A write translated once for values bound at each run (DbConnection::ExecuteBound):
// each literal of the statement marks the place of one value, counted from 0 in the
// order written, and its kind (number or text; Null: none) is the kind of the values
// that place takes. Refuses (JetSyntaxError) anything but Insert, Update and Delete,
// and a statement whose translation depends on a literal's value (a Like pattern, a Top).
struct BoundTranslation {
    Translation tr;            // its parameters that take a value hold the sample literals
    std::vector<int> sources;  // per parameter: the place of its value, -1 for tr's own
    std::string places;        // per place: 'n' for numbers, 't' for texts
};
BoundTranslation TranslateBoundWrite(std::string_view utf8Sql, SchemaSource& schema);

// Translations kept by statement shape: the statement's text with each literal
// replaced by a mark of its kind (a Top count stays in, since it shapes the
// translated text; a pattern right after Like leaves the class of its pattern:
// no wildcard, a literal prefix, or neither). Literals are bound parameters, so
// statements of one shape share one translation and differ only in their
// parameters, which are taken (or, for a Like prefix's bounds, derived) from the
// statement's literals and fitted to their columns on every use. When the cache
// is full the quarter used longest ago goes.
//
// Queries are also kept by their whole text, so that a query opened again (a
// window's refresh, a loop over a hundred accounts) is neither lexed nor are its
// literals read again:
//  1. A text entry is keyed by the statement exactly as given (and whether row
//     errors are ignored); it names its shape's entry and holds the parameters
//     that shape's translation takes for that text, derived and fitted.
//  2. Only queries get text entries: writes seldom repeat their text, and a
//     write's parameters may fail to fit, which must be raised every time.
//  3. A text entry goes with its shape's entry: evicting shapes drops every
//     text entry, and a full table of text entries (kMaxTexts) is emptied.
//  4. The translations depend on the schema: Clear() (both tables) whenever it
//     may have changed: a schema version other than the one known, any
//     definition statement, a rollback, closing the database.
class JetTranslationCache {
public:
    // The translation of one statement; valid until the next call. Raises JetSyntaxError.
    const Translation& Translate(std::string_view utf8Sql, SchemaSource& schema, bool ignoreRowErrors = false);
    void Clear();
    size_t Hits() const { return m_hits; }

private:
    struct Entry {
        Translation tr;  // its parameters that come from literals hold the last statement's values
        std::vector<int> sources;  // per parameter: the literal it comes from, -1 for tr's own value
        std::vector<signed char> derive;  // per parameter: the value as written, or a Like bound of it
        unsigned long long lastUse = 0;
    };
    struct TextEntry {
        Entry* shape;                   // in m_entries, whose nodes never move
        std::vector<SqlParam> params;  // shape->tr.params for this text
    };
    const Translation& Hit(Entry& e);
    void KeepText(Entry& e);
    void Evict();
    static constexpr size_t kMaxEntries = 1024;
    static constexpr size_t kMaxTexts = 1024;
    unsigned long long m_uses = 0;
    unsigned long long m_serials = 0;
    std::unordered_map<std::string, Entry> m_entries;  // by shape
    std::unordered_map<std::string, TextEntry> m_texts;  // queries by their text
    std::string m_key;
    std::string m_textKey;  // the statement in hand as a key of m_texts
    Translation m_current;
    size_t m_hits = 0;
};

// The SQLite name of index `index` of table `table` (index names are per table in Jet).
std::string IndexObjectName(std::string_view table, std::string_view index);

// Reads back a column declared by the translator (or by another SQLite tool).
ColumnInfo ColumnFromDeclaration(const std::string& name, const std::string& declaredType, bool primaryKey);

}  // namespace vx::dao
