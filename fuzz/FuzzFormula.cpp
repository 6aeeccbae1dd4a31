// Fuzz target of the formula evaluator: any text must give a value or an
// error code in bounded time and memory. The first byte picks the mode
// (script features, label filter), the rest is the formula.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formula/Caculate.h"

namespace {

// A subclass with variables and a function of its own, as the accounting
// evaluator has: variables nest evaluators (#r uses itself), f evaluates its
// arguments one by one, g all of them in one shared fresh evaluator, h one
// number without rounding.
class CFuzzCaculate : public CCaculate {
    DECLARE_DYNCREATE(CFuzzCaculate)

public:
    bool GetVariable(const CString& name, CString& result, int& type) override {
        const char* formula = name == "#r" ? "#r+1" : name == "#n" ? "{note}12: 3*4 // c" : name == "#t" ? "\"t\"" : nullptr;
        if (!formula) return CCaculate::GetVariable(name, result, type);
        return EvaluateNested(formula, result, &type, false, true);
    }
    bool CallFunction(const CString& name, const CString& args, CString& result, int& type) override {
        if (name == "g") {  // every argument in one shared fresh evaluator
            std::unique_ptr<CCaculate> fresh = CreateNested();
            if (!fresh) return false;
            double total = 0;
            for (int i = 0; i < CountArguments(args); ++i) {
                double v = 0;
                if (!fresh->EvaluateNumber(GetArgument(args, i), v)) {
                    TakeErrorFrom(*fresh);
                    return false;
                }
                total += v;
            }
            result = FormatFixed6(total);
            type = kValueNumber;
            return true;
        }
        if (name == "h") {  // a number argument truncated, as module functions do
            double v = 0;
            if (!EvaluateNestedNumber(args, v)) return false;
            result.Format("%d", TruncToInt32(v));
            type = kValueNumber;
            return true;
        }
        if (name != "f") return CCaculate::CallFunction(name, args, result, type);
        int count = CountArguments(args);
        for (int i = 0; i < count; ++i) {
            CString value;
            if (!EvaluateArgument(args, i, value, &type)) return false;
            if (result.GetLength() + value.GetLength() > kMaxValueLength) {
                SetErrorCode(-3);
                return false;
            }
            result += value;
        }
        return true;
    }
};
IMPLEMENT_DYNCREATE(CFuzzCaculate, CCaculate)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int flags = data[0];
    CString formula(std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    CFuzzCaculate calc;
    calc.m_bScriptMode = flags & 1;
    calc.m_bLabelFilter = (flags >> 1) & 1;
    calc.m_nWantedLabel = (flags >> 2) & 3;
    CString result;
    int type = 0;
    bool ok = calc.Evaluate(formula, result, type);
    int code = 0, position = 0;
    CString message;
    calc.GetErrorMessage(code, message, position);
    if (ok) {
        if (type != kValueNumber && type != kValueText && type != kValueEmptyFormula) std::abort();
        if (result.GetLength() > CCaculate::kMaxValueLength) std::abort();
    } else if (code > -1 || code < -17) {
        std::abort();  // every failure carries one of the evaluator's codes
    }
    if (position < 0 || position > formula.GetLength()) std::abort();

    // The argument splitter is used by every function on raw texts.
    int count = CCaculate::CountArguments(formula);
    if (count > 0) {
        int start = 0, end = 0;
        CCaculate::GetArgument(formula, count - 1, start, end);
        if (start < 0 || end < start || end > formula.GetLength()) std::abort();
    }
    double value = 0;
    calc.EvaluateNumber(formula, value);
    return 0;
}
