#pragma once
// CCaculate: the formula evaluator.
//
// A formula is one text; its value is one text plus a value type. Numbers
// never leave the evaluator as machine numbers: every intermediate result is
// written back as a text with at most six decimals, so rounding to six
// decimals happens at every step (1/3*3 gives 0.999999).
//
// The evaluator is a small interpreter without a syntax tree: a tokenizer
// reads one token ahead from a working copy of the formula and a recursive
// descent parser, one routine per precedence level, computes as it goes.
// Function arguments are handed over unevaluated; every function evaluates
// the arguments it needs, each in a fresh evaluator of the same concrete
// class that first receives this one's context (CopyContextTo) and hands its
// error back (TakeErrorFrom). Names the evaluator does not know go to the
// virtual GetVariable and CallFunction, which subclasses answer.
//
// Formulas come from users and from report files of other firms: any text
// gives a value or an error code (CaculateError). A formula longer than
// kMaxFormulaLength or a value longer than kMaxValueLength fails with
// kCalcErrNumber, nesting of brackets and evaluators deeper than kMaxNesting
// with kCalcErrBracket.
//
// Design notes:
//  1. Nesting beyond the limit also ends a variable whose formula uses itself.
//  2. The tokenizer, the argument splitter and the script features step over
//     double-byte characters whole: a trail byte that looks like "|", "^",
//     "[", "]" or "{" is no operator, bracket or note; a quoted text that
//     begins with ")" closes no bracket. A line break ends a number or a name
//     as a blank does, so a formula of several lines computes.
//  3. Formula numbers are read and written without the C locale; date()
//     gives the local date.
//  4. A subclass declares DECLARE_DYNCREATE/IMPLEMENT_DYNCREATE, and module
//     functions evaluate their arguments with EvaluateNested, EvaluateArgument,
//     EvaluateNumberArguments or CreateNested, never with an evaluator of
//     their own.
//  5. EvaluateNumber leaves 0 after a failure; an unclosed quote found by the
//     script features empties the error context, so a message never names a
//     token of an earlier formula.
//  6. "%" works on 32-bit ints: an operand beyond their range (10^300%7) is
//     kCalcErrNumber, never the remainder of a truncated int minimum. A result
//     that is no finite number (an overflowing power) stays the empty text.
//
// Single-threaded; an evaluator serves one evaluation at a time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/String.h"

// Value types that travel beside every value text.
enum : int {
    kValueNumber = 4,        // a number text (the empty text reads as 0)
    kValueText = 5,          // a text
    kValueEmptyFormula = 100 // the formula held nothing but comments, note and label
};

// Error codes of the evaluator; each has its fixed message (GetErrorMessage).
enum CaculateError : int {
    kCalcErrBracket = -1,            // unbalanced brackets, nesting beyond the limit
    kCalcErrDivideByZero = -2,       // a divisor below 1e-7 ("/") or 1.0000001 ("%")
    kCalcErrNumber = -3,             // a formula, value, width or decimals beyond the limits; "%" beyond ints
    kCalcErrNameChar = -4,           // a name byte other than an ASCII letter, digit or "_"
    kCalcErrNoClosingBracket = -5,   // a function call still open at the end
    kCalcErrUnknownVariable = -6,    // GetVariable does not know the name
    kCalcErrUnknownFunction = -7,    // neither a built-in nor known to CallFunction
    kCalcErrSymbol = -8,             // a token that cannot stand where it stands
    kCalcErrOperator = -9,           // an operator the evaluator does not have
    kCalcErrPower = -10,             // zero to the power of zero
    kCalcErrTooFewArguments = -11,
    kCalcErrTooManyArguments = -12,
    kCalcErrUnpairedQuote = -13,
    kCalcErrTypeMismatch = -14,      // a text where a number is needed, or the reverse
    kCalcErrDomain = -15,            // a mathematical function outside its domain
    kCalcErrMonthEndYear = -16,      // day(): a negative year
    kCalcErrMonthEndMonth = -17,     // day(): a month outside 1..12
};

class CCaculate : public CObject {
    DECLARE_DYNCREATE(CCaculate)

public:
    CCaculate();
    virtual ~CCaculate();
    CCaculate(const CCaculate&) = delete;
    CCaculate& operator=(const CCaculate&) = delete;

    // Limits that keep a hostile formula from exhausting the machine.
    static constexpr int kMaxFormulaLength = 256 * 1024;
    static constexpr int kMaxValueLength = 1024 * 1024;
    static constexpr int kMaxNesting = 128;

