#include "platform/dao/DaoBoundWrite.h"

#include "platform/base/DecimalRounding.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DbConnection.h"

#include <cmath>
#include <span>
#include <string_view>
#include <vector>

namespace {

using vx::dao::SqlParam;

bool Ascii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// A text as UTF-8 for the engine: bytes that are no character are refused, as in a statement.
void AssignUtf8(std::string& out, std::string_view gbk) {
    if (Ascii(gbk)) out.assign(gbk.data(), gbk.size());
    else out = vx::dao::StatementToUtf8(gbk);
}

}  // namespace

struct CDaoBoundWrite::Impl {
    explicit Impl(std::string utf8) : write(std::move(utf8)) {}
    vx::dao::DbBoundWrite write;
    std::vector<SqlParam> values;  // their storage is kept from row to row
    size_t count = 0;              // of values, given for the next run

    SqlParam& Next() {
        if (count == values.size()) values.emplace_back();
        return values[count++];
    }
};

CDaoBoundWrite::CDaoBoundWrite(CDaoDatabase* pDatabase, LPCTSTR lpszSQL) : m_pDatabase(pDatabase) {
    std::string_view sql(lpszSQL ? lpszSQL : "");
    std::string utf8;
    AssignUtf8(utf8, sql);
    m_impl = std::make_unique<Impl>(std::move(utf8));
}

CDaoBoundWrite::~CDaoBoundWrite() = default;

CDaoBoundWrite& CDaoBoundWrite::Long(long long value) {
    SqlParam& p = m_impl->Next();
    p.kind = SqlParam::Integer;
    p.i = value;
    return *this;
}

CDaoBoundWrite& CDaoBoundWrite::Double(double value) {
    SqlParam& p = m_impl->Next();
    p.kind = SqlParam::Real;
    p.d = value;
    return *this;
}

CDaoBoundWrite& CDaoBoundWrite::Figure(double value, int decimals) {
    if (!std::isfinite(value)) return Double(value);  // no literal: the run raises, naming the column
    SqlParam& p = m_impl->Next();
    p = vx::dao::NumberLiteralParam(vx::RoundedFixed(value, decimals));
    return *this;
}

CDaoBoundWrite& CDaoBoundWrite::Text(const CString& value) {
    SqlParam& p = m_impl->Next();
    p.kind = SqlParam::Text;
    try {
        AssignUtf8(p.text, std::string_view(value.GetString(), static_cast<size_t>(value.GetLength())));
    } catch (...) {
        m_impl->count = 0;  // the row is dropped whole
        throw;
    }
    return *this;
}

CDaoBoundWrite& CDaoBoundWrite::Null() {
    m_impl->Next().kind = SqlParam::Null;
    return *this;
}

long CDaoBoundWrite::Run() {
    Impl& impl = *m_impl;
    const size_t count = impl.count;
    impl.count = 0;  // the next row starts afresh, also after an error
    if (!m_pDatabase) vx::dao::ThrowDaoError(kJetObjectInvalid);
    vx::dao::DbConnection& c = m_pDatabase->RequireConnection();
    c.SetBusyTimeout(m_pDatabase->GetQueryTimeout() * 1000);  // as Execute: each object's wait
    return static_cast<long>(c.ExecuteBound(impl.write, std::span<const SqlParam>(impl.values.data(), count)));
}
