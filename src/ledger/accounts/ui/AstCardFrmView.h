#pragma once
// CAstCardFrmView: the right pane of the fixed-asset card window: the input
// controls of form 977 laid onto the cells of the drawn card, the account
// pickers, the checks and the save of the document's current card.
//
//  1. The controls show the document's current card; ReadControls writes
//     them back into it and touches nothing else. Numbers show without
//     grouping and blank for 0 (quantity, life and run up to 6 decimals,
//     money 2); a blank number reads as 0.
//  2. Whenever the form loads a card, the saved card becomes the card as its
//     controls read back, so a value shown rounded is no change.
//  3. The program's own writes into the controls (loading a card) raise no
//     change handling.
//  4. Every input control and the three "..." pickers are enabled only with
//     the right 0130; the workload unit only with it and the workload method.
//     A method other than the workload method keeps no workload unit: closing
//     the method list and saving empty it.
//  5. A typed asset, accumulated-depreciation or expense code that names an
//     account shows that account's full name on the card at once; one that
//     names none leaves the name shown before.
//  6. SaveCard checks the card (AstCardCheck.h; the message with the error
//     icon and the focus on the control at fault), writes it unless it equals
//     the saved card, and after a change of code refills the list on the new
//     code's row; the card under the old code stays.
//  7. Enter in the code, accumulated-depreciation or expense field moves on
//     only from a lowest-level account and opens its picker otherwise; in any
//     other control it moves to the next control.
//  8. A printed card shows every value of the card as the controls hold it;
//     the screen card is built again after printing.

#include "docframe/ui/card/QxCardFrmView.h"
#include "ledger/accounts/AstCardCheck.h"
#include "ledger/accounts/ui/AstCardForm.h"
#include "ui/QxEdit.h"
#include "ui/QxPhraseCombo.h"

class CAstCardDoc;
class CComboBox;

class CAstCardFrmView : public CQxCardFrmView, public IAstCardForm {
    DECLARE_DYNCREATE(CAstCardFrmView)
public:
    // The method that keeps a workload unit.
    static constexpr int kWorkloadMethod = 1;

    CAstCardFrmView();
    ~CAstCardFrmView() override;

    CAstCardDoc* GetAstDoc() const;

    // ---- the framework ----
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    // ---- IAstCardForm ----
    void ReadControls() override;
    BOOL SaveCard() override;

    // ---- the form ----
    void InitControls();
    void EnableControls();
    // Loads the controls from the current card (design notes 2, 4), enables
    // them and repaints: what follows the loading of another card.
    void ShowCurrentCard();
    // The control a failed check focuses.
    static int ControlOfField(AstCardField field);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // ---- handlers ----
    void OnEnter();
    void OnCodeChanged();
    void OnAccumulatedChanged();
    void OnExpenseChanged();
    void OnPickCode();
    void OnPickAccumulated();
    void OnPickExpense();
    void OnPickGroup();
    void OnMethodClosed();
    void OnPreviousPane();
    DECLARE_MESSAGE_MAP()

private:
    // Puts the controls' texts from the current card (design note 3).
    void LoadControls();
    // Design note 5 for the field of the edit.
    void OnAccountChanged(int nID);
    // The picker of the account field of the edit (pick mode 1).
    void PickAccount(int nID);
    // The card field of an account edit.
    CString* AccountField(int nID);
    CString* FullNameField(int nID);
    // The control of the form that holds the focus (a combo box for its edit).
    CWnd* FocusedControl() const;
    void FocusControl(int nID);

    CQxEdit m_codeEdit;
    CQxEdit m_quantityEdit;
    CQxEdit m_priceEdit;
    CQxEdit m_installEdit;
    CQxEdit m_salvageEdit;
    CQxEdit m_accumulatedEdit;
    CQxEdit m_expenseEdit;
    CQxEdit m_boughtEdit;
    CQxEdit m_lifeEdit;
    CQxEdit m_runEdit;
    CQxPhraseCombo m_specCombo;
    CQxPhraseCombo m_placeCombo;
    CQxPhraseCombo m_departmentCombo;
    CQxPhraseCombo m_unitCombo;
    CQxPhraseCombo m_workUnitCombo;
    int m_nLoading = 0;  // design note 3
};
