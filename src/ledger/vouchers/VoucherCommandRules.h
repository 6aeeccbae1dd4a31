#pragma once
// CVoucherCommandRules: when the commands of the voucher entry window are
// available, and what the review key does, as functions of the window's state
// (the voucher's maker and reviewer, the logged-in operator and his rights,
// the caret, the chosen vouchers, the last closed month).
//
//  1. The numbering commands need a writable voucher with the caret on the
//     number field; the exchange carry-forward a writable voucher with the
//     caret in the body and right 0124; stepping more than one chosen voucher.
//  2. Review is offered on another maker's unreviewed voucher with right 0117;
//     cancelling the review only to its reviewer with right 0118 while its
//     month sorts after the last closed month.
//  3. The review key acts only on a read-only voucher and checks the same
//     rights itself, so that a key press never does what the menu would not
//     offer: it reviews where (2) offers review, cancels where (2) offers the
//     cancel, and does nothing otherwise.

#include <functional>

#include "platform/base/String.h"

class CVoucherCommandRules {
public:
    // Commands of the voucher entry window.
    enum : unsigned {
        kPreviousVoucher = 43012,
        kNextVoucher = 43013,
        kViewLedger = 43111,
        kLargestNumber = 43202,
        kAccounts = 43502,
        kEntryTemplate = 43505,
        kReview = 43701,
        kCancelReview = 43702,
        kFirstFreeNumber = 43704,
        kReviewKey = 43705,
        kExchangeCarry = 43706,
        kSaveAsTemplate = 43715,
    };
    enum ReviewAction { kNothing, kDoReview, kDoCancel };

    struct State {
        int selectionLength = 0;     // bytes of the chosen vouchers' keys, seven per voucher
        bool inBody = false;         // the caret is in a body row
        bool onNumberField = false;  // the caret is on the voucher number field
        bool readOnly = true;
        CString maker;        // OPP
        CString reviewer;     // OPN, empty while unreviewed
        CString month;        // TT
        CString operatorNo;   // the logged-in operator
        CString closedMonth;  // last closed month, "00".."12"
        std::function<bool(const char* right)> hasRight;  // "0101", "0117"...
    };

    static bool IsEnabled(unsigned id, const State& state);
    static ReviewAction ChooseReviewAction(const State& state);

private:
    static bool CanReview(const State& state);
    static bool CanCancelReview(const State& state);
    static bool HasRight(const State& state, const char* right);
};