    // Evaluates a formula. True on success with the result text and its type
    // (kValueNumber, kValueText, kValueEmptyFormula); false with the error code set.
    bool Evaluate(const CString& formula, CString& result, int& type);
    // Evaluate, then the value as a number: a result that is not a number
    // (also an empty formula) is kCalcErrTypeMismatch. The value is 0 after a failure.
    bool EvaluateNumber(const CString& formula, double& value);

    // The last error: code, "context：message" and the byte position in the
    // formula. True when the code is negative.
    virtual bool GetErrorMessage(int& code, CString& message, int& position);
    // Answers a variable name (with its leading "#"). Here always kCalcErrUnknownVariable.
    virtual bool GetVariable(const CString& name, CString& result, int& type);
    // Answers a function the built-ins do not know; the argument text is raw
    // (unevaluated, without the brackets). Here always kCalcErrUnknownFunction.
    virtual bool CallFunction(const CString& name, const CString& args, CString& result, int& type);
    // Copies the subclass's context into a fresh evaluator before a nested
    // evaluation. Nothing here.
    virtual void CopyContextTo(CCaculate& other);
    // Takes over the error of a nested evaluation: the code always, the
    // context and the note when they are not empty.
    virtual void TakeErrorFrom(const CCaculate& other);
    // Called by owners before a batch of evaluations.
    virtual bool Prepare();
    // Makes an evaluator kept from an earlier nested evaluation as a fresh one
    // is before it receives the context: no error, note, label or mode, and
    // (in subclasses) no selected or opened database.
    virtual void ResetForReuse();
    // Lets go of the context a finished nested evaluation received, so that
    // what it shares with its owner (variables, report cells) is the owner's
    // alone again and the owner's next change copies nothing.
    virtual void ReleaseContext();

    // A fresh evaluator of the same concrete class, made by dynamic creation:
    // every subclass declares DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE.
    std::unique_ptr<CCaculate> CreateFresh() const;

    const CString& GetNote() const { return m_strNote; }
    int GetErrorCode() const { return m_nError; }
    void SetErrorCode(int code) { m_nError = code; }
    const CString& GetErrorContext() const { return m_strContext; }
    // The byte just after the token in error, from the start of the formula.
    int GetErrorPosition() const { return static_cast<int>(m_cursor); }
    int GetLineLabel() const { return m_nLineLabel; }

    // Arguments of a function: split at commas outside double quotes and
    // outside brackets. 0 for a blank text (blank, tab, CR, LF only).
    static int CountArguments(const CString& args);
    // Argument n (from 0) exactly as written; start and end are its byte
    // positions (start -1 and the empty text when there are fewer).
    static CString GetArgument(const CString& args, int n, int& start, int& end);
    static CString GetArgument(const CString& args, int n);
    // Evaluates argument n in a fresh evaluator (expression mode).
    bool EvaluateArgument(const CString& args, int n, CString& result, int* type = nullptr);
    // Evaluates every argument from number `first` on, each in a fresh evaluator,
    // as a number (kCalcErrTypeMismatch for one that is not), in order, stopping
    // at the first failure; values receives one number per argument evaluated.
    bool EvaluateNumberArguments(const CString& args, std::vector<double>& values, size_t first = 0);
    // Count tests: kCalcErrTooFewArguments, kCalcErrTooManyArguments.
    bool CheckArgumentCount(const CString& args, int n);
    bool CheckArgumentRange(const CString& args, int minimum, int maximum);

    // The one nested evaluation: a fresh evaluator with this one's context
    // evaluates the text (in script mode when asked). With wantNumber the value
    // must be a number and is written as a plain number (type 4). A failure
    // is taken over with TakeErrorFrom.
    bool EvaluateNested(const CString& text, CString& result, int* type, bool wantNumber, bool scriptMode);
    // The same, giving the number exactly as EvaluateNumber reads it (not
    // rounded to six decimals): for arguments that are truncated afterwards.
    bool EvaluateNestedNumber(const CString& text, double& value, bool scriptMode = false);
    // EvaluateNested and EvaluateNestedNumber take the evaluator of the next
    // nesting level that this one keeps (made on first use, then reused for
    // the rest of the walk: ResetForReuse, CopyContextTo, ReleaseContext), so
    // a walk that reads thousands of variables builds it once. An evaluation
    // nested while it is busy gets a fresh one.
    // The fresh evaluator of a nested evaluation, with this one's context
    // copied and one nesting level deeper, for owners that evaluate several
    // texts in one; null with kCalcErrBracket beyond the nesting limit. Its failures
    // are handed back with TakeErrorFrom.
    std::unique_ptr<CCaculate> CreateNested();

