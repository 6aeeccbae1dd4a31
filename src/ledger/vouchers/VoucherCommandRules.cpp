/*
 * Decides from the passed State alone which commands are available, asking for rights through its
 * callback. The review commands and the review key share the same two private checks, which keeps
 * their answers on rights alike.
 */
#include "ledger/vouchers/VoucherCommandRules.h"

bool CVoucherCommandRules::HasRight(const State& state, const char* right) {
    // An unset callback counts as no right instead of being called.
    return state.hasRight && state.hasRight(right);
}

bool CVoucherCommandRules::CanReview(const State& state) {
    return state.maker != state.operatorNo && state.reviewer.IsEmpty() && HasRight(state, "0117");
}

bool CVoucherCommandRules::CanCancelReview(const State& state) {
    // Months compare as text: with "03" closed, a review in "04" can be cancelled and one in "03"
    // cannot.
    return !state.reviewer.IsEmpty() && state.reviewer == state.operatorNo && state.closedMonth < state.month &&
           HasRight(state, "0118");
}

bool CVoucherCommandRules::IsEnabled(unsigned id, const State& state) {
    switch (id) {
    case kPreviousVoucher:
    case kNextVoucher:
        // One chosen voucher gives 7 and leaves nothing to step to; two give 14.
        return state.selectionLength > 7;
    case kViewLedger:
        return state.inBody && HasRight(state, "0101");
    case kLargestNumber:
    case kFirstFreeNumber:
        return !state.readOnly && state.onNumberField;
    case kEntryTemplate:
        return HasRight(state, "0121") || HasRight(state, "0122");
    case kReview:
        return CanReview(state);
    case kCancelReview:
        return CanCancelReview(state);
    case kExchangeCarry:
        return state.inBody && HasRight(state, "0124") && !state.readOnly;
    case kSaveAsTemplate:
        return HasRight(state, "0122");
    // kReviewKey ends here too: the key stays enabled, and ChooseReviewAction decides what it
    // does.
    default:
        return true;
    }
}

CVoucherCommandRules::ReviewAction CVoucherCommandRules::ChooseReviewAction(const State& state) {
    if (!state.readOnly) return kNothing;
    if (state.reviewer.IsEmpty()) return CanReview(state) ? kDoReview : kNothing;
    return CanCancelReview(state) ? kDoCancel : kNothing;
}