    // Script features, applied by Evaluate in script mode, in this order.
    bool StripLineComments(CString& formula);
    bool StripBlock(CString& formula, int mode);  // 0 block comments, 1 note blocks
    int TakeLineLabel(CString& formula);

    // Helpers shared with subclasses and module functions.
    static double ReadNumber(std::string_view text);  // as "%lf": 0 when no number starts the text
    static int ReadInt(std::string_view text);        // as "%d": 0 when no number starts the text
    static CString FormatFixed6(double value);        // "%lf"
    static int TruncToInt32(double value);            // toward zero; out of range gives the int minimum
    static bool FitsInt32(double value);              // truncates toward zero into an int (not NaN)
    static bool IsBlankText(std::string_view text);   // blank, tab, CR, LF only (or empty)
    // Whether the text, evaluated in a nested evaluator in either mode, would
    // give itself: empty, a plain number (digits and at most one point) or a
    // quoted text of letters, digits, blanks, points, hyphens and double-byte
    // characters (its value the text inside the quotes, type kValueText).
    // EvaluateNested answers such a text without an evaluator.
    static bool IsSelfValue(std::string_view text, int& type);

    // Public configuration, set by owners.
    int m_bScriptMode = 0;   // apply comments, note and label before parsing
    int m_bLabelFilter = 0;  // with script mode: skip formulas whose label differs
    int m_nWantedLabel = 0;
    int m_nLineLabel = 0;    // the label of the last formula (0 when none)

protected:
    // Built-in functions. Each receives the raw argument text and fills the
    // result and type; false with the error code set.
    bool CallBuiltin(std::string_view name, const CString& args, CString& result, int& type, bool& known);
    bool FuncMath(std::string_view name, const CString& args, CString& result, int& type);
    bool FuncIif(const CString& args, CString& result, int& type);
    bool FuncCase(bool progressive, const CString& args, CString& result, int& type);
    bool FuncStrRepl(const CString& args, CString& result, int& type);
    bool FuncFormatCode(const CString& args, CString& result, int& type);
    bool FuncRound(const CString& args, CString& result, int& type);
    bool FuncLenVal(bool isVal, const CString& args, CString& result, int& type);
    bool FuncTextPart(std::string_view name, const CString& args, CString& result, int& type);
    bool FuncDate(const CString& args, CString& result, int& type);
    bool FuncDay(const CString& args, CString& result, int& type);
    bool FuncWords(std::string_view name, const CString& args, CString& result, int& type);

    // Evaluates an argument given by its raw text and requires a number
    // (kCalcErrTypeMismatch otherwise); the value text is kept in text when asked.
    bool EvaluateNumberArgument(std::string_view raw, double& value, CString* text = nullptr);
    bool EvaluateArgumentText(std::string_view raw, CString& result, int& type);
    bool Fail(int code);

    int m_nError = 0;
    CString m_strContext;
    CString m_strNote;
    size_t m_cursor = 0;      // next unread byte of the working copy
    // Nesting level of this evaluator (0 for an owner's, +1 per nested evaluation).
    int m_nNestLevel = 0;

private:
    struct Value {
        std::string text;
        int type = kValueNumber;
    };
    enum TokenKind { kTokNone = 0, kTokOperator = 1, kTokName = 2, kTokFunction = 3, kTokNumber = 4, kTokText = 5 };

    bool NextToken();
    bool ParseLogic(Value& v);
    bool ParseCompare(Value& v);
    bool ParseAdd(Value& v);
    bool ParseMul(Value& v);
    bool ParsePower(Value& v);
    bool ParseUnary(Value& v);
    bool ParsePrimary(Value& v);
    bool CallFunctionToken(Value& v);
    bool Combine(Value& left, const Value& right, std::string_view op);
    bool TokenIs(const char* op) const { return m_nTokKind == kTokOperator && m_tok == op; }
    void ReleaseBuffers();
    // The kept evaluator of the next level with this one's context (null with
    // kCalcErrBracket beyond the nesting limit), and its return after use.
    std::unique_ptr<CCaculate> AcquireNested();
    void KeepNested(std::unique_ptr<CCaculate> nested);

    std::unique_ptr<CCaculate> m_pSpare;  // the kept evaluator of the next level, while it is idle

    std::string m_text;       // the working copy
    std::string_view m_tok;   // the current token (a view into the working copy)
    int m_nTokKind = kTokNone;
    int m_nBracketDepth = 0;
    int m_nParseDepth = 0;    // brackets open in the parser right now
};

// Splits an argument text once: the [start, end) byte spans of every argument.
// Empty for a blank text.
void SplitArguments(std::string_view args, std::vector<std::pair<size_t, size_t>>& spans);
